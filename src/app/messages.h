#pragma once

#include "app/apperror.h"

#include <QString>
#include <QStringList>
#include <QVariant>

// The message catalogue: 256 interface texts addressed by number, filled once at start-up.
constexpr int MessageCount = 256;
extern QStringList Messages;

// Fills table[0..highestIndex] from the INI section of fileName ("||" becomes CR LF).
// A relative name that does not exist in the working directory is looked up in the program folder.
bool LoadMessages(QStringList &table, int highestIndex, const QString &fileName, const QString &section);

// Formats a catalogue text: each "%s" / "%d" takes the next argument in order.
// Throws TAppError when the text has fewer or more placeholders than arguments.
QString FormatText(const QString &text, const QVariantList &args);

// Entry n of Messages, formatted with args.
template <typename... Args>
QString Msg(int n, const Args &...args)
{
    return FormatText(Messages.value(n), QVariantList{QVariant::fromValue(args)...});
}

// Raises the error whose text is entry n formatted with args.
template <typename... Args>
[[noreturn]] void RaiseMsg(int n, const Args &...args)
{
    throw TAppError(Msg(n, args...));
}
