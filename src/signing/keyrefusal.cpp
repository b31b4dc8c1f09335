/*
 * Sorts a keystore tool's failure output into a cause by searching it for known phrases, and turns
 * that cause into a message for the person. ReadKeyRefusal tries the phrases case-insensitively in
 * a fixed order. KeyRefusalText words the message from that answer, and falls back on the tool's
 * own error words when no phrase matched.
 */
#include "signing/keyrefusal.h"

#include "app/messages.h"
#include "app/printable.h"
#include "signing/signingmessages.h"

#include <QStringList>

namespace {
bool has(const QString &output, const char *words)
{
    // A case-insensitive substring test, so the phrases match whatever case the tool prints them
    // in.
    return output.contains(QLatin1String(words), Qt::CaseInsensitive);
}

// The tool's error line, without the tool's name and the exception's class.
QString toolWords(const QString &output)
{
    const QStringList lines = output.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (const QString &line : lines) {
        if (!line.contains(QLatin1String("Exception")))
            continue;
        const qsizetype colon = line.lastIndexOf(QLatin1String("Exception"));
        // Skips past the last "Exception" on the line; sizeof counts the terminating NUL, hence
        // the minus one. Thus "x.KeyStoreException: bad" leaves ": bad", and the colon is then
        // dropped to give "bad".
        const QString words = line.mid(colon + qsizetype(sizeof "Exception") - 1).trimmed();
        return words.startsWith(QLatin1Char(':')) ? words.mid(1).trimmed() : words;
    }
    // When no line names an exception, the whole trimmed output stands as the words.
    return output.trimmed();
}
} // namespace

TKeyRefusal ReadKeyRefusal(const QString &toolOutput)
{
    // Checked in this order: a keystore that does not open says nothing about the alias.
    if (has(toolOutput, "FileNotFoundException"))
        return TKeyRefusal::NoKeystore;
    if (has(toolOutput, "Unrecognized keystore format") || has(toolOutput, "EOFException")
        || has(toolOutput, "Invalid keystore format"))
        return TKeyRefusal::NotAKeystore;
    // PKCS12 says "keystore password was incorrect", JKS "tampered with, or password was incorrect".
    if (has(toolOutput, "password was incorrect"))
        return TKeyRefusal::StorePassword;
    // Tested only after the password phrases, so a keystore that did not open is never reported as
    // a missing alias.
    if (has(toolOutput, "Alias <"))
        return TKeyRefusal::NoSuchKey;
    // Reached only when no earlier phrase matched, so this reads as a wrong key password in a
    // keystore that did open.
    if (has(toolOutput, "UnrecoverableKeyException"))
        return TKeyRefusal::KeyPassword;
    return TKeyRefusal::Other;
}

QString KeyRefusalText(const QString &toolOutput, const QString &storeFile, const QString &alias)
{
    const QString store = PrintableText(storeFile, 200);
    switch (ReadKeyRefusal(toolOutput)) {
    case TKeyRefusal::StorePassword:
    case TKeyRefusal::KeyPassword:
        // Both password causes give the same catalogue message, which names neither the store nor
        // the alias.
        return Msg(SigningMessages::WrongPassword);
    case TKeyRefusal::NoSuchKey:
        return QStringLiteral("The keystore \"%1\" holds no key named \"%2\".").arg(store, PrintableText(alias, 200));
    case TKeyRefusal::NotAKeystore:
        return QStringLiteral("The file \"%1\" is not a keystore, or it is damaged.").arg(store);
    case TKeyRefusal::NoKeystore:
        return QStringLiteral("The keystore \"%1\" does not exist.").arg(store);
    case TKeyRefusal::Other:
        break;
    }
    // An empty alias, as StoreRefusal passes, words the message for the keystore alone.
    if (alias.isEmpty())
        return QStringLiteral("The keystore \"%1\" cannot be opened: %2")
            .arg(store, PrintableText(toolWords(toolOutput), 200));
    return QStringLiteral("The key \"%1\" of the keystore \"%2\" cannot be used: %3")
        .arg(PrintableText(alias, 200), store, PrintableText(toolWords(toolOutput), 200));
}
