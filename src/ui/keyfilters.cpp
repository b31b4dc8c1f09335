/*
 * Keeps edit fields from taking refused characters. A TKeyFilter is installed as an event filter
 * on a QLineEdit and sees each key press there. Keys without one printable character, and Ctrl or
 * Meta shortcuts, go through untouched; any other character is asked of AcceptsKey for the
 * filter's kind. A refused character is swallowed. For the file-name and folder kinds, the shared
 * error handler also reports it: a message box unless SetKeyErrorHandler has replaced it.
 */
#include "ui/keyfilters.h"

#include "app/paths.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>

const QString FileNameKeyError =
    QStringLiteral("A file name cannot contain any of the following characters \\,/,:,*,?,\",<,>,|!");
const QString FolderKeyError =
    QStringLiteral("A Directory cannot contain any of the following characters :,*,?,\",<,>,|!");

namespace {
TKeyErrorHandler &errorHandler()
{
    // The handler sits in a function-local static, so SetKeyErrorHandler can swap it before or
    // after any filter exists. The box is parented to the edit's top-level window, or has no
    // parent when edit is null.
    static TKeyErrorHandler handler = [](QWidget *edit, const QString &text) {
        QMessageBox::critical(edit ? edit->window() : nullptr, QStringLiteral("Quirell"), text);
    };
    return handler;
}

bool isDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// Characters a number filter lets through besides digits.
QString numberExtras(TKeyFilterKind kind)
{
    switch (kind) {
    case TKeyFilterKind::SignedDecimal:
        return QStringLiteral("-.");
    case TKeyFilterKind::Decimal:
        return QStringLiteral(".");
    case TKeyFilterKind::DecimalList:
        return QStringLiteral(",-.");
    default:
        return {};
    }
}

// A null result sends the number kinds down the digit path in AcceptsKey.
const QString *refusedSet(TKeyFilterKind kind)
{
    if (kind == TKeyFilterKind::FileName)
        return &InvalidFileNameChars;
    if (kind == TKeyFilterKind::Folder)
        return &InvalidFolderChars;
    return nullptr;
}
} // namespace

bool AcceptsKey(TKeyFilterKind kind, QChar c, int caret, bool hasSelection)
{
    if (const QString *refused = refusedSet(kind))
        return c.unicode() < 32 || c.unicode() > 127 || !refused->contains(c);
    // Backspace passes for every number kind.
    if (c == QChar(0x08))
        return true;
    // With a selection, or with the caret past the start, a zero is fine: typing "0" into an empty
    // field is refused, but "10" can be typed.
    if (c == QLatin1Char('0') && caret == 0 && !hasSelection)
        return false; // no leading zero
    // No position rule applies to the extras: SignedDecimal takes "1-2", and Decimal refuses "-"
    // anywhere.
    return isDigit(c) || numberExtras(kind).contains(c);
}

TKeyFilter::TKeyFilter(TKeyFilterKind kind, QLineEdit *edit) : QObject(edit), fKind(kind)
{
    edit->installEventFilter(this);
}

bool TKeyFilter::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    const auto *key = static_cast<QKeyEvent *>(event);
    const QString text = key->text();
    // Editing and moving keys (arrows, Delete, shortcuts) carry no printable text and always pass.
    if (text.size() != 1 || (text.at(0).unicode() < 32 && text.at(0) != QChar(0x08))
        || (key->modifiers() & (Qt::ControlModifier | Qt::MetaModifier)))
        return false;
    auto *edit = qobject_cast<QLineEdit *>(watched);
    // When watched is not a QLineEdit, the caret counts as 0, so the leading-zero rule applies.
    const int caret = edit ? edit->cursorPosition() : 0;
    const bool hasSelection = edit && edit->hasSelectedText();
    if (AcceptsKey(fKind, text.at(0), caret, hasSelection))
        return false;
    if (fKind == TKeyFilterKind::FileName)
        errorHandler()(edit, FileNameKeyError);
    else if (fKind == TKeyFilterKind::Folder)
        errorHandler()(edit, FolderKeyError);
    return true;
}

void AttachKeyFilter(QLineEdit *edit, TKeyFilterKind kind)
{
    // The filter is parented to edit, so Qt deletes it with the edit and nothing here keeps the
    // pointer.
    new TKeyFilter(kind, edit);
}

void FilterFileNameKey(QLineEdit *edit)
{
    AttachKeyFilter(edit, TKeyFilterKind::FileName);
}
void FilterFolderKey(QLineEdit *edit)
{
    AttachKeyFilter(edit, TKeyFilterKind::Folder);
}
void FilterSignedDecimalKey(QLineEdit *edit)
{
    AttachKeyFilter(edit, TKeyFilterKind::SignedDecimal);
}
void FilterDecimalKey(QLineEdit *edit)
{
    AttachKeyFilter(edit, TKeyFilterKind::Decimal);
}
void FilterDecimalListKey(QLineEdit *edit)
{
    AttachKeyFilter(edit, TKeyFilterKind::DecimalList);
}

void SetKeyErrorHandler(TKeyErrorHandler handler)
{
    // Every filter looks the handler up at the moment it refuses a key, so a replacement also
    // affects filters attached earlier.
    errorHandler() = std::move(handler);
}
