#include "ui/thumbnailloader.h"

#include <QImageReader>
#include <QRunnable>

TThumbnailLoader::TThumbnailLoader(QSize thumbnailSize, QObject *parent)
    : QObject(parent), fSize(thumbnailSize)
{
    fPool.setMaxThreadCount(qMax(1, QThread::idealThreadCount()));
}

TThumbnailLoader::~TThumbnailLoader()
{
    ++fGeneration;
    fPool.clear();
    fPool.waitForDone();
}

QImage TThumbnailLoader::decodeThumbnail(const QString &file, QSize size)
{
    QImageReader reader(file);
    reader.setAutoTransform(true);
    const QSize full = reader.size();
    if (full.isValid() && (full.width() > size.width() || full.height() > size.height()))
        reader.setScaledSize(full.scaled(size, Qt::KeepAspectRatio).expandedTo(QSize(1, 1)));
    QImage image = reader.read();
    if (image.isNull())
        return {};
    // Formats that cannot decode scaled (or report no size) come back full size.
    if (image.width() > size.width() || image.height() > size.height())
        image = image.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    return image;
}

void TThumbnailLoader::request(const QString &file)
{
    if (fQueued.contains(file) || fPixmaps.contains(file) || fUnreadable.contains(file))
        return;
    fQueued.insert(file);
    fQueue.append(file);
    startNext();
}

void TThumbnailLoader::setVisibleFiles(const QStringList &files)
{
    fVisible = files;
}

TThumbnailLoader::State TThumbnailLoader::state(const QString &file) const
{
    if (fPixmaps.contains(file))
        return State::Ready;
    if (fUnreadable.contains(file))
        return State::Unreadable;
    return fQueued.contains(file) ? State::Pending : State::Missing;
}

void TThumbnailLoader::clear()
{
    ++fGeneration;
    fPool.clear();
    fQueue.clear();
    fQueued.clear();
    fVisible.clear();
    fPixmaps.clear();
    fUnreadable.clear();
    // Tasks already running report with the old generation and are only counted down.
}

QString TThumbnailLoader::takeNext()
{
    for (const QString &file : std::as_const(fVisible)) {
        const qsizetype at = fQueue.indexOf(file);
        if (at >= 0)
            return fQueue.takeAt(at);
    }
    return fQueue.takeFirst();
}

void TThumbnailLoader::startNext()
{
    while (!fQueue.isEmpty() && fRunning < fPool.maxThreadCount()) {
        const QString file = takeNext();
        const quint64 generation = fGeneration;
        const QSize size = fSize;
        ++fRunning;
        fPool.start([this, generation, file, size] {
            const QImage image = decodeThumbnail(file, size);
            QMetaObject::invokeMethod(this, [this, generation, file, image] { finished(generation, file, image); },
                                      Qt::QueuedConnection);
        });
    }
}

void TThumbnailLoader::finished(quint64 generation, const QString &file, const QImage &image)
{
    --fRunning;
    if (generation == fGeneration) {
        fQueued.remove(file);
        if (image.isNull())
            fUnreadable.insert(file);
        else
            fPixmaps.insert(file, QPixmap::fromImage(image));
        emit thumbnailReady(file);
    }
    startNext();
    if (isIdle())
        emit idle();
}
