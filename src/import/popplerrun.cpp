/*
 * Renders the pages of a PDF to JPEG files with Poppler on several threads at once. RunPoppler
 * starts the threads, each running TRun::renderPages with its own document. It then polls on the
 * calling thread, forwarding cancel and reporting progress until every thread has called
 * threadEnded. Threads claim page numbers from a shared counter and reserve memory before
 * rendering. The first failure goes into shared state, which also stops the other threads.
 */
#include "import/popplerrun.h"

#include "app/savefile.h"
#include "import/pdfcache.h"
#include "import/popplerdocument.h"

#include <poppler-qt6.h>

#include <QElapsedTimer>
#include <QImageWriter>
#include <QThread>

#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace {
constexpr int PollMs = 40;
constexpr int JpegQuality = 80;
// The page bitmap Poppler draws into and the picture it hands back exist together.
constexpr qint64 PictureCopies = 2;

// Four bytes per pixel, times two. An A4 page of 595 x 842 points at 96 dpi is 794 x 1123 pixels,
// or 3,566,648 bytes, so 7,133,296 are reserved.
qint64 pictureBytes(const QSizeF &pagePoints, int dpi)
{
    const double width = std::ceil(pagePoints.width() * dpi / 72.0);
    const double height = std::ceil(pagePoints.height() * dpi / 72.0);
    return static_cast<qint64>(width * height * 4.0) * PictureCopies;
}

bool writeJpeg(QImage &image, const QString &file, int dpi)
{
    const int dotsPerMeter = qRound(dpi / 0.0254);
    image.setDotsPerMeterX(dotsPerMeter);
    image.setDotsPerMeterY(dotsPerMeter);
    TSaveFile out(file);
    if (!out.open(QIODevice::WriteOnly))
        return false;
    QImageWriter writer(&out, "jpeg");
    writer.setQuality(JpegQuality);
    return writer.write(image) && CommitSaveFile(out);
}

// State shared by the render threads and the thread that waits for them.
class TRun {
public:
    TRun(const TPopplerJob &job, const TPdfCache &cache) : fJob(job), fCache(cache) {}

    void renderPages(); // one render thread
    void stop()
    {
        // fStop is set under the mutex so a thread waiting in reserve cannot miss the wakeup.
        const std::lock_guard lock(fMutex);
        fStop = true;
        fChanged.notify_all();
    }
    bool stopped() const { return fStop.load(); }
    int pagesDone() const { return fDone.load(); }
    // Waits until another page is written, every thread has ended, or PollMs passed.
    void waitForChange(int threads, int pagesSeen)
    {
        std::unique_lock lock(fMutex);
        fChanged.wait_for(lock, std::chrono::milliseconds(PollMs),
                          [&] { return fEnded >= threads || fDone.load() != pagesSeen; });
    }
    void threadEnded()
    {
        const std::lock_guard lock(fMutex);
        ++fEnded;
        fChanged.notify_all();
    }
    int threadsEnded()
    {
        const std::lock_guard lock(fMutex);
        return fEnded;
    }
    TPopplerRunResult failure()
    {
        const std::lock_guard lock(fMutex);
        return fFailure;
    }

private:
    struct TAbortCheck {
        const std::atomic_bool *stop;
        QElapsedTimer clock;
        int limitMs;
        bool timedOut = false;
    };

    // Poppler calls this while it draws, with the payload pointing at the rendering thread's own
    // check. timedOut stays set once set, so renderPages can tell a timeout from a stop.
    static bool shouldAbort(const QVariant &payload)
    {
        auto *check = static_cast<TAbortCheck *>(payload.value<void *>());
        if (check->limitMs > 0 && check->clock.elapsed() > check->limitMs)
            check->timedOut = true;
        return check->timedOut || check->stop->load();
    }

    void fail(TPopplerOutcome outcome, int page, const QString &detail = QString())
    {
        const std::lock_guard lock(fMutex);
        // A later failure from another thread must not replace the first cause.
        if (fFailure.outcome == TPopplerOutcome::Finished)
            fFailure = {outcome, page, detail};
        fStop = true;
        fChanged.notify_all();
    }
    // Room for a picture of bytes among those being made; false when it can never fit or the run stops.
    bool reserve(qint64 bytes, int page)
    {
        const qint64 limit = fJob.limits.memoryLimitBytes;
        if (limit <= 0)
            return true;
        // A picture larger than the whole limit would wait forever, so it fails at once. A 16 MiB
        // limit lets two of the A4 pages above render together and makes a third wait.
        if (bytes > limit) {
            fail(TPopplerOutcome::MemoryLimit, page);
            return false;
        }
        std::unique_lock lock(fMutex);
        fChanged.wait(lock, [&] { return fStop.load() || fReserved + bytes <= limit; });
        // Woken by a stop while waiting: nothing is reserved and the thread ends.
        if (fStop.load())
            return false;
        fReserved += bytes;
        return true;
    }
    void release(qint64 bytes)
    {
        if (fJob.limits.memoryLimitBytes <= 0)
            return;
        const std::lock_guard lock(fMutex);
        fReserved -= bytes;
        fChanged.notify_all();
    }
    void pageWritten()
    {
        const std::lock_guard lock(fMutex);
        ++fDone;
        fChanged.notify_all();
    }

