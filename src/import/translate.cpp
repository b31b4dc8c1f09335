/*
 * Turns a PDF into page pictures: it checks the file, settles a password, counts the pages, then
 * renders with Ghostscript or Poppler. TranslatePdf runs these steps in order and returns at the
 * first that fails, with a status and message. A cache folder that already holds every page for
 * this file, engine and resolution skips rendering. Both engines report through the same cancel
 * flag and progress callback, and the two describeStop overloads map their outcomes onto one
 * result.
 */
#include "import/translate.h"

#include "app/messages.h"
#include "import/ghostscript.h"
#include "import/pdfcache.h"
#include "import/pdflib.h"
#include "import/pdfprobe.h"
#include "import/popplerrun.h"

#include <QFileInfo>

#include <functional>

namespace {
bool cancelled(const TTranslateHooks &hooks)
{
    return hooks.cancel && hooks.cancel->load();
}

QString withDetails(const QString &text, const QString &details)
{
    return details.isEmpty() ? text : text + QLatin1Char('\n') + details;
}

// The password that opens the file: none, the one given beforehand, or one the person types.
std::optional<QString> settlePassword(const TTranslateParams &params, const TTranslateHooks &hooks)
{
    // A file that opens without a password needs none, even if one was given.
    if (PDF_CheckPassword(params.pdfFile, QString()))
        return QString();
    const bool given = params.password && !params.password->isEmpty();
    if (given && PDF_CheckPassword(params.pdfFile, *params.password))
        return params.password;
    // Windows break lines at "\n" only; after a wrong password the question says so.
    const QString question = Msg(PdfMessages::PasswordPrompt, QStringLiteral("\n") + params.pdfFile);
    // When a given password was just tried and failed, the very first prompt already starts with
    // the refusal.
    bool refused = given;
    // Asks again after each wrong answer until one opens the file, the person cancels the dialog,
    // or the cancel flag is set. Without an askPassword hook nothing is asked.
    while (hooks.askPassword && !cancelled(hooks)) {
        const QString prompt =
            refused ? Msg(PdfMessages::PasswordRefused, params.pdfFile) + QStringLiteral("\n\n") + question : question;
        const std::optional<QString> answer = hooks.askPassword(Msg(PdfMessages::PasswordCaption), prompt);
        if (!answer)
            return std::nullopt;
        if (PDF_CheckPassword(params.pdfFile, *answer))
            return answer;
        refused = true;
    }
    return std::nullopt;
}

// Rounds up to whole seconds: 1500 ms gives 2, 1 ms gives 1, 0 gives 0.
int limitSeconds(const TTranslateParams &params)
{
    return (params.limits.pageTimeLimitMs + 999) / 1000;
}

// Whole mebibytes, rounded down by the shift: 1.5 MiB gives 1.
int limitMegabytes(const TTranslateParams &params)
{
    return static_cast<int>(params.limits.memoryLimitBytes >> 20);
}

// Ghostscript's error output is appended for a missing program, a failure and the memory limit,
// but not for the time limit.
void describeStop(TTranslateResult &result, const TTranslateParams &params, const TGsRunResult &run)
{
    switch (run.outcome) {
    case TGsOutcome::Finished:
        result.status = TTranslateStatus::Done;
        break;
    case TGsOutcome::Cancelled:
        result.status = TTranslateStatus::Cancelled;
        break;
    case TGsOutcome::NotStarted:
        result.status = TTranslateStatus::NoGhostscript;
        result.message = withDetails(Msg(PdfMessages::NoGsProgram, params.gsRoot), run.errorOutput);
        break;
    case TGsOutcome::Failed:
        result.status = TTranslateStatus::Failed;
        result.message = withDetails(Msg(PdfMessages::GsFailed, params.pdfFile), run.errorOutput);
        break;
    case TGsOutcome::TimeLimit:
        result.status = TTranslateStatus::TimeLimit;
        result.message = Msg(PdfMessages::GsTimeLimit, params.pdfFile, limitSeconds(params));
        break;
    case TGsOutcome::MemoryLimit:
        result.status = TTranslateStatus::MemoryLimit;
        result.message =
            withDetails(Msg(PdfMessages::GsMemoryLimit, params.pdfFile, limitMegabytes(params)), run.errorOutput);
        break;
    }
}

// Poppler's messages name the page that stopped the run. Only a failure carries a detail, such as
// the page file that could not be written.
void describeStop(TTranslateResult &result, const TTranslateParams &params, const TPopplerRunResult &run)
{
    switch (run.outcome) {
    case TPopplerOutcome::Finished:
        result.status = TTranslateStatus::Done;
        break;
    case TPopplerOutcome::Cancelled:
        result.status = TTranslateStatus::Cancelled;
        break;
    case TPopplerOutcome::Failed:
        result.status = TTranslateStatus::Failed;
        result.message = withDetails(Msg(PdfMessages::PageFailed, params.pdfFile, run.page), run.detail);
        break;
    case TPopplerOutcome::TimeLimit:
        result.status = TTranslateStatus::TimeLimit;
        result.message = Msg(PdfMessages::PageTimeLimit, params.pdfFile, run.page, limitSeconds(params));
        break;
    case TPopplerOutcome::MemoryLimit:
        result.status = TTranslateStatus::MemoryLimit;
        result.message = Msg(PdfMessages::PageMemoryLimit, params.pdfFile, run.page, limitMegabytes(params));
        break;
    }
}

// What both engines report through: the caller's cancel flag and its page count.
const std::atomic_bool &cancelFlag(const TTranslateHooks &hooks)
{
    // A shared flag that is never set, so a reference can be handed on even when the caller has
    // none.
    static const std::atomic_bool never{false};
    return hooks.cancel ? *hooks.cancel : never;
}

std::function<void(int)> pagesDone(const TTranslateResult &result, const TTranslateHooks &hooks)
{
    // Captures result and hooks by reference. The total reported is result.pageCount, which is set
    // before rendering starts.
    return [&result, &hooks](int done) {
        if (hooks.progress)
            hooks.progress(done, result.pageCount);
    };
}

void renderWithGhostscript(TTranslateResult &result, const TTranslateParams &params, const QString &password,
                           const TPdfCache &cache, const TTranslateHooks &hooks)
{
    TGsJob job;
    job.root = params.gsRoot;
    job.executable = GsExecutableIn(params.gsRoot);
    job.pdfFile = params.pdfFile;
    job.password = password;
    job.dpi = params.dpi;
    job.pageCount = result.pageCount;
    job.parallelRuns = params.parallelRuns;
    job.limits = params.limits;
    describeStop(result, params, RunGhostscript(job, cache, cancelFlag(hooks), pagesDone(result, hooks)));
}

void renderWithPoppler(TTranslateResult &result, const TTranslateParams &params, const QString &password,
                       const TPdfCache &cache, const TTranslateHooks &hooks)
{
    TPopplerJob job;
    job.pdfFile = params.pdfFile;
    job.password = password;
    job.dpi = params.dpi;
    job.pageCount = result.pageCount;
    job.threads = params.renderThreads;
    job.limits = params.limits;
    describeStop(result, params, RunPoppler(job, cache, cancelFlag(hooks), pagesDone(result, hooks)));
}
} // namespace

