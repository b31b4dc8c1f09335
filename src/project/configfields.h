#pragma once

#include "settings/user.h"

#include <QStringView>

#include <array>

// The children of a project file's config element, in written order, with the settings field
// each fills. Integers read with defaultValue when missing or not a number.
struct TConfigField {
    QStringView element;
    TUser::TField field;
    int defaultValue = 0;
};

inline const std::array<TConfigField, 15> &ConfigFields()
{
    static const std::array<TConfigField, 15> fields{{
        {u"ApplicationName", &TUser::ApplicationName},
        {u"VersionCode", &TUser::VersionCode, 1},
        {u"VersionName", &TUser::VersionName},
        {u"packageName", &TUser::packageName},
        {u"PackagePrefix", &TUser::PackagePrefix},
        {u"LoadingIcon", &TUser::loadingIcon},
        {u"ApplicationIcon", &TUser::applicationIcon},
        {u"ThumbnailIcon", &TUser::thumbnailIcon},
        {u"CreateThumbnail", &TUser::createThumbnail, 0},
        {u"magazineType", &TUser::magazineType, 0},
        {u"keyStorePath", &TUser::keyStorePath},
        {u"newKeyStorePath", &TUser::newKeyStorePath},
        {u"apkPath", &TUser::apkPath},
        {u"admobPublishId", &TUser::admobPublishId},
        {u"textDirection", &TUser::textDirection, 0},
    }};
    return fields;
}
