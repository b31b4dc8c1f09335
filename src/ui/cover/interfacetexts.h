#pragma once

#include "settings/user.h"

#include <array>

// Preview labels that show an interface text.
enum class TPreviewText { None, Start, Home, Author, Blog, Contact, Website, Description };

// One row of the "International" lists: the fixed English text and the setting with its translation.
struct TInterfaceText {
    const char *english;
    QString TUser::*field;
    TPreviewText preview;
};

inline const std::array<TInterfaceText, 17> &MenuTexts()
{
    static const std::array<TInterfaceText, 17> rows{{
        {"Start", &TUser::in_Start, TPreviewText::Start},
        {"Ok", &TUser::in_Ok, TPreviewText::None},
        {"Cancel", &TUser::in_Cancel, TPreviewText::None},
        {"Return", &TUser::in_Return, TPreviewText::None},
        {"Home", &TUser::in_Cover, TPreviewText::Home},
        {"Author", &TUser::in_Author, TPreviewText::Author},
        {"Blog", &TUser::in_Blog, TPreviewText::Blog},
        {"Contact", &TUser::in_Contact, TPreviewText::Contact},
        {"Website", &TUser::in_Website, TPreviewText::Website},
        {"Description", &TUser::in_Description, TPreviewText::Description},
        {"Bookmark", &TUser::in_Bookmark, TPreviewText::None},
        {"Add bookmark", &TUser::in_AddBookmark, TPreviewText::None},
        {"Flip sound", &TUser::in_FlipSound, TPreviewText::None},
        {"Page music", &TUser::in_PageMusic, TPreviewText::None},
        {"Set left page as wallpaper", &TUser::in_LeftWallpaper, TPreviewText::None},
        {"Set right page as wallpaper", &TUser::in_RightWallpaper, TPreviewText::None},
        {"Bookmarks", &TUser::in_Bookmarks, TPreviewText::None},
    }};
    return rows;
}

inline const std::array<TInterfaceText, 11> &MessageTexts()
{
    static const std::array<TInterfaceText, 11> rows{{
        {"This is the first page.", &TUser::in_FirstPage, TPreviewText::None},
        {"This is the last page.", &TUser::in_LastPage, TPreviewText::None},
        {"Bitmap size exceeds VM budget,you can close other application or reboot to free memory.",
         &TUser::in_BitmapOOM, TPreviewText::None},
        {"Next page is not ready, please wait, soon to complete!", &TUser::in_NextNotReady, TPreviewText::None},
        {"Input page number", &TUser::in_InputNumber, TPreviewText::None},
        {"Error", &TUser::in_Error, TPreviewText::None},
        {"Your SD card is not exists or can not be writen.", &TUser::in_NoSDCard, TPreviewText::None},
        {"Page numbering does not exists.", &TUser::in_NoNumber, TPreviewText::None},
        {"Do you want to delete this bookmark?", &TUser::in_DelBookMark, TPreviewText::None},
        {"Input title", &TUser::in_NeedTitle, TPreviewText::None},
        {"Do you want to set this page as wallpaper?", &TUser::in_SetWallpaper, TPreviewText::None},
    }};
    return rows;
}
