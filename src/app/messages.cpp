/*
 * Holds the catalogue texts and fills them from an INI section whose keys are the entry numbers.
 */
#include "app/messages.h"

#include "app/folders.h"
#include "app/inifile.h"

#include <QFileInfo>

// Starts as MessageCount empty texts, so Messages.value(n) works before any catalogue is loaded.
QStringList Messages = QStringList(MessageCount);

bool LoadMessages(QStringList &table, int highestIndex, const QString &fileName, const QString &section)
{
    // Only an empty name gives false; a missing file reads as empty, so the table stays unchanged
    // and true is returned.
    if (fileName.isEmpty())
        return false;
    QString path = fileName;
    if (!QFileInfo::exists(path))
        path = ProgramFolder() + fileName;
    const TIniFile ini(path);
    if (table.size() <= highestIndex)
        table.resize(highestIndex + 1);
    for (int i = 0; i <= highestIndex; ++i) {
        const QString value = ini.readString(section, QString::number(i));
        // An empty or missing entry keeps what the table held, so a partial catalogue leaves
        // earlier texts in place.
        if (!value.isEmpty())
            table[i] = QString(value).replace(QLatin1String("||"), QLatin1String("\r\n"));
    }
    return true;
}

QString FormatText(const QString &text, const QVariantList &args)
{
    if (text.isEmpty()) // a catalogue without this entry shows an empty text, not an error
        return {};
    QString result;
    result.reserve(text.size() + 32);
    qsizetype next = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // A "%" other than "%%", "%s" or "%d", or a "%" at the very end, stays as it is: "%s of
        // %d%%" with ("a", 5) gives "a of 5%".
        if (c != QLatin1Char('%') || i + 1 >= text.size()) {
            result += c;
            continue;
        }
        const QChar kind = text.at(i + 1);
        if (kind == QLatin1Char('%')) {
            result += c;
            ++i;
            continue;
        }
        if (kind != QLatin1Char('s') && kind != QLatin1Char('d')) {
            result += c;
            continue;
        }
        if (next >= args.size())
            throw TAppError(QStringLiteral("Message text has more placeholders than arguments: %1").arg(text));
        const QVariant &arg = args.at(next++);
        result += kind == QLatin1Char('d') ? QString::number(arg.toLongLong()) : arg.toString();
        ++i;
    }
    if (next != args.size())
        throw TAppError(QStringLiteral("Message text has fewer placeholders than arguments: %1").arg(text));
    return result;
}
