#pragma once

#include "model/custominfo.h"

#include <QString>

#include <memory>

// Snapshot of the cover and information settings handed to one build.
struct TCoverConfig {
    QString author;
    QString in_InputNumber;
    QString in_Cover;
    bool needAudio = false;
    QString in_Cancel;
    QString blog_url;
    QString in_NextNotReady;
    QString in_Start;
    bool lockOrientation = false;
    QString coverPath;
    QString in_FirstPage;
    QString in_Error;
    int orientationType = 0; // 0 vertical, 1 horizontal
    QString description;
    QString in_NoNumber;
    QString in_Return;
    QString contact_email;
    QString in_Contact;
    QString in_Blog;
    QString website;
    QString in_BitmapOOM;
    QString in_LastPage;
    QString in_Author;
    QString in_NoSDCard;
    QString in_Ok;
    std::shared_ptr<TCustomContent> customConfig;
    QString in_Description;
    QString in_Website;
    bool showContact = false;
    bool showBlog = false;
    bool showAuthor = false;
    bool addCover = false;
    QString in_Delbookmark;
    QString in_Bookmark;
    QString in_Addbookmark;
    QString in_NeedTitle;
    QString in_LeftWallpaper;
    QString in_Bookmarks;
    QString in_SetWallpaper;
    QString in_RightWallpaper;
    QString in_FlipSound;
    QString in_PageMusic;
};

struct TProjectSettings;

// A snapshot of the project settings and the given custom properties.
TCoverConfig MakeCoverConfig(const TProjectSettings &user, const TCustomInfoList &customProperties);
