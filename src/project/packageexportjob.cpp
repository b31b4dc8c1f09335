#include "project/packageexportjob.h"

#include "app/apperror.h"
#include "app/fileops.h"
#include "app/mediapolicy.h"
#include "app/messages.h"
#include "app/paths.h"
#include "app/prompter.h"
#include "model/objectkind.h"
#include "project/magazine.h"
#include "project/packagemessages.h"
#include "project/package.h"
#include "project/projectfile.h"
#include "project/projectwriter.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QSet>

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

const QString TPackageExportJob::CancelledText = QStringLiteral("Writing the package was cancelled.");

std::optional<TPackageExportPlan> PlanPackageExport(TMagazine &magazine, const QString &packagePath,
                                                    TPrompter &prompter)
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
        return std::nullopt;
    const bool copyTaken = QFileInfo::exists(projectCopy) || QFileInfo(projectCopy).isSymLink();
    if (copyTaken && !ownProjectFile
        && prompter.ask(Msg(PackageMessages::ProjectCopyExists, projectCopy), TPrompter::Buttons::YesNo)
               != TPrompter::Answer::Yes)
        return std::nullopt;
    warnOutsideFiles(media, magazine.projectPath(), prompter);

    TPackageExportPlan plan;
    plan.packagePath = packagePath;
    plan.projectCopy = projectCopy;
    plan.applicationName = magazine.projectSettings().ApplicationName;
    // The project's own file holds what was loaded: writing it again could only lose something.
    plan.writeProjectCopy = !ownProjectFile || magazine.isModified();
    TProjectWriter writer(magazine.projectSettings(), magazine.customProperties(), magazine.pages());
    if (plan.writeProjectCopy)
        plan.projectCopyBytes = writer.toByteArray();

    TEntryNamer namer(projectName);
    plan.entries.append({projectName, {}, {}});
    for (const QString &file : media) {
        const QString name = namer.claim(file);
        if (!name.isEmpty())
            plan.entries.append({name, file, {}});
    }
    // The packaged project names every file by the entry it got.
    writer.setPathMapper([&namer](const QString &path) { return namer.storedPath(path); });
    plan.entries.first().data = writer.toByteArray();
    return plan;
}

TPackageExportJob::TPackageExportJob(TPackageExportPlan plan, QObject *parent)
    : TBackgroundJob(CancelledText, parent), fPlan(std::move(plan))
{
}

void TPackageExportJob::work()
{
    throwIfCancelled();
    // The copy is saved first, as a save: a disk that cannot take it stops the export before the
    // package is built.
    if (fPlan.writeProjectCopy) {
        // A link is replaced, never what it points to.
        if (QFileInfo(fPlan.projectCopy).isSymLink() && !QFile::remove(fPlan.projectCopy))
            throw TAppError(QStringLiteral("Cannot write the project file \"%1\".").arg(fPlan.projectCopy));
        WriteProjectFile(fPlan.projectCopy, fPlan.projectCopyBytes);
    }
    TZipWriteSteps steps;
    steps.progress = [this](int done, int total) { reportProgress(done, total); };
    steps.cancelled = cancelFlag();
    steps.cancelledText = CancelledText;
    steps.beforePlacing = [this] {
        throwIfCancelled();
        markCommitted();
    };
    WriteZipArchive(fPlan.packagePath, fPlan.entries, steps);
}

void TPackageExportJob::applyTo(TMagazine &magazine, TPrompter &prompter)
{
    requireDone();
    magazine.setProjectPath(fPlan.projectCopy);
    if (fPlan.writeProjectCopy)
        magazine.setCaptionFromName(fPlan.applicationName);
    prompter.tell(Msg(PackageMessages::Exported, fPlan.packagePath), TPrompter::Kind::Information);
}
