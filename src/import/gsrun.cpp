#include "import/gsrun.h"

#include "import/pdfcache.h"

#include "app/childprocess.h"
#include "app/scratch.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <algorithm>
#include <memory>
#include <vector>

namespace {
constexpr int PollMs = 40;
constexpr int ErrorTailBytes = 4000;

// One gs process over a range of pages. gs numbers its output files from 1 whatever the first
// page, so a range that does not start at page 1 writes into a folder of its own and its files
// are renamed into place afterwards.
struct TGsRange {
    int first = 1;
    int last = 1;
    QString outFolder;
    TChildProcess process;
    int pagesSeen = 0;
    QElapsedTimer sincePage;
    QByteArray errorTail;
    bool ended = false;

    int pageCount() const { return last - first + 1; }
};

// gs reads the password from its standard input ("-" before the PDF) as a PostScript
// definition in hex: no character of it needs quoting, and it reaches neither a command line,
// where anyone can read it, nor a file that a kill would leave behind.
QByteArray passwordDefinition(const QString &password)
{
    return "/PDFPassword <" + password.toUtf8().toHex() + "> def\n";
}

void appendErrorOutput(TGsRange &range)
{
    range.errorTail += range.process->readAllStandardError();
    if (range.errorTail.size() > ErrorTailBytes)
        range.errorTail = range.errorTail.right(ErrorTailBytes);
}

constexpr int StopWaitMs = 60'000;

void stop(std::vector<TGsRange> &ranges)
{
    for (TGsRange &range : ranges)
        if (range.process->state() != QProcess::NotRunning)
            range.process->kill();
    // A killed gs that gives back much memory on a busy machine can take seconds to end; a
    // QProcess destroyed before that writes "Destroyed while process ... still running" to
    // standard error, so each is given the time it needs.
    for (TGsRange &range : ranges) {
        if (range.process->state() != QProcess::NotRunning)
            range.process->waitForFinished(StopWaitMs);
        appendErrorOutput(range);
        range.ended = true;
    }
}

bool ranOutOfMemory(const QByteArray &errorOutput)
{
    static const QRegularExpression signs(
        QStringLiteral("VMerror|out of memory|cannot allocate memory|failed to map segment"),
        QRegularExpression::CaseInsensitiveOption);
    return signs.match(QString::fromLocal8Bit(errorOutput)).hasMatch();
}

// Counts the files of this range that gs has started; the newest may still be being written.
void updatePagesSeen(TGsRange &range, const TPdfCache &cache)
{
    while (range.pagesSeen < range.pageCount()
           && QFileInfo::exists(cache.pageFileIn(range.outFolder, range.pagesSeen + 1))) {
        ++range.pagesSeen;
        range.sincePage.restart();
    }
}

// Moves the whole pictures of a range into their page names, dropping one cut short.
void settle(const TGsRange &range, const TPdfCache &cache)
{
    const bool ownFolder = range.first != 1;
    bool whole = true;
    for (int i = 1; i <= range.pageCount(); ++i) {
        const QString written = cache.pageFileIn(range.outFolder, i);
        if (!QFileInfo::exists(written))
            break;
        whole = whole && IsCompleteJpeg(written);
        const QString target = cache.pageFile(range.first + i - 1);
        if (!whole) {
            QFile::remove(written);
        } else if (ownFolder) {
            QFile::remove(target);
            QFile::rename(written, target);
        }
    }
    if (ownFolder)
        QDir(range.outFolder).removeRecursively();
}

QString lastLines(const QByteArray &output)
{
    QStringList lines = QString::fromLocal8Bit(output).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    if (lines.size() > 8)
        lines = lines.mid(lines.size() - 8);
    return lines.join(QLatin1Char('\n'));
}
} // namespace

QStringList GsArguments(int dpi, int firstPage, int lastPage, const QString &outputPattern, const QString &pdfFile)
{
    QStringList arguments{QStringLiteral("-dSAFER"),
                          QStringLiteral("-dBATCH"),
                          QStringLiteral("-dNOPAUSE"),
                          QStringLiteral("-dUseCropBox"),
                          QStringLiteral("-dTextAlphaBits=4"),
                          QStringLiteral("-dGraphicsAlphaBits=4"),
                          QStringLiteral("-dDOINTERPOLATE"),
                          QStringLiteral("-sDEVICE=jpeg"),
                          QStringLiteral("-dJPEGQ=80"),
                          QStringLiteral("-dDOINTERPOLATE"),
                          QStringLiteral("-r") + QString::number(dpi)};
    if (firstPage > 0)
        arguments << QStringLiteral("-dFirstPage=%1").arg(firstPage) << QStringLiteral("-dLastPage=%1").arg(lastPage);
    // "-" runs standard input first: the password definition (empty input without one).
    arguments << QStringLiteral("-o") << outputPattern << QStringLiteral("-") << pdfFile;
    return arguments;
}