TTranslateResult TranslatePdf(const TTranslateParams &params, const TTranslateHooks &hooks)
{
    TTranslateResult result;
    if (params.pdfFile.isEmpty())
        return result;
    if (!QFileInfo(params.pdfFile).isFile()) {
        result.message = Msg(PdfMessages::FileMissing, params.pdfFile);
        return result;
    }
    // An empty cacheRoot means the default folder, and the engine is part of the cache's identity.
    TPdfCache cache(params.pdfFile, params.dpi,
                    params.cacheRoot.isEmpty() ? TPdfCache::DefaultRoot() : params.cacheRoot, params.engine);
    if (params.clearCache)
        (void)cache.clear(); // pages that stay whole are still this very file's, at this resolution

    // The file is probed only when it does not open freely, to tell damage from a password. An
    // unlocked file with no pages passes here and is caught as NoPages below.
    if (!PDF_CheckPassword(params.pdfFile, QString()) && ProbePdf(params.pdfFile) == TPdfAccess::Unreadable) {
        result.status = TTranslateStatus::Unreadable;
        result.message = Msg(PdfMessages::PdfUnreadable, params.pdfFile);
        return result;
    }
    const std::optional<QString> password = settlePassword(params, hooks);
    if (!password) {
        // The cancel flag wins over a refused dialog. A caller with no way to ask gets the refusal
        // as a message.
        result.status = cancelled(hooks) ? TTranslateStatus::Cancelled : TTranslateStatus::PasswordCancelled;
        if (!hooks.askPassword && !cancelled(hooks))
            result.message = Msg(PdfMessages::PasswordRefused, params.pdfFile);
        return result;
    }

    result.pageCount = PDF_GetPageCount(params.pdfFile, *password);
    if (hooks.progress)
        hooks.progress(0, result.pageCount);
    if (result.pageCount <= 0) {
        result.status = TTranslateStatus::NoPages;
        result.message = Msg(PdfMessages::PdfUnreadable, params.pdfFile);
        return result;
    }
    // A stamped, whole cache skips rendering, and progress jumps straight to the total.
    if (cache.isComplete(result.pageCount)) {
        result.status = TTranslateStatus::Done;
        result.fromCache = true;
        result.imageList = cache.collect(result.pageCount);
        if (hooks.progress)
            hooks.progress(result.pageCount, result.pageCount);
        return result;
    }

    // Old pages that cannot be removed must not mix with new ones, so the run stops. Poppler's
    // message blames page 1, and the folder path is the detail.
    if (!cache.prepare(result.pageCount)) {
        result.status = TTranslateStatus::Failed;
        const QString failed = params.engine == TPdfEngine::Poppler ? Msg(PdfMessages::PageFailed, params.pdfFile, 1)
                                                                    : Msg(PdfMessages::GsFailed, params.pdfFile);
        result.message = withDetails(failed, cache.folder());
        return result;
    }
    if (params.engine == TPdfEngine::Poppler)
        renderWithPoppler(result, params, *password, cache, hooks);
    else
        renderWithGhostscript(result, params, *password, cache, hooks);
    // Only a finished run stamps the folder.
    if (result.status == TTranslateStatus::Done)
        cache.markComplete();
    // Collected after any outcome, so pages written before a stop are returned too, up to the
    // first missing one. Pages written out of order after a gap are left out.
    result.imageList = cache.collect(result.pageCount);
    return result;
}
