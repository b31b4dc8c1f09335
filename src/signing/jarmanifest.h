#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// One archive entry as the v1 (JAR) signature lists it: its name in the archive and the
// SHA-256 digest of its bytes.
struct TJarEntryDigest {
    QString name;
    QByteArray sha256;
};

// Whether name is one of the files a v1 signature itself consists of (the manifest, the
// signature files and blocks under META-INF/); they are never digested.
[[nodiscard]] bool IsSignatureEntry(const QString &name);

// The digest of the file at path, as listed for entry name. Empty sha256 when it cannot be read.
[[nodiscard]] TJarEntryDigest DigestEntry(const QString &name, const QString &path);
// The SHA-256 digest of bytes already read; empty when the crypto library fails.
[[nodiscard]] QByteArray Sha256Of(const QByteArray &bytes);

// META-INF/MANIFEST.MF listing every entry with its digest, in the given order, with lines
// wrapped at 72 bytes as the format requires. Names holding a line break or NUL cannot be
// listed and give an empty result.
[[nodiscard]] QByteArray JarManifest(const QList<TJarEntryDigest> &entries);
