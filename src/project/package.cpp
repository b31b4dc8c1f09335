#include "project/package.h"

#include "app/apperror.h"
#include "app/fileops.h"
#include "app/folderswap.h"
#include "app/folders.h"
#include "app/mediapolicy.h"
#include "app/messages.h"
#include "app/numbers.h"
#include "app/paths.h"
#include "app/prompter.h"
#include "app/scratch.h"
#include "model/objectkind.h"
#include "project/magazine.h"
#include "project/packagemessages.h"
#include "project/packagestaging.h"
#include "project/packagezip.h"
#include "project/projectfile.h"
#include "project/projectwriter.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QScopeGuard>
#include <QSet>
#include <QTemporaryDir>

namespace {
// A media file that goes into the package: a missing one is left out, as ever; one that is
// not a plain file, or a picture that is not a picture, stops the export.
bool takeMedia(const QString &path, bool picture)
{
    if (path.isEmpty() || !QFileInfo(path).exists())
        return false;
    if (const QString reason = MediaRefusal(path); !reason.isEmpty())
        throw TAppError(QStringLiteral("The media file \"%1\" cannot be packed: %2.").arg(path, reason));
    if (picture && !IsDecodablePicture(path))
        throw TAppError(QStringLiteral("The media file \"%1\" cannot be packed: it is not a picture.").arg(path));
    return true;
}

// The media files of a magazine in package order, each file once.
QStringList PackageMediaFiles(TMagazine &magazine)
{
    QStringList files;
    auto add = [&](const QString &path, bool picture) {
        if (takeMedia(path, picture))
            files.append(path);
    };
    for (TImageInfo *page : magazine.pages()) {
        add(page->resourceImage(), true);
        if (page->resourceType() == PageTypePdf)
            add(page->resourceFile(), false);
        add(page->audioFile(), false);
        TEmbeddedInfos &objects = page->embeddedInfos();
        for (int i = 0; i < objects.Count(); ++i) {
            // The project file leaves deleted objects out, so their media would be dead weight.
            if (!objects.Exists(i))
                continue;
            if (const TObjectKind *kind = FindObjectKind(objects.getEmbeddedType(i)))
                for (const TObjectMedia &file : kind->media(*objects.getEmbeddedInfo(i), TMediaUse::Package))
                    add(file.path, file.picture);
        }
    }
    add(magazine.projectSettings().coverPath, true);
    return files;
}

// So that a publisher sees what leaves the machine.
void warnOutsideFiles(const QStringList &files, const QString &projectPath, TPrompter &prompter)
{
    const QString folder = projectPath.isEmpty() ? QString() : QFileInfo(projectPath).absolutePath();
    QStringList outside;
    for (const QString &file : files) {
        if (folder.isEmpty() || !IsInsideFolder(file, folder))
            outside.append(QStringLiteral("  ") + QDir::toNativeSeparators(file));
    }
    if (!outside.isEmpty())
        prompter.tell(
            QStringLiteral("These media files come from outside the project's folder and go into the package:\n")
                + outside.join(QLatin1Char('\n')),
            TPrompter::Kind::Warning);
}

bool isSameFile(const QString &a, const QString &b)
{
    return !a.isEmpty() && !b.isEmpty() && QFileInfo(a).canonicalFilePath() == QFileInfo(b).canonicalFilePath()
           && !QFileInfo(a).canonicalFilePath().isEmpty();
}

// Gives every distinct file a distinct entry name. The same file (by its canonical path) keeps
// one entry; a different file whose name is taken gets "name_2.ext", "name_3.ext", ...
class TEntryNamer {
public:
    explicit TEntryNamer(const QString &projectEntry) { fTaken.insert(projectEntry.toLower()); }

    // The entry name for path, or empty when that file already has an entry.
    QString claim(const QString &path)
    {
        const QString key = QFileInfo(path).canonicalFilePath();
        if (fNames.contains(key))
            return {};
        const QString original = FileNamePart(path);
        QString name = original;
        for (int n = 2; fTaken.contains(name.toLower()); ++n) {
            const QString extension = FileExtension(original);
            name =
                original.left(original.size() - extension.size()) + QLatin1Char('_') + QString::number(n) + extension;
        }
        fTaken.insert(name.toLower());
        fNames.insert(key, name);
        if (name != original)
            fRenamed.insert(key, name);
        return name;
    }

    // The path the packaged project stores: the new bare name for a renamed file, which the
    // reader finds beside the project file; the path itself otherwise.
    QString storedPath(const QString &path) const
    {
        if (fRenamed.isEmpty() || path.isEmpty())
            return path;
        return fRenamed.value(QFileInfo(path).canonicalFilePath(), path);
    }

private:
    QSet<QString> fTaken;
    QHash<QString, QString> fNames;
    QHash<QString, QString> fRenamed;
};
} // namespace

QString PackageProjectFileName(const QString &projectPath, const QString &applicationName)
{
    if (!projectPath.isEmpty())
        return FileNamePart(projectPath);
    return RemoveInvalidFileNameChars(applicationName) + QStringLiteral(".xml");
}

QString ImportFolderFor(const QString &packagePath)
{
    return DataFolder() + QStringLiteral("Magazines/") + FileBaseName(packagePath) + QLatin1Char('/');
}

QString FindProjectFileInFolder(const QString &folder)
{
    const QStringList names =
        QDir(folder).entryList({QStringLiteral("*.xml")}, QDir::Files | QDir::Hidden | QDir::System, QDir::Unsorted);
    return names.isEmpty() ? QString() : AddTrailingBackslash(folder) + names.last();
}

