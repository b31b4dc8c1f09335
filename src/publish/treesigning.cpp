/*
 * Gives a build folder a v1 (JAR) signature without packing it into an APK first. SignTreeV1
 * digests every file the APK will hold, builds the manifest from those digests, puts the manifest
 * alone into a small archive, has the signer sign that archive, and copies the resulting signature
 * files back into the tree's META-INF. The steps must run in this order: the manifest has to list
 * the final contents, and the signer's files exist only after signing.
 */
#include "publish/treesigning.h"

#include "app/apperror.h"
#include "app/folders.h"
#include "app/savefile.h"
#include "publish/apkpacker.h"
#include "publish/ziphandle.h"
#include "signing/jarmanifest.h"
#include "signing/jarsigner.h"

#include <QDir>
#include <QFile>
#include <QtConcurrent>

#include <memory>

namespace {

constexpr char ManifestEntry[] = "META-INF/MANIFEST.MF";
// The signature files of one signer are a few kilobytes plus the manifest's size.
constexpr zip_uint64_t SignatureFileLimit = 64 << 20;

QList<TJarEntryDigest> digestTree(const QString &root, const TOutsideEntries &outside)
{
    QStringList files;
    // Folders and existing signature entries are left out, so an earlier signature's files are
    // neither digested nor listed.
    for (const QString &name : ApkEntries(root, {}, outside))
        if (!name.endsWith(QLatin1Char('/')) && !IsSignatureEntry(name))
            files.append(name);
    // Digests run in parallel; an outside entry uses its known SHA-256 when it has one, otherwise
    // the file at its outside path is read.
    QList<TJarEntryDigest> digests = QtConcurrent::blockingMapped(files, [&](const QString &name) {
        const auto found = outside.constFind(name);
        if (found == outside.cend())
            return DigestEntry(name, root + name);
        return found->sha256.isEmpty() ? DigestEntry(name, found->path) : TJarEntryDigest{name, found->sha256};
    });
    // An empty digest marks an unreadable file; the check runs after all digests finish and names
    // the first such file, by its outside path when it has one.
    for (const TJarEntryDigest &digest : digests)
        if (digest.sha256.isEmpty())
            throw TAppError(QStringLiteral("The file \"%1\" could not be read for signing.")
                                .arg(outside.value(digest.name, {root + digest.name}).path));
    return digests;
}

void writeManifestArchive(const QByteArray &manifest, const QString &archive)
{
    int error = 0;
    // ZIP_TRUNCATE empties an archive already at this path.
    TZipHandle zip(zip_open(QFile::encodeName(archive).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error));
    zip_source_t *source =
        zip ? zip_source_buffer(zip.get(), manifest.constData(), zip_uint64_t(manifest.size()), 0) : nullptr;
    if (!source || zip_file_add(zip.get(), ManifestEntry, source, ZIP_FL_ENC_UTF_8) < 0) {
        // zip_file_add takes over the source only on success, so on failure it is freed here.
        if (source)
            zip_source_free(source);
        throw TAppError(QStringLiteral("The manifest archive \"%1\" could not be made.").arg(archive));
    }
    // zip_close frees the handle only when it succeeds, so release comes after the check; when it
    // fails the handle stays with TZipHandle.
    if (zip_close(zip.get()) < 0)
        throw TAppError(QStringLiteral("The manifest archive \"%1\" could not be written: %2")
                            .arg(archive, QString::fromLocal8Bit(zip_strerror(zip.get()))));
    (void)zip.release();
}

QByteArray readEntry(zip_t *zip, zip_uint64_t index, zip_uint64_t size)
{
    QByteArray bytes(qsizetype(size), Qt::Uninitialized);
    zip_file_t *file = zip_fopen_index(zip, index, 0);
    // A short or failed read yields an empty array; the caller sees this because its size then
    // differs from the stated one, while a zero-size entry still passes.
    const zip_int64_t read = file ? zip_fread(file, bytes.data(), size) : -1;
    if (file)
        zip_fclose(file);
    return read == zip_int64_t(size) ? bytes : QByteArray();
}

// Copies the signer's files (the manifest as it signed it, its signature file and block) from
// the signed archive into the tree.
void takeSignatureFiles(const QString &archive, const QString &root)
{
    int error = 0;
    TZipHandle zip(zip_open(QFile::encodeName(archive).constData(), ZIP_RDONLY, &error));
    const zip_int64_t count = zip ? zip_get_num_entries(zip.get(), 0) : -1;
    if (count < 0)
        throw TAppError(QStringLiteral("The signed manifest archive \"%1\" cannot be read.").arg(archive));
    // Made first so that each signature file written below has its folder.
    QDir().mkpath(root + QStringLiteral("META-INF"));
    int taken = 0;
    for (zip_uint64_t index = 0; index < zip_uint64_t(count); ++index) {
        zip_stat_t stat;
        // Entries without a name or a known size are skipped rather than failing the signing.
        if (zip_stat_index(zip.get(), index, 0, &stat) < 0 || !(stat.valid & ZIP_STAT_SIZE) || !stat.name)
            continue;
        const QString name = QString::fromUtf8(stat.name);
        if (!IsSignatureEntry(name) || stat.size > SignatureFileLimit)
            continue;
        const QByteArray bytes = readEntry(zip.get(), index, stat.size);
        // Each file is committed on its own; a later failure leaves the earlier ones written in
        // the tree.
        TSaveFile target(root + name);
        if (bytes.size() != qsizetype(stat.size) || !target.open(QIODevice::WriteOnly)
            || target.write(bytes) != bytes.size() || !CommitSaveFile(target))
            throw TAppError(QStringLiteral("The signature file \"%1\" could not be written.").arg(root + name));
        ++taken;
    }
    // The manifest, a signature file and its block, at the least.
    if (taken < 3)
        throw TAppError(QStringLiteral("The signer left no signature in \"%1\".").arg(archive));
}

} // namespace

void SignTreeV1(TJarSigner &signer, const QString &buildFolder, const QString &workFolder,
                const TOutsideEntries &outside, const std::atomic_bool *cancelled)
{
    const QString root = AddTrailingBackslash(buildFolder);
    const QByteArray manifest = JarManifest(digestTree(root, outside));
    // An empty manifest is JarManifest's failure, reported here as an entry name a signature
    // cannot list.
    if (manifest.isEmpty())
        throw TAppError(QStringLiteral("An entry of \"%1\" has a name a signature cannot list.").arg(buildFolder));
    const QString archive = AddTrailingBackslash(workFolder) + QStringLiteral("manifest.zip");
    writeManifestArchive(manifest, archive);
    // The signer writes its files into archive itself, which takeSignatureFiles then reads back.
    signer.signStartedInPlace(archive, cancelled);
    takeSignatureFiles(archive, root);
}
