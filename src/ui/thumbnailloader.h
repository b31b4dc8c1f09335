#pragma once

#include <QHash>
#include <QImage>
#include <QMutex>
#include <QObject>
#include <QPixmap>
#include <QSet>
#include <QSize>
#include <QStringList>
#include <QThreadPool>

// Decodes page pictures at thumbnail size on worker threads, the pictures the view shows
// first. Every picture is decoded once; results stay until clear().
class TThumbnailLoader : public QObject {
    Q_OBJECT
public:
    enum class State { Missing, Pending, Ready, Unreadable };

    // threads 0: one per core.
    explicit TThumbnailLoader(QSize thumbnailSize, QObject *parent = nullptr, int threads = 0);
    ~TThumbnailLoader() override;

    // Queues a picture unless it is known or queued already.
    void request(const QString &file) { request(QStringList{file}); }
    void request(const QStringList &files);
    // Files shown in the view now: they are decoded before the others.
    void setVisibleFiles(const QStringList &files);
    State state(const QString &file) const;
    // The decoded thumbnail; a null pixmap unless state() is Ready.
    QPixmap thumbnail(const QString &file) const { return fPixmaps.value(file); }
    // Forgets every thumbnail and drops the queue; decodes under way are discarded.
    void clear();
    bool isIdle() const { return fQueued.isEmpty() && fWorkers == 0; }
    int pendingCount() const { return int(fQueued.size()); }

    // Reads file scaled to fit size, decoding at that size where the format allows it.
    // A null image when the file cannot be read.
    static QImage decodeThumbnail(const QString &file, QSize size);

signals:
    void thumbnailReady(const QString &file);
    void idle();

private:
    // The work the decoding threads share; they take the next file themselves, so a busy
    // window never leaves a core waiting for it.
    struct TWork {
        QMutex mutex;
        QStringList queue; // in request order
        QStringList visible;
        quint64 generation = 0; // bumped by clear(), so late results are dropped
    };

    void startWorkers();
    void decodeLoop();
    void finished(quint64 generation, const QString &file, const QImage &image);
    static bool takeNext(TWork &work, QString &file);

    QSize fSize;
    QThreadPool fPool;
    TWork fWork;
    QSet<QString> fQueued; // requested, no result yet (UI thread only)
    QHash<QString, QPixmap> fPixmaps;
    QSet<QString> fUnreadable;
    int fWorkers = 0;
    quint64 fGeneration = 0;
};
