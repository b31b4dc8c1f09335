#include "publish/thumbnail.h"

#include "app/savefile.h"
#include "publish/hermite.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>

namespace {

// JPEG decodes at 1/2, 1/4 or 1/8 of its size for a fraction of the cost. Take the smallest
// such size still twice the thumbnail, so that the Hermite filter, not the decoder, makes the
// result. The size is rounded down: the reader picks the decoder's scale by rounding the
// ratio up, so a size rounded up (917 / 8 -> 115) would make it decode at the next larger
// scale and shrink again.
void decodeReduced(QImageReader &reader)
{
    if (reader.format() != "jpeg")
        return;
    const QSize size = reader.size();
    if (!size.isValid())
        return;
    for (int denominator : {8, 4, 2}) {
        const QSize reduced(size.width() / denominator, size.height() / denominator);
        if (reduced.width() >= 2 * ThumbnailWidth && reduced.height() >= 2 * ThumbnailHeight) {
            reader.setScaledSize(reduced);
            return;
        }
    }
}

// The decoder reads a picture held in memory in one piece, which lets it take its quickest
// path through the compressed data; from a file it gets a few kilobytes at a time.
QImage readForThumbnail(QByteArray picture, const QString &suffix)
{
    QBuffer buffer(&picture);
    if (!buffer.open(QIODevice::ReadOnly))
        return {};
    QImageReader reader(&buffer);
    reader.setAutoTransform(true);
    decodeReduced(reader);
    QImage image = reader.read();
    if (image.isNull() && buffer.seek(0)) {
        QImageReader byName(&buffer, suffix.mid(1).toLatin1());
        image = byName.read();
    }
    return image;
}

} // namespace

bool MakePageThumbnail(const QString &source, const QString &target)
{
    QFile file(source);
    if (!QFileInfo(source).isFile() || !file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray png = PageThumbnailPng(file.readAll(), QLatin1Char('.') + QFileInfo(source).suffix());
    return !png.isEmpty() && SaveThumbnail(png, target);
}

QByteArray PageThumbnailPng(const QByteArray &picture, const QString &suffix)
{
    const QImage thumbnail = HermiteResample(readForThumbnail(picture, suffix), ThumbnailWidth, ThumbnailHeight);
    if (thumbnail.isNull())
        return {};
    QByteArray png;
    QBuffer buffer(&png);
    // For PNG, quality 0 asks for compression level 9.
    if (!buffer.open(QIODevice::WriteOnly) || !thumbnail.save(&buffer, "PNG", 0))
        return {};
    return png;
}

bool SaveThumbnail(const QByteArray &png, const QString &target, TThumbnailWrite write)
{
    if (write == TThumbnailWrite::Quick) {
        QFile file(target);
        return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(png) == png.size()
               && file.flush();
    }
    TSaveFile file(target);
    return file.open(QIODevice::WriteOnly) && file.write(png) == png.size() && CommitSaveFile(file);
}
