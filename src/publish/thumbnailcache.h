#pragma once

#include "publish/outsideentries.h"

#include <QByteArray>
#include <QString>

// Thumbnails kept between builds, so that a page picture that has not changed is not decoded
// again: decoding the pictures is most of a build's processor time. An entry is found by the
// picture's path, its stamp (size, file identity, modification and change times) and the
// version of the thumbnail code, so any change to the file misses. Entries are stored only when
// the picture kept its stamp while it was read. prune() removes entries unused for 30 days and
// the least recently used beyond 4000.
class TThumbnailCache {
public:
    // An empty folder gives no cache: nothing is found, nothing stored.
    explicit TThumbnailCache(QString folder = {});
    // "Quirell/thumbnails" in the user's cache folder, both made owner-only when missing; empty
    // when either cannot be made or trusted (another owner, writable by others, a link).
    [[nodiscard]] static QString UserFolder();

    // The PNG made before from source with stamp; empty when there is none or it does not read
    // as a thumbnail.
    [[nodiscard]] QByteArray find(const QString &source, const TFileStamp &stamp) const;
    void store(const QString &source, const TFileStamp &stamp, const QByteArray &png) const;
    void prune() const;

private:
    QString entryPath(const QString &source, const TFileStamp &stamp) const;

    QString fFolder;
};
