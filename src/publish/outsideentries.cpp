/*
 * Records and checks file stamps taken from stat(): size, device, inode, and modification and
 * change times in nanoseconds. RequireUnchanged compares each entry's recorded stamp with a fresh
 * one and throws on the first difference, while EntriesInFolder prefixes the archive names.
 */
#include "publish/outsideentries.h"

#include "app/apperror.h"

#include <QFile>

#include <sys/stat.h>

namespace {
qint64 nanoseconds(const timespec &time)
{
    // For example, 2 s and 5 ns give 2000000005.
    return qint64(time.tv_sec) * 1000000000 + time.tv_nsec;
}
} // namespace

TFileStamp FileStampOf(const QString &path)
{
    struct stat status {};
    // A missing path or a file that is not regular gives the default stamp with size -1.
    if (::stat(QFile::encodeName(path).constData(), &status) != 0 || !S_ISREG(status.st_mode))
        return {};
    return {qint64(status.st_size), qint64(status.st_dev), qint64(status.st_ino), nanoseconds(status.st_mtim),
            nanoseconds(status.st_ctim)};
}

TOutsideEntries EntriesInFolder(const QString &folder, const TOutsideEntries &entries)
{
    TOutsideEntries placed;
    for (auto it = entries.cbegin(); it != entries.cend(); ++it)
        placed.insert(folder + it.key(), it.value());
    return placed;
}

void RequireUnchanged(const TOutsideEntries &entries)
{
    for (const TOutsideEntry &entry : entries) {
        // A file deleted since its stamp was taken now gets size -1 and so fails too.
        if (FileStampOf(entry.path) != entry.stamp)
            throw TAppError(
                QStringLiteral("The file \"%1\" changed while the app was being built. Build the app again.")
                    .arg(entry.path));
    }
}
