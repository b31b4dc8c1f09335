#pragma once

#include <QString>
#include <QStringView>

#include <array>

// The reader's interface texts a magazine may translate; an empty one leaves the reader's
// English. Names are those of the settings file.
struct TReaderTexts {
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

    bool operator==(const TReaderTexts &) const = default;
};

// Where each text goes: its element under <international> in cover.xml and the project file
// (the reader's key for it), whether the project file stores it (the later six live in the
// settings file only) and the English the reader shows when it is empty.
struct TReaderText {
    QStringView element;
    QString TReaderTexts::*field;
    bool inProjectFile;
    QStringView english;
};

inline constexpr int ReaderTextCount = 28;

// Every interface text, in the order cover.xml lists them.
inline const std::array<TReaderText, ReaderTextCount> &ReaderTexts()
{
    static const std::array<TReaderText, ReaderTextCount> texts{{
        {u"start", &TReaderTexts::in_Start, true, u"Start"},
        {u"ok", &TReaderTexts::in_Ok, true, u"Ok"},
        {u"cancel", &TReaderTexts::in_Cancel, true, u"Cancel"},
        {u"return", &TReaderTexts::in_Return, true, u"Return"},
        {u"cover", &TReaderTexts::in_Cover, true, u"Home"},
        {u"author", &TReaderTexts::in_Author, true, u"Author"},
        {u"blog", &TReaderTexts::in_Blog, true, u"Blog"},
        {u"contact", &TReaderTexts::in_Contact, true, u"Contact"},
        {u"website", &TReaderTexts::in_Website, true, u"Website"},
        {u"description", &TReaderTexts::in_Description, true, u"Description"},
        {u"bookmark", &TReaderTexts::in_Bookmark, true, u"Bookmark"},
        {u"addbookmark", &TReaderTexts::in_AddBookmark, true, u"Add bookmark"},
        {u"firstpage", &TReaderTexts::in_FirstPage, true, u"This is the first page."},
        {u"lastpage", &TReaderTexts::in_LastPage, true, u"This is the last page."},
        {u"bitmapoom", &TReaderTexts::in_BitmapOOM, true,
         u"Bitmap size exceeds VM budget,you can close other application or reboot to free memory."},
        {u"nextnotready", &TReaderTexts::in_NextNotReady, true,
         u"Next page is not ready, please wait, soon to complete!"},
        {u"error", &TReaderTexts::in_Error, true, u"Error"},
        {u"inputnumber", &TReaderTexts::in_InputNumber, true, u"Input page number"},
        {u"nosdcard", &TReaderTexts::in_NoSDCard, true, u"Your SD card is not exists or can not be writen."},
        {u"nonumber", &TReaderTexts::in_NoNumber, true, u"Page numbering does not exists."},
        {u"delbookmark", &TReaderTexts::in_DelBookMark, true, u"Do you want to delete this bookmark?"},
        {u"needtitle", &TReaderTexts::in_NeedTitle, true, u"Input title"},
        {u"flipSound", &TReaderTexts::in_FlipSound, false, u"Flip sound"},
        {u"pageMusic", &TReaderTexts::in_PageMusic, false, u"Page music"},
        {u"leftWallpaper", &TReaderTexts::in_LeftWallpaper, false, u"Set left page as wallpaper"},
        {u"rightWallpaper", &TReaderTexts::in_RightWallpaper, false, u"Set right page as wallpaper"},
        {u"setWallpaper", &TReaderTexts::in_SetWallpaper, false, u"Do you want to set this page as wallpaper?"},
        {u"bookmarks", &TReaderTexts::in_Bookmarks, false, u"Bookmarks"},
    }};
    return texts;
}

// The row of field.
inline const TReaderText &ReaderText(QString TReaderTexts::*field)
{
    for (const TReaderText &text : ReaderTexts())
        if (text.field == field)
            return text;
    Q_UNREACHABLE();
}
