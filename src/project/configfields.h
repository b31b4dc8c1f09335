#pragma once

#include "model/projectsettings.h"

#include <QStringView>

#include <array>
#include <variant>

// The children of a project file's config element, in written order, with the project setting
// each fills. Integers read with defaultValue when missing or not a number.
struct TConfigField {
    using TField = std::variant<QString TProjectSettings::*, int TProjectSettings::*>;
    QStringView element;
    TField field;
    int defaultValue = 0;
};

inline const std::array<TConfigField, 15> &ConfigFields()
{
    static const std::array<TConfigField, 15> fields{{
        {u"ApplicationName", &TProjectSettings::ApplicationName},
        {u"VersionCode", &TProjectSettings::VersionCode, 1},
        {u"VersionName", &TProjectSettings::VersionName},
        {u"packageName", &TProjectSettings::packageName},
        {u"PackagePrefix", &TProjectSettings::PackagePrefix},
        {u"LoadingIcon", &TProjectSettings::loadingIcon},
        {u"ApplicationIcon", &TProjectSettings::applicationIcon},
        {u"ThumbnailIcon", &TProjectSettings::thumbnailIcon},
        {u"CreateThumbnail", &TProjectSettings::createThumbnail, 0},
        {u"magazineType", &TProjectSettings::magazineType, 0},
        {u"keyStorePath", &TProjectSettings::keyStorePath},
        {u"newKeyStorePath", &TProjectSettings::newKeyStorePath},
        {u"apkPath", &TProjectSettings::apkPath},
        {u"admobPublishId", &TProjectSettings::admobPublishId},
        {u"textDirection", &TProjectSettings::textDirection, 0},
    }};
    return fields;
}
