#pragma once

#include <QImage>
#include <QImageReader>
#include <QList>
#include <QSize>
#include <QString>

#include <memory>

// The frames of a GIF at the size it is drawn, stepped by the canvas's timer. Frames are read
// once and kept while they fit a small budget; a longer GIF is read again on every pass.
class TGifAnimation {
public:
    TGifAnimation(const QString &file, QSize drawn);

    bool isValid() const { return !fCurrent.isNull(); }
    int frameCount() const { return fFrameCount; }
    int frameIndex() const { return fIndex; }
    const QImage &frame() const { return fCurrent; }
    // Moves to the next frame, wrapping to the first.
    void step();

private:
    QImage readNext();

    QString fFile;
    QSize fDrawn;
    std::unique_ptr<QImageReader> fReader;
    QList<QImage> fFrames; // every frame, once a whole pass was kept
    bool fKeeping = true;
    qsizetype fKeptBytes = 0;
    int fFrameCount = 0;
    int fIndex = 0;
    QImage fCurrent;
};
