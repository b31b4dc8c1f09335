/*
 * Copies the record's project settings into the magazine once, then copies the magazine's back
 * into the record after each change.
 */
#include "project/settingsrecord.h"

#include "project/magazine.h"
#include "settings/user.h"

QMetaObject::Connection FollowProjectSettings(TMagazine &magazine, TUser &record)
{
    magazine.setProjectSettings(record.projectSettings());
    return QObject::connect(&magazine, &TMagazine::projectSettingsChanged, &magazine,
                            [&magazine, &record] { record.setProjectSettings(magazine.projectSettings()); });
}