TGsRunResult RunGhostscript(const TGsJob &job, const TPdfCache &cache, const std::atomic_bool &cancel,
                            const std::function<void(int)> &progress)
{
    TGsRunResult result;
    const QString program = QDir::cleanPath(job.root) + QStringLiteral("/bin/") + job.executable;
    if (job.executable.isEmpty() || !QFileInfo(program).isExecutable()) {
        result.outcome = TGsOutcome::NotStarted;
        return result;
    }
    const QByteArray password = passwordDefinition(job.password);
    // An absolute path never starts with "-" or "@", which gs would read as an option.
    const QString pdfFile = QFileInfo(job.pdfFile).absoluteFilePath();

    // gs keeps its band files in TMPDIR; a stopped gs cannot delete them, so they go where we do.
    const QTemporaryDir scratch(ScratchTemplate(QDir::tempPath(), QStringLiteral("gs-")));
    const TScratchGuard removeOnStop(scratch.path());
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    if (scratch.isValid())
        environment.insert(QStringLiteral("TMPDIR"), scratch.path());
    environment.insert(QStringLiteral("PATH"), QDir::cleanPath(job.root) + QStringLiteral("/lib:")
                                                   + QDir::cleanPath(job.root) + QStringLiteral("/bin"));
    TChildLimits limits;
    limits.addressSpaceBytes = job.limits.memoryLimitBytes;
    // Behind the page time limit: the processor time every page of the range may take.
    limits.cpuSeconds =
        job.limits.pageTimeLimitMs > 0 ? (job.limits.pageTimeLimitMs / 1000 + 1) * job.pageCount + 60 : 0;

    const int runs = std::clamp(job.parallelRuns, 1, std::max(1, job.pageCount));
    std::vector<TGsRange> ranges(runs);
    int first = 1;
    for (int i = 0; i < runs; ++i) {
        TGsRange &range = ranges[i];
        range.first = first;
        range.last = first - 1 + job.pageCount / runs + (i < job.pageCount % runs ? 1 : 0);
        first = range.last + 1;
        range.outFolder = i == 0 ? cache.folder() : cache.folder() + QStringLiteral(".part%1/").arg(i + 1);
        QDir(range.outFolder).removeRecursively();
        QDir().mkpath(range.outFolder);
        range.process = NewChildProcess();
        QProcess &process = *range.process;
        process.setProgram(program);
        process.setArguments(
            GsArguments(job.dpi, runs == 1 ? 0 : range.first, range.last, cache.pagePattern(range.outFolder), pdfFile));
        process.setProcessEnvironment(environment);
        process.setStandardOutputFile(QProcess::nullDevice());
        ConfineChild(process, limits);
        process.start();
        // A few bytes: the pipe takes them whole, and gs reads them before the PDF.
        process.write(password);
        process.closeWriteChannel();
        range.sincePage.start();
    }
    result.outcome = TGsOutcome::Finished;
    for (TGsRange &range : ranges) {
        if (result.outcome == TGsOutcome::Finished && !range.process->waitForStarted()) {
            result.errorOutput = range.process->errorString();
            result.outcome = TGsOutcome::NotStarted;
        }
    }

    int reported = -1;
    const TGsRange *culprit = nullptr;
    while (culprit == nullptr && result.outcome == TGsOutcome::Finished) {
        int running = 0;
        for (TGsRange &range : ranges)
            running += range.ended ? 0 : 1;
        if (running == 0)
            break;
        int done = 0;
        for (TGsRange &range : ranges) {
            if (!range.ended && range.process->waitForFinished(PollMs / running))
                range.ended = true;
            appendErrorOutput(range);
            updatePagesSeen(range, cache);
            done += range.pagesSeen;
            if (range.ended
                && (range.process->exitStatus() != QProcess::NormalExit || range.process->exitCode() != 0)) {
                culprit = &range;
                result.outcome = ranOutOfMemory(range.errorTail) ? TGsOutcome::MemoryLimit : TGsOutcome::Failed;
            } else if (!range.ended && job.limits.pageTimeLimitMs > 0
                       && range.sincePage.elapsed() > job.limits.pageTimeLimitMs) {
                culprit = &range;
                result.outcome = TGsOutcome::TimeLimit;
            }
        }
        if (cancel.load())
            result.outcome = TGsOutcome::Cancelled;
        if (done != reported && progress) {
            reported = done;
            progress(done);
        }
    }
    stop(ranges);
    if (culprit)
        result.errorOutput = lastLines(culprit->errorTail);
    for (const TGsRange &range : ranges)
        settle(range, cache);
    if (result.outcome == TGsOutcome::Finished && cache.collect(job.pageCount).size() != job.pageCount) {
        // gs ended without an error but left pages out.
        result.outcome = TGsOutcome::Failed;
        for (const TGsRange &range : ranges)
            result.errorOutput += lastLines(range.errorTail);
    }
    return result;
}
