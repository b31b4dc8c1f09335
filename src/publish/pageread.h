#pragma once

#include "publish/outsideentries.h"

#include <QByteArray>
#include <QString>

// What one reading of a page picture gave: its stamp as read, its digest and its thumbnail.
struct TPageRead {
    TFileStamp stamp;
    QByteArray sha256; // empty unless asked for and read
    bool thumbnail = false;
    int error = 0; // the system error number when the file could not be read
};

// Reads the page picture at source once, for everything the build takes from it: the SHA-256
// digest of its bytes when digest is set (for packing the file itself, not a copy), and its
// thumbnail at thumbnailTarget when that is not empty.
[[nodiscard]] TPageRead ReadPage(const QString &source, bool digest, const QString &thumbnailTarget);
