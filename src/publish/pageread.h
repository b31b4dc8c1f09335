#pragma once

#include "publish/outsideentries.h"
#include "publish/thumbnail.h"

#include <QByteArray>
#include <QString>

class TThumbnailCache;

// What one reading of a page picture gave: its stamp as read, its digest and its thumbnail.
struct TPageRead {
    TFileStamp stamp;
    QByteArray sha256; // empty unless asked for and read
    bool thumbnail = false;
    int error = 0; // the system error number when the file could not be read
};

// Reads the page picture at source once, for everything the build takes from it: the SHA-256
// digest of its bytes when digest is set (for packing the file itself, not a copy), and its
// thumbnail at thumbnailTarget when that is not empty. A thumbnail the cache holds for the
// file as it is now is taken from there (the file is then read only for its digest); one made
// here is stored in the cache when the file kept its stamp while it was read.
[[nodiscard]] TPageRead ReadPage(const QString &source, bool digest, const QString &thumbnailTarget,
                                 TThumbnailWrite write, const TThumbnailCache &cache);
