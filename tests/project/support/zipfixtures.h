/*
 * Builds ZIP archives with libzip for the package tests. It also reads back an archive's entry
 * names and contents, and can rewrite the sizes the headers claim.
 */
#pragma once

// Archives made on purpose, good and hostile, written with libzip.

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QPair>
#include <QString>
#include <QTest>

#include <zip.h>

#include <sys/stat.h>

namespace fixtures {

// One archive entry: its name inside the archive, its bytes, and whether it is marked as a Unix
// symbolic link.
struct TZipItem {
    QByteArray name;
    QByteArray data;
    bool symlink = false;
};

inline void writeZip(const QString &path, const QList<TZipItem> &items)
{
    int error = 0;
    // ZIP_TRUNCATE replaces any archive already at path. QVERIFY returns from this void helper
    // when a check fails, and the test is marked failed.
    zip_t *archive = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    QVERIFY(archive);
    for (const TZipItem &item : items) {
        // libzip reads these buffers only when zip_close runs, and the final 0 means it does not
        // free them. items must therefore stay alive until the close, which the const reference
        // ensures.
        zip_source_t *source = zip_source_buffer(archive, item.data.constData(), zip_uint64_t(item.data.size()), 0);
        const zip_int64_t index = zip_file_add(archive, item.name.constData(), source, ZIP_FL_ENC_UTF_8);
        QVERIFY(index >= 0);
        // A Unix link is recognised by its file mode. The mode goes in the upper 16 bits of the
        // external attributes, with S_IFLNK as the file type.
        if (item.symlink)
            zip_file_set_external_attributes(archive, zip_uint64_t(index), 0, ZIP_OPSYS_UNIX,
                                             zip_uint32_t(S_IFLNK | 0777) << 16);
    }
    QCOMPARE(zip_close(archive), 0);
}

inline QByteArray readAll(const QString &path)
{
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

// Rewrites the uncompressed size every header of the archive claims for its entries, as a
// hostile packer would; local and central headers agree, so the archive stays consistent.
inline void claimSize(const QString &path, quint32 claimed)
{
    QByteArray bytes = readAll(path);
    // Writes claimed as four little-endian bytes starting at at.
    auto put32 = [&](qsizetype at) {
        for (int i = 0; i < 4; ++i)
            bytes[at + i] = char((claimed >> (8 * i)) & 0xff);
    };
    // In the ZIP format, the uncompressed size sits 22 bytes into each local file header and 24
    // bytes into each central directory header, after their signatures.
    for (qsizetype at = bytes.indexOf("PK\x03\x04"); at >= 0; at = bytes.indexOf("PK\x03\x04", at + 4))
        put32(at + 22);
    for (qsizetype at = bytes.indexOf("PK\x01\x02"); at >= 0; at = bytes.indexOf("PK\x01\x02", at + 4))
        put32(at + 24);
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(bytes);
}

// The names of an archive's entries in order.
inline QStringList zipNames(const QString &path)
{
    QStringList names;
    int error = 0;
    // An archive that cannot be opened gives an empty list.
    zip_t *archive = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &error);
    if (!archive)
        return names;
    for (zip_int64_t i = 0; i < zip_get_num_entries(archive, 0); ++i)
        names << QString::fromUtf8(zip_get_name(archive, zip_uint64_t(i), 0));
    zip_discard(archive);
    return names;
}

inline QByteArray zipEntry(const QString &path, const QString &name)
{
    int error = 0;
    zip_t *archive = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &error);
    if (!archive)
        return {};
    QByteArray data;
    // A missing entry leaves data empty. Reading goes in 4096-byte chunks and stops when zip_fread
    // returns 0 at the end or a negative value on error.
    if (zip_file_t *file = zip_fopen(archive, name.toUtf8().constData(), 0)) {
        char buffer[4096];
        zip_int64_t got;
        while ((got = zip_fread(file, buffer, sizeof buffer)) > 0)
            data.append(buffer, got);
        zip_fclose(file);
    }
    zip_discard(archive);
    return data;
}

} // namespace fixtures
