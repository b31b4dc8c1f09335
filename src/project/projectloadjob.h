#pragma once

#include "project/projectreader.h"

#include <QFuture>
#include <QObject>

#include <atomic>
#include <optional>

// A project file read as a job: on a worker thread, from a snapshot taken on the caller's
// thread (the path and a copy of the present project settings), so the window stays responsive. The worker
// touches no live record; the caller applies the result with ApplyProjectData.
class TProjectLoadJob : public QObject {
    Q_OBJECT
public:
    static const QString CancelledText;

    TProjectLoadJob(const QString &path, const TProjectSettings &base, QObject *parent = nullptr);
    // Cancels a running read and waits for it.
    ~TProjectLoadJob() override;

    void start();
    // From any thread: the read stops at the next page and fails with CancelledText.
    void cancel() { fCancelled = true; }
    // After start(), waiting for the end: the file's contents, or the failure thrown as TAppError.
    TProjectData takeResult();

signals:
    // Emitted on the worker thread; a receiver on another thread hears it queued.
    void finished();

private:
    void run();

    const QString fPath;
    const TProjectSettings fSettings;
    std::atomic_bool fCancelled{false};
    QFuture<void> fRun;
    std::optional<TProjectData> fData;
    QString fFailure;
};
