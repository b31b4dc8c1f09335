/*
 * Decodes thumbnails on a thread pool and keeps the results on the object's own thread. request()
 * records files in fQueued and appends them, under the mutex, to the queue in fWork.
 * startWorkers() then adds pool tasks, each running decodeLoop(). A task takes files through
 * takeNext(), visible ones first, and posts each image back with a queued call to finished(). The
 * worker threads share only fWork and fSize; the sets, the pixmaps and fWorkers change only in
 * queued or direct calls on the object's thread. A generation number travels with each file, so
 * finished() can drop results decoded before a clear().
 */
#include "ui/thumbnailloader.h"

#include <QImageReader>

TThumbnailLoader::TThumbnailLoader(QSize thumbnailSize, QObject *parent, int threads)
    : QObject(parent), fSize(thumbnailSize)
{
    // Zero or a negative count uses idealThreadCount(), and qMax keeps at least one thread.
    fPool.setMaxThreadCount(qMax(1, threads > 0 ? threads : QThread::idealThreadCount()));
}

TThumbnailLoader::~TThumbnailLoader()
{
    {
        // With the queue emptied under the mutex, each running worker stops after its current
        // file. waitForDone() then blocks until all of them have returned.
        QMutexLocker lock(&fWork.mutex);
        fWork.queue.clear();
        ++fWork.generation;
    }
    fPool.waitForDone();
}

QImage TThumbnailLoader::decodeThumbnail(const QString &file, QSize size)
{
    QImageReader reader(file);
    reader.setAutoTransform(true);
    const QSize full = reader.size();
    // The reader is only asked to shrink. A 3000 x 2000 picture for a 150 x 180 size is decoded at
    // 150 x 100, and smaller pictures keep their size. expandedTo keeps a very thin picture at
    // least one pixel wide and high.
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

void TThumbnailLoader::request(const QStringList &files)
{
    QStringList added;
    for (const QString &file : files) {
        // A file that is already queued, decoded or found unreadable is skipped, so each file is
        // decoded at most once until clear().
        if (fQueued.contains(file) || fPixmaps.contains(file) || fUnreadable.contains(file))
            continue;
        fQueued.insert(file);
        added.append(file);
    }
    if (added.isEmpty())
        return;
    {
        QMutexLocker lock(&fWork.mutex);
        fWork.queue.append(added);
    }
    startWorkers();
}

void TThumbnailLoader::setVisibleFiles(const QStringList &files)
{
    QMutexLocker lock(&fWork.mutex);
    fWork.visible = files;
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
    {
        QMutexLocker lock(&fWork.mutex);
        fWork.queue.clear();
        fWork.visible.clear();
        // fGeneration takes the bumped number, so finished() rejects any result taken before this
        // call. The sets are then emptied, so the same files can be requested again.
        fGeneration = ++fWork.generation;
    }
    fQueued.clear();
    fPixmaps.clear();
    fUnreadable.clear();
}

bool TThumbnailLoader::takeNext(TWork &work, QString &file)
{
    if (work.queue.isEmpty())
        return false;
    // The first visible file that is still queued wins, in the order of the visible list. With
    // none queued, the oldest request goes next.
    for (const QString &visible : std::as_const(work.visible)) {
        const qsizetype at = work.queue.indexOf(visible);
        if (at >= 0) {
            file = work.queue.takeAt(at);
            return true;
        }
    }
    file = work.queue.takeFirst();
    return true;
}

void TThumbnailLoader::startWorkers()
{
    while (fWorkers < fPool.maxThreadCount()) {
        {
            QMutexLocker lock(&fWork.mutex);
            // A worker is added only while the queue holds more files than there are workers. With
            // 2 workers and 2 queued files none is added; with 3 files, one is.
            if (fWork.queue.size() <= fWorkers)
                return; // the running workers will take what is queued
        }
        ++fWorkers;
        // fWorkers is raised here, before the task starts, and lowered by the posted call at the
        // end of decodeLoop().
        fPool.start([this] { decodeLoop(); });
    }
}

void TThumbnailLoader::decodeLoop()
{
    for (;;) {
        QString file;
        quint64 generation = 0;
        {
            QMutexLocker lock(&fWork.mutex);
            if (!takeNext(fWork, file))
                break;
            // The generation is read under the same lock as the file, so a clear() in between
            // cannot pair an old file with the new number.
            generation = fWork.generation;
        }
        // Decoding runs outside the lock, so the workers decode in parallel.
        const QImage image = decodeThumbnail(file, fSize);
        // The image is handed back as a QImage because QPixmap may only be made on the GUI thread;
        // finished() converts it there.
        QMetaObject::invokeMethod(
            this, [this, generation, file, image] { finished(generation, file, image); }, Qt::QueuedConnection);
    }
    QMetaObject::invokeMethod(
        this,
        [this] {
            --fWorkers;
            startWorkers(); // a request may have come in while this worker was leaving
            if (isIdle())
                emit idle();
        },
        Qt::QueuedConnection);
}

void TThumbnailLoader::finished(quint64 generation, const QString &file, const QImage &image)
{
    // Results from before clear() are dropped without touching the sets or emitting any signal.
    if (generation != fGeneration)
        return;
    fQueued.remove(file);
    // A null image marks the file unreadable. thumbnailReady is emitted in both cases, so either
    // the picture or the crossed placeholder can be repainted.
    if (image.isNull())
        fUnreadable.insert(file);
    else
        fPixmaps.insert(file, QPixmap::fromImage(image));
    emit thumbnailReady(file);
    if (isIdle())
        emit idle();
}
