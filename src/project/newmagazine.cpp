/*
 * Fills project settings with a new magazine's starting values, including a newly generated
 * package name and the default cover from the program's folder.
 */
#include "project/newmagazine.h"

#include "app/folders.h"
#include "app/numbers.h"
#include "model/projectsettings.h"

const QString NewMagazineName = QStringLiteral("New magazine");

void SetNewMagazineDefaults(TProjectSettings &settings)
{
    settings.ApplicationName = NewMagazineName;
    settings.PackagePrefix = QStringLiteral("com.varnu.magazine");
    settings.packageName = UniqueName();
    settings.VersionCode = 1;
    settings.VersionName = QStringLiteral("1.0");
    settings.coverPath = ProgramFolder() + QStringLiteral("default_cover.png");
}
