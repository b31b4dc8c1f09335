#pragma once

#include <QMap>
#include <QString>

// What the JDK's own keytool says about one entry of a keystore.
struct TJdkKeyEntry {
    QString sha256;     // "SHA256:" line of the certificate fingerprints
    QString validUntil; // the "until:" part of "Valid from:", as the JDK prints it in UTC
};

// Runs the JDK's `keytool -list -v` on store (password through the environment, clock in UTC)
// and returns its entries by alias; empty when the tool fails.
QMap<QString, TJdkKeyEntry> JdkKeyListing(const QString &store, const QString &password);
