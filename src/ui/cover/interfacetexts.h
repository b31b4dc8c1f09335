/*
 * Lists the reader app's interface texts that the International tab edits, in a menu list and a
 * message list. Each row pairs a QString member of TProjectSettings with the preview label that
 * shows it. The rows live in function-local static arrays, so they are built once and their
 * addresses stay valid while the tab keeps pointers into them. english() finds a row's English
 * text by matching its member pointer against ReaderTexts().
 */
#pragma once

#include "model/readertexts.h"
#include "model/projectsettings.h"

#include <array>

// Preview labels that show an interface text.
enum class TPreviewText { None, Start, Home, Author, Blog, Contact, Website, Description };

// One row of the "International" lists: the setting with its translation (the English beside
// it is the reader's own, from ReaderTexts()) and the preview label that shows it.
struct TInterfaceText {
    // Member pointer: values.*field reads or writes this text in any TProjectSettings.
    QString TProjectSettings::*field;
    // None for texts that no preview label shows.
    TPreviewText preview;

    QString english() const
    {
        // A linear search on each call; a field missing from ReaderTexts() gets an empty string.
        for (const TReaderText &text : ReaderTexts())
            if (field == static_cast<QString TProjectSettings::*>(text.field))
                return text.english.toString();
        return {};
    }
};

inline const std::array<TInterfaceText, 17> &MenuTexts()
{
    // The order here is the order of the rows in the Menus list.
    static const std::array<TInterfaceText, 17> rows{{
        {&TProjectSettings::in_Start, TPreviewText::Start},
        {&TProjectSettings::in_Ok, TPreviewText::None},
        {&TProjectSettings::in_Cancel, TPreviewText::None},
        {&TProjectSettings::in_Return, TPreviewText::None},
        {&TProjectSettings::in_Cover, TPreviewText::Home},
        {&TProjectSettings::in_Author, TPreviewText::Author},
        {&TProjectSettings::in_Blog, TPreviewText::Blog},
        {&TProjectSettings::in_Contact, TPreviewText::Contact},
        {&TProjectSettings::in_Website, TPreviewText::Website},
        {&TProjectSettings::in_Description, TPreviewText::Description},
        {&TProjectSettings::in_Bookmark, TPreviewText::None},
        {&TProjectSettings::in_AddBookmark, TPreviewText::None},
        {&TProjectSettings::in_FlipSound, TPreviewText::None},
        {&TProjectSettings::in_PageMusic, TPreviewText::None},
        {&TProjectSettings::in_LeftWallpaper, TPreviewText::None},
        {&TProjectSettings::in_RightWallpaper, TPreviewText::None},
        {&TProjectSettings::in_Bookmarks, TPreviewText::None},
    }};
    return rows;
}

inline const std::array<TInterfaceText, 11> &MessageTexts()
{
    static const std::array<TInterfaceText, 11> rows{{
        {&TProjectSettings::in_FirstPage, TPreviewText::None},
        {&TProjectSettings::in_LastPage, TPreviewText::None},
        {&TProjectSettings::in_BitmapOOM, TPreviewText::None},
        {&TProjectSettings::in_NextNotReady, TPreviewText::None},
        {&TProjectSettings::in_InputNumber, TPreviewText::None},
        {&TProjectSettings::in_Error, TPreviewText::None},
        {&TProjectSettings::in_NoSDCard, TPreviewText::None},
        {&TProjectSettings::in_NoNumber, TPreviewText::None},
        {&TProjectSettings::in_DelBookMark, TPreviewText::None},
        {&TProjectSettings::in_NeedTitle, TPreviewText::None},
        {&TProjectSettings::in_SetWallpaper, TPreviewText::None},
    }};
    return rows;
}
