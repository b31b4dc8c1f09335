#include "signing/jarmanifest.h"

#include <QFile>

#include <openssl/evp.h>

#include <memory>

namespace {

constexpr int LineBytes = 72;
const QByteArray LineEnd = "\r\n";

// Writes "header" as manifest lines of at most 72 bytes with their line end; continuation
// lines start with a blank, and no UTF-8 sequence is cut in two.
void appendWrapped(QByteArray &out, const QByteArray &header)
{
    qsizetype start = 0;
    int room = LineBytes - int(LineEnd.size());
    while (header.size() - start > room) {
        qsizetype cut = start + room;
        while (cut > start + 1 && (uchar(header[cut]) & 0xC0) == 0x80)
            --cut;
        out += header.mid(start, cut - start) + LineEnd + ' ';
        start = cut;
        room = LineBytes - int(LineEnd.size()) - 1;
    }
    out += header.mid(start) + LineEnd;
}

using TDigestContext = std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)>;

// A context ready for SHA-256; null when the crypto library cannot give one.
TDigestContext newSha256()
{
    TDigestContext context(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
    if (context && !EVP_DigestInit_ex(context.get(), EVP_sha256(), nullptr))
        context.reset();
    return context;
}

QByteArray finish(const TDigestContext &context)
{
    QByteArray digest(EVP_MAX_MD_SIZE, Qt::Uninitialized);
    unsigned int size = 0;
    if (!EVP_DigestFinal_ex(context.get(), reinterpret_cast<unsigned char *>(digest.data()), &size))
        return {};
    digest.truncate(int(size));
    return digest;
}

} // namespace

bool IsSignatureEntry(const QString &name)
{
    if (!name.startsWith(QLatin1String("META-INF/"), Qt::CaseInsensitive) || name.indexOf(QLatin1Char('/'), 9) >= 0)
        return false;
    const QString file = name.mid(9).toUpper();
    return file == QLatin1String("MANIFEST.MF") || file.startsWith(QLatin1String("SIG-"))
           || file.endsWith(QLatin1String(".SF")) || file.endsWith(QLatin1String(".RSA"))
           || file.endsWith(QLatin1String(".DSA")) || file.endsWith(QLatin1String(".EC"));
}

// Pages make up most of an APK; the system's crypto library digests them several times faster
// than a portable implementation, using the processor's SHA instructions where it has them.
TJarEntryDigest DigestEntry(const QString &name, const QString &path)
{
    QFile file(path);
    const TDigestContext context = newSha256();
    if (!file.open(QIODevice::ReadOnly) || !context)
        return {name, {}};
    QByteArray chunk(1 << 20, Qt::Uninitialized);
    for (;;) {
        const qint64 read = file.read(chunk.data(), chunk.size());
        if (read < 0)
            return {name, {}};
        if (read == 0)
            break;
        if (!EVP_DigestUpdate(context.get(), chunk.constData(), size_t(read)))
            return {name, {}};
    }
    return {name, finish(context)};
}

QByteArray Sha256Of(const QByteArray &bytes)
{
    const TDigestContext context = newSha256();
    if (!context || !EVP_DigestUpdate(context.get(), bytes.constData(), size_t(bytes.size())))
        return {};
    return finish(context);
}

QByteArray JarManifest(const QList<TJarEntryDigest> &entries)
{
    QByteArray out = "Manifest-Version: 1.0\r\nCreated-By: Quirell\r\n\r\n";
    for (const TJarEntryDigest &entry : entries) {
        const QByteArray name = entry.name.toUtf8();
        if (name.contains('\r') || name.contains('\n') || name.contains('\0') || entry.sha256.isEmpty())
            return {};
        appendWrapped(out, "Name: " + name);
        appendWrapped(out, "SHA-256-Digest: " + entry.sha256.toBase64());
        out += LineEnd;
    }
    return out;
}
