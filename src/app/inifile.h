#pragma once

#include <QHash>
#include <QString>

// A read-only INI file in the Windows manner. Qt's own INI reader splits values at commas,
// which the catalogue's texts are full of, so we read them ourselves.
// Section and key names compare case-insensitively; a value loses surrounding blanks and
// one pair of enclosing quotes. A missing or unreadable file reads as empty.
class TIniFile {
public:
    explicit TIniFile(const QString &fileName);

    QString readString(const QString &section, const QString &key, const QString &defaultValue = {}) const;
    bool hasKey(const QString &section, const QString &key) const;

    // Decodes INI text by its byte-order mark (UTF-8, UTF-16 LE/BE), else as UTF-8.
    static QString decode(const QByteArray &bytes);

private:
    QHash<QString, QString> fValues; // "section\nkey", both lower case
};
