/*
 * Opens an archive read-only with libzip and records each entry's compression method and full
 * uncompressed content, keyed by name. ok stays false when the archive cannot be opened. It turns
 * false when any entry's stat or read fails, but the remaining entries are still read; a failed
 * read leaves that entry's content zero-filled at its stated size.
 */
#include "zipreader.h"

#include <QFile>

#include <zip.h>

TZipEntries ReadZip(const QString &path)
{
    TZipEntries entries;
    int error = 0;
    zip_t *zip = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &error);
    if (!zip)
        return entries;
    const zip_int64_t count = zip_get_num_entries(zip, 0);
    entries.ok = true;
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t stat;
        if (zip_stat_index(zip, zip_uint64_t(i), 0, &stat) != 0) {
            entries.ok = false;
            continue;
        }
        const QString name = QString::fromUtf8(stat.name);
        entries.methods.insert(name, stat.comp_method);
        QByteArray content(qsizetype(stat.size), '\0');
        zip_file_t *file = zip_fopen_index(zip, zip_uint64_t(i), 0);
        if (!file || zip_fread(file, content.data(), stat.size) != zip_int64_t(stat.size))
            entries.ok = false;
        if (file)
            zip_fclose(file);
        entries.contents.insert(name, content);
    }
    zip_close(zip);
    return entries;
}
