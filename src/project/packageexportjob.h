#pragma once

#include "app/backgroundjob.h"
#include "project/packagezip.h"

#include <optional>

class TMagazine;
class TPrompter;

// What a package export writes, decided on the magazine's thread: after it, the worker needs
// nothing of the magazine.
struct TPackageExportPlan {
    QString packagePath;
    QString projectCopy; // the project file saved beside the package
    // False when the project's own file is that copy and holds everything already.
    bool writeProjectCopy = true;
    QByteArray projectCopyBytes;
    QString applicationName;
    // The packaged project (in memory, naming every file by its entry) first, then the media.
    QList<TZipEntrySource> entries;
};

// The checks and questions of an export: the package's folder must exist and neither the
// package nor the project copy may be anything but a regular file, the media must be usable;
// then PackageMessages::PackageExists when the package exists and ProjectCopyExists when
// another file holds the copy's place
// (No to either returns nullopt), and a warning naming media from outside the project's
// folder. Throws TAppError.
std::optional<TPackageExportPlan> PlanPackageExport(TMagazine &magazine, const QString &packagePath,
                                                    TPrompter &prompter);

// Writes the plan's package on a worker: the project copy is saved, then the archive is built
// in a part file beside the package (progress counts its entries) and replaces the package only
// when complete. A Cancel before that discards the archive and leaves the package as it was
// (the copy, once saved, stays saved).
class TPackageExportJob : public TBackgroundJob {
    Q_OBJECT
public:
    static const QString CancelledText;

    explicit TPackageExportJob(TPackageExportPlan plan, QObject *parent = nullptr);
    ~TPackageExportJob() override { stop(); }

    // After the end, on the magazine's thread: throws the failure as TAppError; otherwise the
    // magazine's project file is the copy (its caption follows when it was written) and
    // PackageMessages::Exported is told.
    void applyTo(TMagazine &magazine, TPrompter &prompter);

protected:
    void work() override;

private:
    const TPackageExportPlan fPlan;
};
