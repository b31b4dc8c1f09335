#include "build/thumbnail.h"

#include "build/hermite.h"

#include <QFileInfo>
#include <QImageReader>
#include <QSaveFile>

namespace {

// Large pictures are decoded at a reduced size first (JPEG decodes at a fraction of the cost),
// still well above the thumbnail so that the Hermite filter decides the result.
constexpr int DecodeFactor = 8;

QImage readForThumbnail(const QString &source)
{
    QImageReader reader(source);
    reader.setAutoTransform(true);
    const QSize size = reader.size();
    const QSize decode(ThumbnailWidth * DecodeFactor, ThumbnailHeight * DecodeFactor);
    if (size.isValid() && size.width() > decode.width() && size.height() > decode.height())
        reader.setScaledSize(size.scaled(decode, Qt::KeepAspectRatioByExpanding));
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
    QSaveFile file(target);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // For PNG, quality 0 asks for compression level 9.
    return thumbnail.save(&file, "PNG", 0) && file.commit();
}
