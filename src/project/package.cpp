#include "project/package.h"

#include "app/apperror.h"
#include "app/fileops.h"
#include "app/folders.h"
#include "app/messages.h"
#include "app/numbers.h"
#include "app/paths.h"
#include "app/prompter.h"
#include "settings/user.h"
#include "model/gifembeddedinfo.h"
#include "model/videoembeddedinfo.h"
#include "project/magazine.h"
#include "project/packagezip.h"
#include "project/projectfile.h"
#include "project/projectwriter.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QScopeGuard>
#include <QSet>

namespace {
bool isExistingFile(const QString &path)
{
    return !path.isEmpty() && QFileInfo(path).isFile();
}

// The media files of a magazine in package order, each file once.
QStringList PackageMediaFiles(TMagazine &magazine, const TUser &user)
{
    QStringList files;
    auto add = [&](const QString &path) {
        if (isExistingFile(path))
            files.append(path);
    };
    for (TImageInfo *page : magazine.pages()) {
        add(page->resourceImage());
        if (page->resourceType() == PageTypePdf)
            add(page->resourceFile());
        add(page->audioFile());
        TEmbeddedInfos &objects = page->embeddedInfos();
        for (int i = 0; i < objects.Count(); ++i) {
            // The project file leaves deleted objects out, so their media would be dead weight.
            if (!objects.Exists(i))
                continue;
            switch (objects.getEmbeddedType(i)) {
            case et_Image:
                add(objects.get<TImageEmbeddedInfo>(i)->resourceFile());
                break;
            case et_Audio:
                if (auto *audio = objects.get<TAudioEmbeddedInfo>(i); audio->resourceType() == ert_FromFile)
                    add(audio->resourceFile());
                break;
            case et_Video:
                if (auto *video = objects.get<TVideoEmbeddedInfo>(i); video->resourceType() == ert_FromFile) {
                    add(video->resourceFile());
                    add(video->previewImage());
                    add(video->mergedImage());
                }
                break;
            case et_Gif:
                if (auto *gif = objects.get<TGifEmbeddedInfo>(i); isExistingFile(gif->resourceFile())) {
                    add(gif->resourceFile());
                    // A frame file that has gone cannot be packed; the reader re-extracts frames anyway.
                    for (const QString &frame : gif->frames())
                        add(frame);
                }
                break;
            default:
                break;
            }
        }
    }
    add(user.coverPath);
    return files;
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
            name = original.left(original.size() - extension.size()) + QLatin1Char('_') + QString::number(n) + extension;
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
    const QStringList names = QDir(folder).entryList({QStringLiteral("*.xml")}, QDir::Files | QDir::Hidden | QDir::System,
                                                     QDir::Unsorted);
    return names.isEmpty() ? QString() : AddTrailingBackslash(folder) + names.last();
}

bool ExportPackage(TMagazine &magazine, TUser &user, const QString &packagePath, TPrompter &prompter)
{
    const QString projectName = PackageProjectFileName(magazine.projectPath(), user.ApplicationName);
    const QString projectCopy = QFileInfo(packagePath).absolutePath() + QLatin1Char('/') + projectName;
    if (QFileInfo::exists(packagePath)
        && prompter.ask(Msg(99, projectCopy), TPrompter::Buttons::YesNo) != TPrompter::Answer::Yes)
        return false;

    SaveProjectToFile(magazine, user, projectCopy);

    TEntryNamer namer(projectName);
    QList<TZipEntrySource> entries;
    entries.append({projectName, {}, {}});
    for (const QString &file : PackageMediaFiles(magazine, user)) {
        const QString name = namer.claim(file);
        if (!name.isEmpty())
            entries.append({name, file, {}});
    }
    // The packaged project names every file by the entry it got.
    TProjectWriter writer(user, magazine.customProperties(), magazine.pages());
    writer.setPathMapper([&namer](const QString &path) { return namer.storedPath(path); });
    entries.first().data = writer.toByteArray();

    WriteZipArchive(packagePath, entries);
    prompter.tell(Msg(98, packagePath), TPrompter::Kind::Information);
    return true;
}

bool ImportPackage(TMagazine &magazine, TUser &user, const QString &packagePath, TPrompter &prompter,
                   const TPackageLimits &limits)
{
    if (!QFileInfo(packagePath).isFile())
        throw TAppError(QStringLiteral("The package \"%1\" does not exist.").arg(packagePath));
    const TZipReader archive(packagePath);
    const QList<TZipEntryInfo> entries = archive.entries(limits.maxTotalBytes, limits.maxEntries);

    const QString folder = ImportFolderFor(packagePath);
    const QString baseName = FileBaseName(packagePath);
    if (baseName.isEmpty() || baseName == QLatin1String(".") || baseName == QLatin1String(".."))
        throw TAppError(QStringLiteral("The package name \"%1\" gives no folder name.").arg(packagePath));
    if (QFileInfo::exists(folder)
        && prompter.ask(Msg(116, folder), TPrompter::Buttons::YesNo) != TPrompter::Answer::Yes)
        return false;

    // Unpack beside the target and swap it in only when every entry is out whole.
    const QString magazines = QFileInfo(RemoveTrailingBackslash(folder)).absolutePath() + QLatin1Char('/');
    const QString staging = magazines + QStringLiteral(".import-") + UniqueName() + QLatin1Char('/');
    if (!QDir().mkpath(staging))
        throw TAppError(QStringLiteral("The folder \"%1\" cannot be created.").arg(staging));
    auto removeStaging = qScopeGuard([&] { DeleteFolder(staging); });
    for (const TZipEntryInfo &entry : entries)
        archive.extract(entry, staging);

    if (QFileInfo::exists(folder) && !DeleteFolder(folder))
        throw TAppError(QStringLiteral("The folder \"%1\" cannot be replaced.").arg(folder));
    if (!QDir().rename(RemoveTrailingBackslash(staging), RemoveTrailingBackslash(folder)))
        throw TAppError(QStringLiteral("The folder \"%1\" cannot be created.").arg(folder));
    removeStaging.dismiss();

    prompter.tell(Msg(117, folder), TPrompter::Kind::Information);
    LoadProjectFromFile(magazine, user, FindProjectFileInFolder(folder));
    return true;
}
