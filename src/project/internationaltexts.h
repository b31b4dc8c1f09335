#pragma once

#include "settings/user.h"

#include <QStringView>

#include <array>

// The reader's interface texts a project file carries: element name under cover/international
// and the settings field it fills.
struct TInternationalText {
    QStringView element;
    QString TUser::*field;
};

inline const std::array<TInternationalText, 22> &InternationalTexts()
{
    static const std::array<TInternationalText, 22> texts{{
        {u"start", &TUser::in_Start},
        {u"ok", &TUser::in_Ok},
        {u"cancel", &TUser::in_Cancel},
        {u"return", &TUser::in_Return},
        {u"cover", &TUser::in_Cover},
        {u"author", &TUser::in_Author},
        {u"blog", &TUser::in_Blog},
        {u"contact", &TUser::in_Contact},
        {u"website", &TUser::in_Website},
        {u"description", &TUser::in_Description},
        {u"bookmark", &TUser::in_Bookmark},
        {u"addbookmark", &TUser::in_AddBookmark},
        {u"firstpage", &TUser::in_FirstPage},
        {u"lastpage", &TUser::in_LastPage},
        {u"bitmapoom", &TUser::in_BitmapOOM},
        {u"nextnotready", &TUser::in_NextNotReady},
        {u"error", &TUser::in_Error},
        {u"inputnumber", &TUser::in_InputNumber},
        {u"nosdcard", &TUser::in_NoSDCard},
        {u"nonumber", &TUser::in_NoNumber},
        {u"delbookmark", &TUser::in_DelBookMark},
        {u"needtitle", &TUser::in_NeedTitle},
    }};
    return texts;
}