    const TPopplerJob &fJob;
    const TPdfCache &fCache;
    // The next page to claim, from 1. fetch_add hands each page to exactly one thread, so pages
    // finish out of order.
    std::atomic_int fNextPage{1};
    std::atomic_int fDone{0};
    std::atomic_bool fStop{false};
    std::mutex fMutex;
    std::condition_variable fChanged;
    qint64 fReserved = 0;
    int fEnded = 0;
    TPopplerRunResult fFailure{TPopplerOutcome::Finished, 0, QString()};
};

void TRun::renderPages()
{
    const std::unique_ptr<Poppler::Document> document = OpenPdfDocument(fJob.pdfFile, fJob.password);
    if (!document) {
        // The thread has not claimed a page yet, so the failure names the next one, kept within
        // pageCount in case others already claimed past the end.
        fail(TPopplerOutcome::Failed, std::min(fNextPage.load(), fJob.pageCount));
        return;
    }
    // Smooth edges of text and line art, as the Ghostscript command asks for with its alpha bits.
    document->setRenderHint(Poppler::Document::Antialiasing);
    document->setRenderHint(Poppler::Document::TextAntialiasing);
    while (!fStop.load()) {
        const int page = fNextPage.fetch_add(1);
        if (page > fJob.pageCount)
            return;
        const std::unique_ptr<Poppler::Page> pdfPage = document->page(page - 1);
        if (!pdfPage) {
            fail(TPopplerOutcome::Failed, page);
            return;
        }
        const qint64 bytes = pictureBytes(pdfPage->pageSizeF(), fJob.dpi);
        if (!reserve(bytes, page))
            return;
        TAbortCheck check{&fStop, QElapsedTimer(), fJob.limits.pageTimeLimitMs};
        check.clock.start();
        // Width and height of -1 render the whole page. The abort callback lets the time limit or
        // a stop cut a long page off.
        QImage picture = pdfPage->renderToImage(fJob.dpi, fJob.dpi, -1, -1, -1, -1, Poppler::Page::Rotate0, nullptr,
                                                nullptr, &TRun::shouldAbort, QVariant::fromValue<void *>(&check));
        const bool written = !check.timedOut && !fStop.load() && !picture.isNull()
                             && writeJpeg(picture, fCache.pageFile(page), fJob.dpi);
        // The picture is dropped before release, so the memory really is free when a waiting
        // thread takes the reservation.
        picture = QImage();
        release(bytes);
        if (check.timedOut) {
            fail(TPopplerOutcome::TimeLimit, page);
            return;
        }
        // Stopped by cancel or by another thread's failure: the page is not counted and adds no
        // failure of its own.
        if (fStop.load())
            return;
        if (!written) {
            fail(TPopplerOutcome::Failed, page, fCache.pageFile(page));
            return;
        }
        pageWritten();
    }
}
} // namespace

TPopplerRunResult RunPoppler(const TPopplerJob &job, const TPdfCache &cache, const std::atomic_bool &cancel,
                             const std::function<void(int)> &progress)
{
    TRun run(job, cache);
    // An unset count takes the core count. There is always at least one thread and never more
    // threads than pages, so 8 cores and 3 pages give 3 threads.
    const int threads =
        std::clamp(job.threads > 0 ? job.threads : QThread::idealThreadCount(), 1, std::max(1, job.pageCount));
    std::vector<std::thread> renderers;
    renderers.reserve(threads);
    for (int i = 0; i < threads; ++i) {
        renderers.emplace_back([&run] {
            run.renderPages();
            run.threadEnded();
        });
    }
    int reported = -1;
    bool cancelled = false;
    while (run.threadsEnded() < threads) {
        // The caller's flag is turned into a stop only once, and threads waiting for memory are
        // woken by it.
        if (cancel.load() && !cancelled) {
            cancelled = true;
            run.stop();
        }
        const int done = run.pagesDone();
        if (done != reported && progress) {
            reported = done;
            progress(done);
        }
        run.waitForChange(threads, done);
    }
    for (std::thread &renderer : renderers)
        renderer.join();
    // The last pages may be written after the final poll, so their count is reported once more
    // after the join.
    if (progress && run.pagesDone() != reported)
        progress(run.pagesDone());

    TPopplerRunResult result = run.failure();
    // A failure outranks a cancel. A cancel seen at any time, even after every page was written,
    // reports Cancelled.
    if (result.outcome == TPopplerOutcome::Finished && (cancelled || cancel.load()))
        result.outcome = TPopplerOutcome::Cancelled;
    return result;
}
