#pragma once

#include "app/backgroundjob.h"
#include "model/projectsettings.h"
#include "project/package.h"
#include "project/packagezip.h"
#include "project/projectreader.h"

#include <memory>
#include <optional>

class TMagazine;
class TPrompter;

// A package that passed the checks of an import, opened on the caller's thread.
struct TPackageImportPlan {
    QString packagePath;
    QString folder; // ImportFolderFor(packagePath)
    std::unique_ptr<TZipReader> archive;
    QList<TZipEntryInfo> entries;
};

// The checks and the question of an import: the package must exist and its entries pass
// TZipReader's checks and the limits, the folder name must be usable and the unpacked size fit
// on the disk; then PackageMessages::FolderExists when the import folder exists (No returns
// nullopt).
// Throws TAppError.
std::optional<TPackageImportPlan> PlanPackageImport(const QString &packagePath, TPrompter &prompter,
                                                    const TPackageLimits &limits);

// Unpacks the plan's package on a worker into a private folder beside the import folder
// (progress counts the entries), checks that its project loads from there alone, swaps that
// folder in for the import folder in one step and reads the project from it. A Cancel before the
// swap removes what was unpacked and leaves the import folder as it was. The open magazine is
// touched only by applyTo, on its own thread.
class TPackageImportJob : public TBackgroundJob {
    Q_OBJECT
public:
    static const QString CancelledText;

    // base: a copy of the open magazine's project settings, which the package's file overrides.
    TPackageImportJob(TPackageImportPlan plan, const TProjectSettings &base, QObject *parent = nullptr);
    ~TPackageImportJob() override { stop(); }

    // After the end, on the magazine's thread: throws the failure as TAppError; otherwise tells
    // PackageMessages::Imported and puts the imported project into the magazine.
    void applyTo(TMagazine &magazine, TPrompter &prompter);

protected:
    void work() override;

private:
    TPackageImportPlan fPlan;
    const TProjectSettings fBase;
    QString fProjectFile;
    std::optional<TProjectData> fData;
};
