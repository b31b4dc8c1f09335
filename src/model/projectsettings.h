#pragma once

#include <QString>

// The values that belong to one magazine rather than to the user: the app's identity, the
// cover and information screens and the reader's interface texts. The open magazine holds
// them and the project file stores them; the settings record keeps the last ones as well.
// Names are those of the settings file.
struct TProjectSettings {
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

    QString in_Start;
    QString in_Ok;
    QString in_Cancel;
    QString in_Return;
    QString in_Cover;
    QString in_Author;
    QString in_Blog;
    QString in_Contact;
    QString in_Website;
    QString in_Description;
    QString in_Bookmark;
    QString in_AddBookmark;
    QString in_FirstPage;
    QString in_LastPage;
    QString in_BitmapOOM;
    QString in_NextNotReady;
    QString in_Error;
    QString in_InputNumber;
    QString in_NoSDCard;
    QString in_NoNumber;
    QString in_DelBookMark;
    QString in_NeedTitle;
    QString in_FlipSound;
    QString in_PageMusic;
    QString in_LeftWallpaper;
    QString in_RightWallpaper;
    QString in_SetWallpaper;
    QString in_Bookmarks;

    bool operator==(const TProjectSettings &) const = default;
};