bool ExportPackage(TMagazine &magazine, const QString &packagePath, TPrompter &prompter)
{
    const QString projectName =
        PackageProjectFileName(magazine.projectPath(), magazine.projectSettings().ApplicationName);
    const QFileInfo package(packagePath);
    const QString projectCopy = package.absolutePath() + QLatin1Char('/') + projectName;
    // Everything is checked before anything is written or asked.
    if (!package.absoluteDir().exists())
        throw TAppError(
            QStringLiteral("The package \"%1\" cannot be written: its folder does not exist.").arg(packagePath));
    for (const QString &target : {packagePath, projectCopy}) {
        if (!IsReplaceableFile(target))
            throw TAppError(QStringLiteral("The package \"%1\" cannot be written: \"%2\" is not a regular file.")
                                .arg(packagePath, target));
    }
    if (isSameFile(packagePath, projectCopy))
        throw TAppError(
            QStringLiteral("The package \"%1\" cannot be written over its own project file.").arg(packagePath));
    const QStringList media = PackageMediaFiles(magazine);

    const bool ownProjectFile = isSameFile(projectCopy, magazine.projectPath()) && !QFileInfo(projectCopy).isSymLink();
    if (QFileInfo::exists(packagePath)
        && prompter.ask(Msg(PackageMessages::PackageExists, projectCopy), TPrompter::Buttons::YesNo)
               != TPrompter::Answer::Yes)
        return false;
    const bool copyTaken = QFileInfo::exists(projectCopy) || QFileInfo(projectCopy).isSymLink();
    if (copyTaken && !ownProjectFile
        && prompter.ask(Msg(PackageMessages::ProjectCopyExists, projectCopy), TPrompter::Buttons::YesNo)
               != TPrompter::Answer::Yes)
        return false;
    warnOutsideFiles(media, magazine.projectPath(), prompter);

    // A link is replaced, never what it points to.
    if (QFileInfo(projectCopy).isSymLink() && !QFile::remove(projectCopy))
        throw TAppError(QStringLiteral("Cannot write the project file \"%1\".").arg(projectCopy));
    // The project's own file holds what was loaded: writing it again could only lose something.
    if (ownProjectFile && !magazine.isModified())
        magazine.setProjectPath(projectCopy);
    else
        SaveProjectToFile(magazine, projectCopy);

    TEntryNamer namer(projectName);
    QList<TZipEntrySource> entries;
    entries.append({projectName, {}, {}});
    for (const QString &file : media) {
        const QString name = namer.claim(file);
        if (!name.isEmpty())
            entries.append({name, file, {}});
    }
    // The packaged project names every file by the entry it got.
    TProjectWriter writer(magazine.projectSettings(), magazine.customProperties(), magazine.pages());
    writer.setPathMapper([&namer](const QString &path) { return namer.storedPath(path); });
    entries.first().data = writer.toByteArray();

    WriteZipArchive(packagePath, entries);
    prompter.tell(Msg(PackageMessages::Exported, packagePath), TPrompter::Kind::Information);
    return true;
}

bool ImportPackage(TMagazine &magazine, const QString &packagePath, TPrompter &prompter, const TPackageLimits &limits)
{
    if (!QFileInfo(packagePath).isFile())
        throw TAppError(QStringLiteral("The package \"%1\" does not exist.").arg(packagePath));
    const TZipReader archive(packagePath);
    const QList<TZipEntryInfo> entries = archive.entries(limits.maxTotalBytes, limits.maxEntries);

    const QString folder = ImportFolderFor(packagePath);
    const QString baseName = FileBaseName(packagePath);
    if (baseName.isEmpty() || baseName == QLatin1String(".") || baseName == QLatin1String(".."))
        throw TAppError(QStringLiteral("The package name \"%1\" gives no folder name.").arg(packagePath));
    const QString magazines = QFileInfo(RemoveTrailingBackslash(folder)).absolutePath() + QLatin1Char('/');
    if (!QDir().mkpath(magazines))
        throw TAppError(QStringLiteral("The folder \"%1\" cannot be created.").arg(magazines));
    RemoveStaleScratch(magazines);
    RequireFreeSpace(magazines, entries, limits.freeSpace ? limits.freeSpace : FreeSpaceOf);
    if (QFileInfo::exists(folder)
        && prompter.ask(Msg(PackageMessages::FolderExists, folder), TPrompter::Buttons::YesNo)
               != TPrompter::Answer::Yes)
        return false;

    // Unpack beside the target and check that the project loads before the old folder is
    // touched; then swap the two whole, so that a kill at any moment leaves one of them.
    QTemporaryDir staging(ScratchTemplate(magazines, QStringLiteral(".import-")));
    if (!staging.isValid())
        throw TAppError(QStringLiteral("The folder \"%1\" cannot be created.").arg(staging.path()));
    const TScratchGuard removeOnStop(staging.path());
    for (const TZipEntryInfo &entry : entries)
        archive.extract(entry, staging.path());
    ConfineStagedProject(staging.path(), packagePath, magazine.projectSettings());

    SwapFolderIn(staging.path(), RemoveTrailingBackslash(folder));
    prompter.tell(Msg(PackageMessages::Imported, folder), TPrompter::Kind::Information);
    LoadProjectFromFile(magazine, FindProjectFileInFolder(folder));
    return true;
}
