/*
 * Both start() and runHere() go through run(), which calls work(), records success or the error
 * text, then sets fEnded and emits finished. outcome() derives the result from these flags
 * together with the cancel and commit flags.
 */
#include "app/backgroundjob.h"

#include "app/apperror.h"

#include <QtConcurrent>

TBackgroundJob::TBackgroundJob(const QString &cancelledText, QObject *parent)
    : QObject(parent), fCancelledText(cancelledText)
{
}

TBackgroundJob::~TBackgroundJob()
{
    // A subclass has stopped its work already; this only covers a job that never started.
    stop();
}

void TBackgroundJob::stop()
{
    cancel();
    wait();
}

void TBackgroundJob::start()
{
    // The future is kept so that wait() and stop() can block on it; after runHere() it stays
    // empty, so waiting returns at once.
    fRun = QtConcurrent::run([this] { run(); });
}

void TBackgroundJob::runHere()
{
    run();
}

void TBackgroundJob::wait()
{
    fRun.waitForFinished();
}

void TBackgroundJob::run()
{
    try {
        work();
        fWorked = true;
    } catch (const TAppError &e) {
        fFailure = e.text();
    } catch (const std::exception &e) {
        fFailure = QString::fromLocal8Bit(e.what());
    }
    // fEnded is set only after fWorked and fFailure, so a thread that sees it also sees the
    // result.
    fEnded = true;
    emit finished();
}

TBackgroundJob::Outcome TBackgroundJob::outcome() const
{
    if (!fEnded)
        return Outcome::Running;
    // A Cancel before markCommitted wins even when work() succeeded.
    if (fCancelRequested && !fCommitted)
        return Outcome::Cancelled;
    return fWorked ? Outcome::Done : Outcome::Failed;
}

QString TBackgroundJob::failureText() const
{
    switch (outcome()) {
    case Outcome::Failed:
        return fFailure;
    case Outcome::Cancelled:
        return fCancelledText;
    default:
        return {};
    }
}

void TBackgroundJob::requireDone()
{
    wait();
    if (outcome() != Outcome::Done)
        throw TAppError(failureText());
}

void TBackgroundJob::reportProgress(qint64 done, qint64 total)
{
    if (total <= 0)
        return;
    // For example, done 1,500,000,000 of total 3,000,000,000 bytes gives 500 per mille; total
    // exceeds INT_MAX, so the scale is 3,000,000 and the signal carries 500 of 1000.
    const int perMille = int(done * 1000 / total);
    if (perMille == fLastReported)
        return;
    fLastReported = perMille;
    // Scaled into int when the units are bytes of a large file.
    const qint64 scale = total > INT_MAX ? total / 1000 : 1;
    emit progress(int(done / scale), int(total / scale));
}

void TBackgroundJob::throwIfCancelled() const
{
    if (fCancelRequested)
        throw TAppError(fCancelledText);
}
