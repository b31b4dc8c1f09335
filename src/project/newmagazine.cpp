#include "project/newmagazine.h"

#include "app/folders.h"
#include "app/numbers.h"
#include "settings/user.h"

const QString NewMagazineName = QStringLiteral("New magazine");

void SetNewMagazineDefaults(TUser &user)
{
    user.ApplicationName = NewMagazineName;
    user.PackagePrefix = QStringLiteral("com.varnu.magazine");
    user.packageName = UniqueName();
    user.VersionCode = 1;
    user.VersionName = QStringLiteral("1.0");
    user.coverPath = ProgramFolder() + QStringLiteral("default_cover.png");
}
