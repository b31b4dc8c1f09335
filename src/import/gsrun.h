#pragma once

#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>

class TPdfCache;

// Second wall behind Ghostscript's safe mode: a page that takes too long or a run that needs
// too much memory stops the conversion.
struct TGsLimits {
    int pageTimeLimitMs = 120'000;          // from one finished page (or the start) to the next
    qint64 memoryLimitBytes = 1024LL << 20; // address space of each gs process
};

struct TGsJob {
    QString root;       // Ghostscript root folder (holds bin/ and lib/)
    QString executable; // name in root/bin/, see GsExecutableIn
    QString pdfFile;
    QString password;
    int dpi = 96;
    int pageCount = 0;
    int parallelRuns = 2; // gs renders on one core: two processes over the two halves of the pages
    TGsLimits limits;
};

enum class TGsOutcome { Finished, Cancelled, NotStarted, Failed, TimeLimit, MemoryLimit };

struct TGsRunResult {
    TGsOutcome outcome = TGsOutcome::Failed;
    QString errorOutput; // the last lines gs wrote to standard error
};

// The arguments of one gs run over pages first..last (0, 0: all pages), writing outputPattern.
// The password is never among them: gs reads it from its standard input.
QStringList GsArguments(int dpi, int firstPage, int lastPage, const QString &outputPattern, const QString &pdfFile);

// Converts every page of job.pdfFile into cache.pageFile(n). Runs on the calling thread and
// returns when gs has ended, was stopped at a limit, or cancel became true. progress receives
// the number of pages written so far. Pages written before a stop stay in the cache folder;
// a picture cut short by the stop is removed.
[[nodiscard]] TGsRunResult RunGhostscript(const TGsJob &job, const TPdfCache &cache, const std::atomic_bool &cancel,
                                          const std::function<void(int pagesDone)> &progress);
