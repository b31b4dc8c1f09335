/*
 * Answers the core's prompter calls with standard Qt message boxes and input dialogs, parented to
 * fParent and captioned with ApplicationTitle. ask turns the requested button set into Qt buttons
 * and the pressed button back into an Answer, tell picks the box's icon by kind, and askText
 * returns no value when the dialog is not accepted.
 */
#include "ui/messageprompter.h"

#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>

TPrompter::Answer TMessageBoxPrompter::ask(const QString &question, Buttons buttons)
{
    QMessageBox::StandardButtons shown;
    switch (buttons) {
    case Buttons::YesNo:
        shown = QMessageBox::Yes | QMessageBox::No;
        break;
    case Buttons::YesNoCancel:
        shown = QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
        break;
    case Buttons::OkCancel:
        shown = QMessageBox::Ok | QMessageBox::Cancel;
        break;
    }
    const auto pressed = QMessageBox::question(fParent, QString::fromUtf16(ApplicationTitle), question, shown);
    switch (pressed) {
    case QMessageBox::Yes:
        return Answer::Yes;
    case QMessageBox::No:
        return Answer::No;
    case QMessageBox::Ok:
        return Answer::Ok;
    // Any button outside Yes, No and Ok ends up as Cancel.
    default:
        return Answer::Cancel; // Escape or the window's close button
    }
}

std::optional<QString> TMessageBoxPrompter::askText(const QString &caption, const QString &prompt, bool secret)
{
    bool ok = false;
    // Secret input is masked in Password mode, and the field starts empty.
    const QString text =
        QInputDialog::getText(fParent, caption, prompt, secret ? QLineEdit::Password : QLineEdit::Normal, {}, &ok);
    // An accepted empty entry still returns an empty string; only a dialog that is not accepted
    // gives no value.
    if (!ok)
        return std::nullopt;
    return text;
}

void TMessageBoxPrompter::tell(const QString &text, Kind kind)
{
    const QString title = QString::fromUtf16(ApplicationTitle);
    switch (kind) {
    case Kind::Information:
        QMessageBox::information(fParent, title, text);
        break;
    case Kind::Warning:
        QMessageBox::warning(fParent, title, text);
        break;
    case Kind::Error:
        QMessageBox::critical(fParent, title, text);
        break;
    }
}
