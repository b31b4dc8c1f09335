#pragma once

#include <QFuture>
#include <QObject>
#include <QString>

#include <atomic>

// The shape every long job shares. A job is made on the caller's thread from a copy of what it
// needs (never a reference to a live record), work() runs on a worker (start()) or, for the
// command line, on the caller's thread (runHere()), and the caller applies the result on its
// own thread afterwards. progress and finished are emitted from the thread that runs work();
// cancel() may come from any thread.
//
// Once work() has made its change final (markCommitted(): a file renamed into place, a folder
// swapped in), a late Cancel no longer counts: the job ends as done, so that the caller
// applies what is already on disk. Before that, a Cancel makes the job cancelled, even one that
// comes after work() returned: its result is then never taken.
//
// A subclass calls stop() in its destructor, so that work() never outlives the members it uses.
class TBackgroundJob : public QObject {
    Q_OBJECT
public:
    enum class Outcome { Running, Done, Cancelled, Failed };

    explicit TBackgroundJob(const QString &cancelledText, QObject *parent = nullptr);
    ~TBackgroundJob() override;

    void start();
    void runHere();
    void cancel() { fCancelRequested = true; }
    bool isCancelRequested() const { return fCancelRequested; }
    // Waits for the end of a started job.
    void wait();

    Outcome outcome() const;
    // Failed: the error; Cancelled: the cancelled text given to the constructor.
    QString failureText() const;
    // Waits for the end, then throws TAppError with failureText() unless the job is done.
    void requireDone();

signals:
    // done of total units (pages, files, bytes: the job says which); total > 0.
    void progress(int done, int total);
    void finished();

protected:
    // The job itself; throws TAppError on failure.
    virtual void work() = 0;
    // Cancels and waits for a running work().
    void stop();

    void reportProgress(qint64 done, qint64 total);
    // Throws TAppError(cancelled text) once a Cancel came.
    void throwIfCancelled() const;
    // For outside code that polls a flag (the project reader, libzip's callbacks).
    const std::atomic_bool *cancelFlag() const { return &fCancelRequested; }
    const QString &cancelledText() const { return fCancelledText; }
    // From here on the job's change is final: a Cancel no longer counts.
    void markCommitted() { fCommitted = true; }

private:
    void run();

    const QString fCancelledText;
    std::atomic_bool fCancelRequested{false};
    std::atomic_bool fCommitted{false};
    std::atomic_bool fEnded{false};
    bool fWorked = false; // read only once fEnded is seen
    QString fFailure;
    QFuture<void> fRun;
    int fLastReported = -1; // per mille, so a job of many small steps does not flood the caller
};
