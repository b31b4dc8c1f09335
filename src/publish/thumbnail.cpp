#include "publish/thumbnail.h"

#include "app/savefile.h"
#include "publish/hermite.h"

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

QImage readForThumbnail(const QString &source)
{
    QImageReader reader(source);
    reader.setAutoTransform(true);
    decodeReduced(reader);
    QImage image = reader.read();
    if (image.isNull()) {
        QImageReader byContent(source);
        byContent.setDecideFormatFromContent(true);
        image = byContent.read();
    }
    return image;
}

} // namespace

bool MakePageThumbnail(const QString &source, const QString &target)
{
    if (!QFileInfo(source).isFile())
        return false;
    const QImage thumbnail = HermiteResample(readForThumbnail(source), ThumbnailWidth, ThumbnailHeight);
    if (thumbnail.isNull())
        return false;
    TSaveFile file(target);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // For PNG, quality 0 asks for compression level 9.
    return thumbnail.save(&file, "PNG", 0) && CommitSaveFile(file);
}
