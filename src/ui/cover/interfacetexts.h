#pragma once

#include "model/projectsettings.h"

#include <array>

// Preview labels that show an interface text.
enum class TPreviewText { None, Start, Home, Author, Blog, Contact, Website, Description };

// One row of the "International" lists: the fixed English text and the setting with its translation.
struct TInterfaceText {
    const char *english;
    QString TProjectSettings::*field;
    TPreviewText preview;
};

inline const std::array<TInterfaceText, 17> &MenuTexts()
{
    static const std::array<TInterfaceText, 17> rows{{
        {"Start", &TProjectSettings::in_Start, TPreviewText::Start},
        {"Ok", &TProjectSettings::in_Ok, TPreviewText::None},
        {"Cancel", &TProjectSettings::in_Cancel, TPreviewText::None},
        {"Return", &TProjectSettings::in_Return, TPreviewText::None},
        {"Home", &TProjectSettings::in_Cover, TPreviewText::Home},
        {"Author", &TProjectSettings::in_Author, TPreviewText::Author},
        {"Blog", &TProjectSettings::in_Blog, TPreviewText::Blog},
        {"Contact", &TProjectSettings::in_Contact, TPreviewText::Contact},
        {"Website", &TProjectSettings::in_Website, TPreviewText::Website},
        {"Description", &TProjectSettings::in_Description, TPreviewText::Description},
        {"Bookmark", &TProjectSettings::in_Bookmark, TPreviewText::None},
        {"Add bookmark", &TProjectSettings::in_AddBookmark, TPreviewText::None},
        {"Flip sound", &TProjectSettings::in_FlipSound, TPreviewText::None},
        {"Page music", &TProjectSettings::in_PageMusic, TPreviewText::None},
        {"Set left page as wallpaper", &TProjectSettings::in_LeftWallpaper, TPreviewText::None},
        {"Set right page as wallpaper", &TProjectSettings::in_RightWallpaper, TPreviewText::None},
        {"Bookmarks", &TProjectSettings::in_Bookmarks, TPreviewText::None},
    }};
    return rows;
}

inline const std::array<TInterfaceText, 11> &MessageTexts()
{
    static const std::array<TInterfaceText, 11> rows{{
        {"This is the first page.", &TProjectSettings::in_FirstPage, TPreviewText::None},
        {"This is the last page.", &TProjectSettings::in_LastPage, TPreviewText::None},
        {"Bitmap size exceeds VM budget,you can close other application or reboot to free memory.",
         &TProjectSettings::in_BitmapOOM, TPreviewText::None},
        {"Next page is not ready, please wait, soon to complete!", &TProjectSettings::in_NextNotReady, TPreviewText::None},
        {"Input page number", &TProjectSettings::in_InputNumber, TPreviewText::None},
        {"Error", &TProjectSettings::in_Error, TPreviewText::None},
        {"Your SD card is not exists or can not be writen.", &TProjectSettings::in_NoSDCard, TPreviewText::None},
        {"Page numbering does not exists.", &TProjectSettings::in_NoNumber, TPreviewText::None},
        {"Do you want to delete this bookmark?", &TProjectSettings::in_DelBookMark, TPreviewText::None},
        {"Input title", &TProjectSettings::in_NeedTitle, TPreviewText::None},
        {"Do you want to set this page as wallpaper?", &TProjectSettings::in_SetWallpaper, TPreviewText::None},
    }};
    return rows;
}
