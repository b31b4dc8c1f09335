#include "publish/pageread.h"

#include "publish/thumbnail.h"
#include "signing/jarmanifest.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>

TPageRead ReadPage(const QString &source, bool digest, const QString &thumbnailTarget)
{
    TPageRead result;
    if (!digest && thumbnailTarget.isEmpty())
        return result;
    // Taken before the bytes are read: a change while reading then gives another stamp later.
    result.stamp = FileStampOf(source);
    QFile file(source);
    errno = 0;
    if (result.stamp.size < 0 || !file.open(QIODevice::ReadOnly)) {
        result.error = errno != 0 ? errno : ENOENT;
        return result;
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError || bytes.size() != result.stamp.size) {
        result.error = errno != 0 ? errno : EIO;
        return result;
    }
    if (digest)
        result.sha256 = Sha256Of(bytes);
    if (!thumbnailTarget.isEmpty())
        result.thumbnail = MakePageThumbnail(bytes, QLatin1Char('.') + QFileInfo(source).suffix(), thumbnailTarget);
    return result;
}
