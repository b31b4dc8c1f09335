/*
 * Names and locates package files, and runs a package export or import to completion on the
 * calling thread. Each one first builds a plan, which may ask the user (No gives false). It then
 * runs the job's work here instead of on a worker, and applies the result to the magazine.
 */
#include "project/package.h"

#include "app/fileops.h"
#include "app/folders.h"
#include "app/paths.h"
#include "project/magazine.h"
#include "project/packageexportjob.h"
#include "project/packageimportjob.h"

#include <QDir>

QString PackageProjectFileName(const QString &projectPath, const QString &applicationName)
{
    // An existing project keeps its own file name: "C:/mags/Spring.xml" gives "Spring.xml",
    // whatever the application name is.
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
    // With several matches the choice follows the unsorted listing, so it is not fixed by name.
    return names.isEmpty() ? QString() : AddTrailingBackslash(folder) + names.last();
}

bool ExportPackage(TMagazine &magazine, const QString &packagePath, TPrompter &prompter)
{
    std::optional<TPackageExportPlan> plan = PlanPackageExport(magazine, packagePath, prompter);
    if (!plan)
        return false;
    TPackageExportJob job(std::move(*plan));
    job.runHere();
    job.applyTo(magazine, prompter);
    return true;
}

bool ImportPackage(TMagazine &magazine, const QString &packagePath, TPrompter &prompter, const TPackageLimits &limits)
{
    std::optional<TPackageImportPlan> plan = PlanPackageImport(packagePath, prompter, limits);
    if (!plan)
        return false;
    TPackageImportJob job(std::move(*plan), magazine.projectSettings());
    job.runHere();
    job.applyTo(magazine, prompter);
    return true;
}
