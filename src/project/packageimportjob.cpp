/*
 * Prepares and performs a package import. PlanPackageImport runs on the calling thread: it lists
 * the archive's entries within the limits, creates the Magazines folder, removes stale scratch
 * folders there, checks free space and asks before an existing import folder is replaced. The
 * job's work extracts every entry into a scratch folder beside the import folders, confines the
 * staged project, swaps the folder in and reads the project. applyTo, after the job ends, opens
 * that data in the magazine. The archive reader and the entry list pass from the plan to the job
 * by move.
 */
#include "project/packageimportjob.h"

#include "app/apperror.h"
#include "app/folders.h"
#include "app/folderswap.h"
#include "app/messages.h"
#include "app/paths.h"
#include "app/prompter.h"
#include "app/scratch.h"
#include "project/packagemessages.h"
#include "project/packagestaging.h"
#include "project/projectfile.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

const QString TPackageImportJob::CancelledText = QStringLiteral("Importing the package was cancelled.");

namespace {
// The folder that holds every import folder.
QString MagazinesFolderOf(const QString &importFolder)
{
    // The trailing separator is dropped first so that the parent is taken:
    // "D:/data/Magazines/Spring/" gives "D:/data/Magazines/".
    return QFileInfo(RemoveTrailingBackslash(importFolder)).absolutePath() + QLatin1Char('/');
}
} // namespace

std::optional<TPackageImportPlan> PlanPackageImport(const QString &packagePath, TPrompter &prompter,
                                                    const TPackageLimits &limits)
{
    if (!QFileInfo(packagePath).isFile())
        throw TAppError(QStringLiteral("The package \"%1\" does not exist.").arg(packagePath));
    TPackageImportPlan plan;
    plan.packagePath = packagePath;
    plan.archive = std::make_unique<TZipReader>(packagePath);
    plan.entries = plan.archive->entries(limits.maxTotalBytes, limits.maxEntries);

    plan.folder = ImportFolderFor(packagePath);
    const QString baseName = FileBaseName(packagePath);
    // This is checked before any folder is made. An empty, "." or ".." base name would make the
    // import folder the Magazines folder itself or its parent.
    if (baseName.isEmpty() || baseName == QLatin1String(".") || baseName == QLatin1String(".."))
        throw TAppError(QStringLiteral("The package name \"%1\" gives no folder name.").arg(packagePath));
    const QString magazines = MagazinesFolderOf(plan.folder);
    if (!QDir().mkpath(magazines))
        throw TAppError(QStringLiteral("The folder \"%1\" cannot be created.").arg(magazines));
    RemoveStaleScratch(magazines);
    RequireFreeSpace(magazines, plan.entries, limits.freeSpace ? limits.freeSpace : FreeSpaceOf);
    if (QFileInfo::exists(plan.folder)
        && prompter.ask(Msg(PackageMessages::FolderExists, plan.folder), TPrompter::Buttons::YesNo)
               != TPrompter::Answer::Yes)
        return std::nullopt;
    return plan;
}

TPackageImportJob::TPackageImportJob(TPackageImportPlan plan, const TProjectSettings &base, QObject *parent)
    : TBackgroundJob(CancelledText, parent), fPlan(std::move(plan)), fBase(base)
{
}

void TPackageImportJob::work()
{
    // Unpack beside the target and check that the project loads before the old folder is
    // touched; then swap the two whole, so that a kill at any moment leaves one of them.
    QTemporaryDir staging(ScratchTemplate(MagazinesFolderOf(fPlan.folder), QStringLiteral(".import-")));
    if (!staging.isValid())
        throw TAppError(QStringLiteral("The folder \"%1\" cannot be created.").arg(staging.path()));
    const TScratchGuard removeOnStop(staging.path());
    const qsizetype count = fPlan.entries.size();
    for (qsizetype i = 0; i < count; ++i) {
        // Cancel is checked between entries, so an entry already being extracted finishes first.
        throwIfCancelled();
        fPlan.archive->extract(fPlan.entries.at(i), staging.path());
        reportProgress(i + 1, count);
    }
    ConfineStagedProject(staging.path(), fPlan.packagePath, fBase);

    throwIfCancelled();
    markCommitted();
    SwapFolderIn(staging.path(), RemoveTrailingBackslash(fPlan.folder));
    fProjectFile = FindProjectFileInFolder(fPlan.folder);
    fData.emplace(TProjectReader(fProjectFile, fBase).Read());
}

void TPackageImportJob::applyTo(TMagazine &magazine, TPrompter &prompter)
{
    requireDone();
    prompter.tell(Msg(PackageMessages::Imported, fPlan.folder), TPrompter::Kind::Information);
    ApplyProjectData(magazine, fProjectFile, std::move(*fData));
    // The data has been moved into the magazine; the emptied holder is released at once.
    fData.reset();
}
