/*
 * Reads a page picture's bytes at most once and takes both the digest and the thumbnail from them.
 * A thumbnail cache, keyed by path and file stamp, lets a thumbnail-only call skip the read
 * entirely. readWhole checks the bytes against the size in the stamp taken beforehand, so a file
 * that grew or shrank since then is reported as an error rather than digested.
 */
#include "publish/pageread.h"

#include "publish/thumbnail.h"
#include "publish/thumbnailcache.h"
#include "signing/jarmanifest.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>

namespace {
// The whole file, or an empty array with error set.
QByteArray readWhole(const QString &source, const TFileStamp &stamp, int &error)
{
    QFile file(source);
    // errno is cleared so that a value left by an earlier call is not reported; ENOENT and EIO
    // stand in when a failure sets none.
    errno = 0;
    if (stamp.size < 0 || !file.open(QIODevice::ReadOnly)) {
        error = errno != 0 ? errno : ENOENT;
        return {};
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError || bytes.size() != stamp.size) {
        error = errno != 0 ? errno : EIO;
        return {};
    }
    return bytes;
}
} // namespace

TPageRead ReadPage(const QString &source, bool digest, const QString &thumbnailTarget, TThumbnailWrite write,
                   const TThumbnailCache &cache)
{
    TPageRead result;
    // With nothing asked for, the file is not touched and the result keeps a default stamp.
    if (!digest && thumbnailTarget.isEmpty())
        return result;
    // Taken before the bytes are read: a change while reading then gives another stamp later.
    result.stamp = FileStampOf(source);
    QByteArray png = thumbnailTarget.isEmpty() ? QByteArray() : cache.find(source, result.stamp);
    QByteArray bytes;
    if (digest || png.isEmpty()) {
        bytes = readWhole(source, result.stamp, result.error);
        if (result.error != 0)
            return result;
    }
    if (digest)
        result.sha256 = Sha256Of(bytes);
    if (thumbnailTarget.isEmpty())
        return result;
    if (png.isEmpty()) {
        // The suffix is passed with its dot and case as they stand: "page.JPG" gives ".JPG".
        png = PageThumbnailPng(bytes, QLatin1Char('.') + QFileInfo(source).suffix());
        if (!png.isEmpty() && FileStampOf(source) == result.stamp)
            cache.store(source, result.stamp, png);
    }
    // thumbnail is true only when there were bytes to save and SaveThumbnail succeeded.
    result.thumbnail = !png.isEmpty() && SaveThumbnail(png, thumbnailTarget, write);
    return result;
}
