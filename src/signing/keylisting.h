#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

// One entry of a keystore as the key tool lists it.
struct TKeyEntry {
    QString alias;
    // SHA-256 of the certificate, upper-case hex pairs joined by colons (as the JDK's keytool
    // prints it); empty for an entry without a certificate.
    QString fingerprint;
    QDateTime validUntil; // UTC; invalid when the tool did not say
};

using TKeyEntryList = QList<TKeyEntry>;

// Reads the entries from the output of a KeyTool.jar listing. An entry line reads
// "alias, date, kind," and ends with the entry's kind; the fingerprint and validity lines that
// follow belong to it. Any other line is ignored.
[[nodiscard]] TKeyEntryList ParseKeyListing(const QString &output);

// The entry named alias, or nullptr.
[[nodiscard]] const TKeyEntry *FindKeyEntry(const TKeyEntryList &entries, const QString &alias);
