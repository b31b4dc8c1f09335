/*
 * Runs a background job over a window without blocking the window's events. A nested QEventLoop
 * spins until the job emits finished, while a progress dialog follows the job and can cancel it.
 * After the loop, the job's outcome decides whether apply() runs. Exceptions thrown by apply() are
 * reported through the window's prompter, and the function then returns false.
 */
#include "ui/windowjob.h"

#include "app/apperror.h"
#include "app/backgroundjob.h"
#include "app/prompter.h"
#include "project/busyguard.h"
#include "project/magazine.h"

#include <QEventLoop>
#include <QProgressDialog>

bool RunWindowJob(const TJobWindow &where, TBackgroundJob &job, const QString &label,
                  const std::function<void()> &apply)
{
    // The guard keeps the magazine busy until this function returns, which covers apply() as well.
    const TBusyGuard busy(where.magazine);
    // A range of 0..0 shows a busy indicator until the first progress report sets a maximum.
    QProgressDialog progress(label, QObject::tr("Cancel"), 0, 0, where.window);
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(500);
    // Without auto-reset, the value reaching the maximum does not reset the dialog while the job
    // still runs; the reset happens below.
    progress.setAutoReset(false);
    QObject::connect(&progress, &QProgressDialog::canceled, &job, &TBackgroundJob::cancel);
    QObject::connect(
        &job, &TBackgroundJob::progress, &progress,
        [&progress](int done, int total) {
            progress.setMaximum(total);
            progress.setValue(done);
        },
        Qt::QueuedConnection);
    QEventLoop waiting;
    // Queued, so the loop still quits if finished is emitted before exec() starts: the quit waits
    // in the event queue.
    QObject::connect(&job, &TBackgroundJob::finished, &waiting, &QEventLoop::quit, Qt::QueuedConnection);
    job.start();
    waiting.exec();
    // cancel() called on the dialog itself sets the flag without the signal.
    if (progress.wasCanceled())
        job.cancel();
    progress.reset();
    // A cancelled job returns false with no message; any other outcome goes on to apply().
    if (job.outcome() == TBackgroundJob::Outcome::Cancelled)
        return false;
    try {
        apply();
        return true;
    } catch (const TAppError &error) {
        where.prompter.tell(error.text(), TPrompter::Kind::Error);
    } catch (const std::exception &error) {
        where.prompter.tell(QString::fromLocal8Bit(error.what()), TPrompter::Kind::Error);
    }
    return false;
}
