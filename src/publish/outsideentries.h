#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>

#include <ctime>

// What tells one state of a file from another without reading it: a file rewritten, replaced
// or touched gets another stamp.
struct TFileStamp {
    qint64 size = -1;
    qint64 device = 0;
    qint64 inode = 0;
    qint64 modified = 0; // nanoseconds
    qint64 changed = 0;  // nanoseconds, the inode's change
    bool operator==(const TFileStamp &) const = default;
};

// The stamp of the file at path; size -1 when it cannot be read.
[[nodiscard]] TFileStamp FileStampOf(const QString &path);

// An archive entry packed straight from a file outside the build tree (a page picture of the
// magazine) instead of from a copy. The digest was taken from the file while it had the stamp.
struct TOutsideEntry {
    QString path;
    TFileStamp stamp;
    QByteArray sha256;
    std::time_t modified = 0; // the entry's time in the archive: when a copy would have been made
};

// Entry name in the archive ("assets/image3.jpg") -> the file it is packed from.
using TOutsideEntries = QMap<QString, TOutsideEntry>;

// The same entries with folder ("assets/") put before each name.
[[nodiscard]] TOutsideEntries EntriesInFolder(const QString &folder, const TOutsideEntries &entries);

// Throws TAppError naming the first file whose stamp is no longer the one its digest was taken
// with: the archive would hold bytes its signature does not cover.
void RequireUnchanged(const TOutsideEntries &entries);
