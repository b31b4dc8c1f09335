/*
 * Helpers around the project file: two rules that turn a stored media path into one to open, the
 * write of a project file through a save file, the load and save of a whole magazine, and an
 * in-place change of the application name. A load reads the whole file first and then applies it
 * with ApplyProjectData, which the caller of a load job also uses. A save runs TProjectSaveJob on
 * the calling thread and then applies its result.
 */
#include "project/projectfile.h"

#include "app/apperror.h"
#include "app/fileops.h"
#include "app/folders.h"
#include "app/mediapolicy.h"
#include "app/paths.h"
#include "app/savefile.h"
#include "project/busyguard.h"
#include "project/magazine.h"
#include "project/projectreader.h"
#include "project/projectsavejob.h"
#include "xml/xmlhelper.h"

#include <QDir>
#include <QFileInfo>

QString LookupPath(const QString &storedPath, const QString &projectFolder)
{
    if (storedPath.isEmpty())
        return storedPath;
    // A relative path is never taken against the working folder: it belongs to the project.
    if (QFileInfo(storedPath).isAbsolute() && QFileInfo::exists(storedPath))
        return storedPath;
    QString folder = projectFolder;
    // The slash is added only when missing, so "/m" and "/m/" give the same result; an empty
    // folder gives the bare file name.
    if (!folder.isEmpty() && !folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder + FileNamePart(storedPath);
}

QString ConfinedPath(const QString &storedPath, const QString &projectFolder)
{
    if (storedPath.isEmpty())
        return storedPath;
    // cleanPath removes ".." parts first, so "/m/../etc/x" is judged as "/etc/x".
    const QString path = QDir::cleanPath(storedPath);
    // A relative path is never kept, even one that would lie inside the project folder.
    if (QFileInfo(path).isAbsolute() && (IsInsideFolder(path, projectFolder) || IsInsideFolder(path, ProgramFolder())))
        return path;
    return AddTrailingBackslash(projectFolder) + FileNamePart(storedPath);
}

void WriteProjectFile(const QString &path, const QByteArray &bytes, const TProjectWriteSteps &steps)
{
    if (!IsReplaceableFile(path))
        throw TAppError(QStringLiteral("Cannot write the project file \"%1\": it is not a regular file.").arg(path));
    // Written beside the target and moved over it only when complete.
    TSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw TAppError(QStringLiteral("Cannot write the project file \"%1\": %2").arg(path, file.errorString()));
    // Written in 1 MiB chunks so that progress can be reported; a 2.5 MiB file reports 1, 2 and
    // then 2.5 MiB done.
    constexpr qsizetype Chunk = 1 << 20;
    for (qsizetype at = 0; at < bytes.size(); at += Chunk) {
        const qsizetype size = std::min(Chunk, bytes.size() - at);
        if (file.write(bytes.constData() + at, size) != size)
            break; // the commit says why
        if (steps.progress)
            steps.progress(at + size, bytes.size());
    }
    // beforeCommit runs even after a short write, and whatever it throws leaves path as it was.
    if (steps.beforeCommit)
        steps.beforeCommit();
    if (QString reason; !CommitSaveFile(file, &reason))
        throw TAppError(QStringLiteral("Cannot write the project file \"%1\": %2").arg(path, reason));
}

void SaveProjectToFile(TMagazine &magazine, const QString &path)
{
    // The job runs to its end on this thread; applyTo then puts its result into the magazine.
    TProjectSaveJob job(magazine, path);
    job.runHere();
    job.applyTo(magazine);
}

TProjectLoadResult LoadProjectFromFile(TMagazine &magazine, const QString &path)
{
    // The guard is held across both the read and the apply.
    TBusyGuard busy(magazine);
    // The reader starts from the magazine's present settings, which the file's values override;
    // Read throws before the magazine is changed at all.
    return ApplyProjectData(magazine, path, TProjectReader(path, magazine.projectSettings()).Read());
}

TProjectLoadResult ApplyProjectData(TMagazine &magazine, const QString &path, TProjectData data)
{
    // Custom properties are replaced only when the file had a cover section; otherwise the
    // magazine keeps its own.
    magazine.setProjectSettings(data.settings);
    if (data.hasCover)
        magazine.setCustomProperties(data.customProperties);
    TProjectLoadResult result;
    result.missingPictures = data.missingPictures;
    magazine.replacePages(std::move(data.pages));
    // Reports the page count as both done and total, which completes any progress being shown.
    magazine.reportProgress(magazine.pageCount(), magazine.pageCount());
    result.pageCount = magazine.pageCount();
    magazine.setProjectPath(path);
    magazine.setCaptionFromName(data.settings.ApplicationName);
    // Marked unmodified after every setter above has run, so the state just loaded counts as
    // saved.
    magazine.setModified(false);
    return result;
}

bool RenameInProjectFile(const QString &projectPath, const QString &applicationName)
{
    TXmlHelper xml(projectPath, xhm_read_file);
    QDomElement name = TXmlHelper::getChild(TXmlHelper::getChild(xml.RootNode(), QStringLiteral("config"), 0),
                                            QStringLiteral("ApplicationName"), 0);
    if (name.isNull())
        return false;
    xml.ChangeValue(name, applicationName);
    xml.SaveToFile(projectPath);
    return true;
}
