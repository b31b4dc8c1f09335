/*
 * Two steps of unpacking a package into a staging folder: a disk-space check made before
 * extraction, and a pass that loads the unpacked project with its media held to the staging folder
 * and rewrites its file. The space check takes its free-space query as a function, so FreeSpaceOf
 * is only the default answer. After the rewrite, stored media paths inside the staging folder are
 * bare file names, so the folder can be moved without breaking them.
 */
#include "project/packagestaging.h"

#include "app/apperror.h"
#include "app/mediapolicy.h"
#include "app/paths.h"
#include "app/savefile.h"
#include "project/package.h"
#include "project/projectreader.h"
#include "project/projectwriter.h"

#include <QDir>
#include <QStorageInfo>

qint64 FreeSpaceOf(const QString &folder)
{
    return QStorageInfo(folder).bytesAvailable();
}

void RequireFreeSpace(const QString &folder, const QList<TZipEntryInfo> &entries, const TFreeSpace &freeSpace)
{
    // The needed size is rounded up to whole MB and the free size rounded down, so 1,500,000 bytes
    // needed shows as 2 MB.
    constexpr qint64 MB = 1024 * 1024;
    qint64 needed = 0;
    for (const TZipEntryInfo &entry : entries)
        needed += entry.size;
    const qint64 available = freeSpace(folder);
    // A disk that cannot tell (-1) is left to fail on its own.
    if (available >= 0 && needed > available)
        throw TAppError(QStringLiteral("The package unpacks to %1 MB, but the disk of \"%2\" has only %3 MB free.")
                            .arg((needed + MB - 1) / MB)
                            .arg(QDir::toNativeSeparators(folder))
                            .arg(available / MB));
}

void ConfineStagedProject(const QString &stagingFolder, const QString &packagePath, const TProjectSettings &base)
{
    const QString projectFile = FindProjectFileInFolder(stagingFolder);
    if (projectFile.isEmpty())
        throw TAppError(QStringLiteral("The package \"%1\" holds no project file.").arg(packagePath));
    TProjectReader reader(projectFile, base);
    // Confined reading resolves every stored path through ConfinedPath and clears icons outside
    // the program folder, so the data written below names only files in the staging folder or the
    // program folder.
    reader.setConfinedToFolder(true);
    // The reader's own message is wrapped so that the error names the package rather than the
    // staged project file.
    TProjectData data = [&] {
        try {
            return reader.Read();
        } catch (const TAppError &e) {
            throw TAppError(QStringLiteral("The package \"%1\" holds no project that can be opened: %2")
                                .arg(packagePath, e.text()));
        }
    }();

    TImageInfoList pages;
    for (const auto &page : data.pages)
        pages.append(page.get());
    TProjectWriter writer(data.settings, data.customProperties, pages);
    // A path inside the staging folder is cut to its file name; any other path, such as one in the
    // program folder, is written unchanged.
    writer.setPathMapper([&stagingFolder](const QString &path) {
        return IsInsideFolder(path, stagingFolder) ? FileNamePart(path) : path;
    });
    // The rewrite goes over the very project file the reader has just loaded, inside the staging
    // folder.
    TSaveFile file(projectFile);
    if (!file.open(QIODevice::WriteOnly))
        throw TAppError(
            QStringLiteral("Cannot write the project file \"%1\": %2").arg(projectFile, file.errorString()));
    writer.Write(file);
    if (QString reason; !CommitSaveFile(file, &reason))
        throw TAppError(QStringLiteral("Cannot write the project file \"%1\": %2").arg(projectFile, reason));
}
