#pragma once

#include "model/readertexts.h"

#include <QString>

// The values that belong to one magazine rather than to the user: the app's identity, the
// cover and information screens and the reader's interface texts. The open magazine holds
// them and the project file stores them; the settings record keeps the last ones as well.
// Names are those of the settings file.
struct TProjectSettings : TReaderTexts {
    QString ApplicationName;
    int VersionCode = 1;
    QString VersionName;
    QString packageName;
    QString PackagePrefix;
    QString loadingIcon;
    QString applicationIcon;
    QString thumbnailIcon;
    int createThumbnail = 0;
    int magazineType = 0;
    QString keyStorePath;
    QString newKeyStorePath;
    QString apkPath;
    QString admobPublishId;
    int textDirection = 0;

    bool addCover = true;
    bool showAuthor = true;
    bool showBlog = false;
    bool showContact = false;
    QString coverPath;
    bool lockOrientation = false;
    int orientationType = 0;
    bool needAudio = false;
    QString author;
    QString website;
    QString description;
    QString blog_url;
    QString contact_email;

    bool operator==(const TProjectSettings &) const = default;
};
