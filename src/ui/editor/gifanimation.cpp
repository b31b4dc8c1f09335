/*
 * Decodes a GIF frame by frame at the drawn size, converted to premultiplied ARGB. Decoded frames
 * are kept while their total bytes stay within a 24 MiB budget. step advances a wrapping index and
 * takes the kept frame when there is one. Otherwise it reads the next frame from the reader, which
 * readNext recreates at the start of each pass.
 */
#include "ui/editor/gifanimation.h"

namespace {
constexpr qsizetype KeptBytesLimit = 24 * 1024 * 1024;
}

TGifAnimation::TGifAnimation(const QString &file, QSize drawn) : fFile(file), fDrawn(drawn.expandedTo(QSize(1, 1)))
{
    fReader = std::make_unique<QImageReader>(file);
    fFrameCount = fReader->canRead() ? qMax(1, fReader->imageCount()) : 0;
    if (fFrameCount > 0)
        fCurrent = readNext();
}

QImage TGifAnimation::readNext()
{
    if (!fReader || !fReader->canRead()) {
        fReader = std::make_unique<QImageReader>(fFile); // start the next pass
        fIndex = 0;
    }
    QImage image = fReader->read();
    if (image.isNull())
        return {};
    if (image.size() != fDrawn)
        image = image.scaled(fDrawn, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    if (fKeeping) {
        fKeptBytes += image.sizeInBytes();
        // Once the budget is passed, every kept frame is dropped and keeping stops for good, so
        // each later pass reads the file again.
        if (fKeptBytes > KeptBytesLimit) {
            fKeeping = false;
            fFrames.clear();
        } else {
            fFrames.append(image);
        }
    }
    return image;
}

void TGifAnimation::step()
{
    if (fFrameCount <= 1)
        return;
    fIndex = (fIndex + 1) % fFrameCount;
    if (fKeeping && fIndex < fFrames.size()) {
        fCurrent = fFrames.at(fIndex);
        return;
    }
    if (fIndex == 0)
        fReader.reset();
    QImage next = readNext();
    if (!next.isNull())
        fCurrent = next;
}
