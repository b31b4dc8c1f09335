/*
 * Turns the text a key listing prints into a list of entries, then looks one up by alias.
 * ParseKeyListing walks the output line by line. An entry line opens a new entry, and the
 * fingerprint and validity lines after it fill in the entry opened last. Lines before the first
 * entry are dropped.
 */
#include "signing/keylisting.h"

#include <QRegularExpression>

namespace {
const QString FingerprintLabel = QStringLiteral("Certificate fingerprint (SHA-256): ");
const QString ValidUntilLabel = QStringLiteral("Valid until: ");
} // namespace

TKeyEntryList ParseKeyListing(const QString &output)
{
    // A runtime notice (options picked up from the environment) may hold a comma too, so only
    // lines ending in an entry kind count as entries.
    static const QRegularExpression entryKind(QStringLiteral("Entry,\\s*$"));
    // Exactly 32 upper-case hex pairs joined by colons; a fingerprint in any other form leaves the
    // entry's fingerprint empty.
    static const QRegularExpression fingerprint(QStringLiteral("^([0-9A-F]{2}:){31}[0-9A-F]{2}$"));
    TKeyEntryList entries;
    for (const QString &line : output.split(QRegularExpression(QStringLiteral("\r?\n")))) {
        const qsizetype comma = line.indexOf(QLatin1Char(','));
        if (comma >= 0 && line.contains(entryKind)) {
            // The alias is everything before the first comma, so "a,b, date, PrivateKeyEntry,"
            // gives the alias "a".
            entries.append({line.left(comma), {}, {}});
            continue;
        }
        if (entries.isEmpty())
            continue;
        TKeyEntry &entry = entries.last();
        if (line.startsWith(FingerprintLabel)) {
            const QString hex = line.mid(FingerprintLabel.size()).trimmed();
            if (fingerprint.match(hex).hasMatch())
                entry.fingerprint = hex;
        } else if (line.startsWith(ValidUntilLabel)) {
            // A date that is not ISO 8601 gives an invalid QDateTime, which stays invalid after
            // toUTC.
            entry.validUntil = QDateTime::fromString(line.mid(ValidUntilLabel.size()).trimmed(), Qt::ISODate).toUTC();
        }
    }
    return entries;
}

const TKeyEntry *FindKeyEntry(const TKeyEntryList &entries, const QString &alias)
{
    // When aliases repeat, the first match wins; the pointer is into entries and lives only as
    // long as that list is unchanged.
    for (const TKeyEntry &entry : entries)
        if (entry.alias == alias)
            return &entry;
    return nullptr;
}
