/*
 * Maps each interface text of the reader, stored under cover/international in a project file, to
 * the project setting string it fills. The table is built once, on the first call, as a
 * function-local static and returned by reference, so every caller walks the same 22 entries in
 * the same order.
 */
#pragma once

#include "model/projectsettings.h"

#include <QStringView>

#include <array>

// The reader's interface texts a project file carries: element name under cover/international
// and the settings field it fills.
struct TInternationalText {
    // Child element name; all 22 names here are lower case.
    QStringView element;
    // Pointer to the QString member of TProjectSettings that this element's text fills.
    QString TProjectSettings::*field;
};

inline const std::array<TInternationalText, 22> &InternationalTexts()
{
    static const std::array<TInternationalText, 22> texts{{
        {u"start", &TProjectSettings::in_Start},
        {u"ok", &TProjectSettings::in_Ok},
        {u"cancel", &TProjectSettings::in_Cancel},
        {u"return", &TProjectSettings::in_Return},
        {u"cover", &TProjectSettings::in_Cover},
        {u"author", &TProjectSettings::in_Author},
        {u"blog", &TProjectSettings::in_Blog},
        {u"contact", &TProjectSettings::in_Contact},
        {u"website", &TProjectSettings::in_Website},
        {u"description", &TProjectSettings::in_Description},
        {u"bookmark", &TProjectSettings::in_Bookmark},
        {u"addbookmark", &TProjectSettings::in_AddBookmark},
        {u"firstpage", &TProjectSettings::in_FirstPage},
        {u"lastpage", &TProjectSettings::in_LastPage},
        {u"bitmapoom", &TProjectSettings::in_BitmapOOM},
        {u"nextnotready", &TProjectSettings::in_NextNotReady},
        {u"error", &TProjectSettings::in_Error},
        {u"inputnumber", &TProjectSettings::in_InputNumber},
        {u"nosdcard", &TProjectSettings::in_NoSDCard},
        {u"nonumber", &TProjectSettings::in_NoNumber},
        {u"delbookmark", &TProjectSettings::in_DelBookMark},
        {u"needtitle", &TProjectSettings::in_NeedTitle},
    }};
    return texts;
}
