/*
 * Reads an INI file once into a hash keyed by lowercased section and key, so lookups never touch
 * the file again. The constructor decodes the bytes, walks the lines while tracking the current
 * section, and keeps the first value of each key.
 */
#include "app/inifile.h"

#include <QFile>
#include <QStringDecoder>

namespace {
QString slot(const QString &section, const QString &key)
{
    // The newline cannot occur inside a parsed line, so no section and key pair can collide with
    // another.
    return section.trimmed().toLower() + QLatin1Char('\n') + key.trimmed().toLower();
}
} // namespace

QString TIniFile::decode(const QByteArray &bytes)
{
    auto encoding = QStringConverter::encodingForData(bytes);
    QStringDecoder decoder(encoding.value_or(QStringConverter::Utf8));
    QString text = decoder.decode(bytes);
    // A decoded byte-order mark would otherwise stick to the first section name or key.
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    return text;
}

TIniFile::TIniFile(const QString &fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return;
    const QString text = decode(file.readAll());
    QString section;
    // Each line is trimmed, which also drops the CR of Windows line ends; keys before any section
    // header fall under the empty section.
    for (QStringView line : QStringView(text).split(QLatin1Char('\n'))) {
        line = line.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')))
            continue;
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            section = line.mid(1, line.size() - 2).toString();
            continue;
        }
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        // Skips lines without "=" and lines with an empty key ("=x").
        if (eq <= 0)
            continue;
        QString value = line.mid(eq + 1).trimmed().toString();
        // Only matching quotes are removed: "a, b" becomes a, b, while "a' stays as written.
        if (value.size() >= 2 && value.front() == value.back()
            && (value.front() == QLatin1Char('"') || value.front() == QLatin1Char('\'')))
            value = value.mid(1, value.size() - 2);
        const QString k = slot(section, line.left(eq).toString());
        if (!fValues.contains(k)) // the first of duplicate keys wins, as on Windows
            fValues.insert(k, value);
    }
}

QString TIniFile::readString(const QString &section, const QString &key, const QString &defaultValue) const
{
    return fValues.value(slot(section, key), defaultValue);
}

bool TIniFile::hasKey(const QString &section, const QString &key) const
{
    return fValues.contains(slot(section, key));
}
