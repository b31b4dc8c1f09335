#include "model/coverconfig.h"

#include "model/projectsettings.h"

TCoverConfig MakeCoverConfig(const TProjectSettings &user, const TCustomInfoList &customProperties)
{
    TCoverConfig config;
    config.addCover = user.addCover;
    config.showAuthor = user.showAuthor;
    config.showBlog = user.showBlog;
    config.showContact = user.showContact;
    config.coverPath = user.coverPath;
    config.lockOrientation = user.lockOrientation;
    config.orientationType = user.orientationType;
    config.needAudio = user.needAudio;
    config.in_Start = user.in_Start;
    config.in_Ok = user.in_Ok;
    config.in_Cancel = user.in_Cancel;
    config.in_Return = user.in_Return;
    config.in_Cover = user.in_Cover;
    config.in_Author = user.in_Author;
    config.in_Blog = user.in_Blog;
    config.in_Contact = user.in_Contact;
    config.in_Website = user.in_Website;
    config.in_Description = user.in_Description;
    config.in_Bookmark = user.in_Bookmark;
    config.in_Addbookmark = user.in_AddBookmark;
    config.in_FirstPage = user.in_FirstPage;
    config.in_LastPage = user.in_LastPage;
    config.in_BitmapOOM = user.in_BitmapOOM;
    config.in_NextNotReady = user.in_NextNotReady;
    config.in_Error = user.in_Error;
    config.in_InputNumber = user.in_InputNumber;
    config.in_NoSDCard = user.in_NoSDCard;
    config.in_NoNumber = user.in_NoNumber;
    config.in_Delbookmark = user.in_DelBookMark;
    config.in_NeedTitle = user.in_NeedTitle;
    config.in_LeftWallpaper = user.in_LeftWallpaper;
    config.in_Bookmarks = user.in_Bookmarks;
    config.in_SetWallpaper = user.in_SetWallpaper;
    config.in_RightWallpaper = user.in_RightWallpaper;
    config.in_FlipSound = user.in_FlipSound;
    config.in_PageMusic = user.in_PageMusic;
    config.author = user.author;
    config.website = user.website;
    config.description = user.description;
    config.blog_url = user.blog_url;
    config.contact_email = user.contact_email;
    config.customConfig = std::make_shared<TCustomContent>(customProperties);
    return config;
}
