#pragma once

#include "import/gsrun.h"

#include <QString>

#include <atomic>
#include <functional>

class TPdfCache;

struct TPopplerJob {
    QString pdfFile;
    QString password;
    int dpi = 96;
    int pageCount = 0;
    int threads = 0;  // pages rendered at once; 0: one per core
    TGsLimits limits; // the time one page may take; the memory of the page pictures being made
};

enum class TPopplerOutcome { Finished, Cancelled, Failed, TimeLimit, MemoryLimit };

struct TPopplerRunResult {
    TPopplerOutcome outcome = TPopplerOutcome::Failed;
    int page = 0;   // the page that stopped the run, from 1; 0 when none did
    QString detail; // what went wrong with it, for the message
};

// Renders every page of job.pdfFile into cache.pageFile(n) with Poppler inside this process,
// several pages at once, each thread with a document of its own (Poppler documents are not
// shared between threads). Returns when every page is written, one failed or hit a limit, or
// cancel became true. progress runs on the calling thread with the pages written so far. A page
// file appears only whole; the pages written before a stop stay.
[[nodiscard]] TPopplerRunResult RunPoppler(const TPopplerJob &job, const TPdfCache &cache,
                                           const std::atomic_bool &cancel,
                                           const std::function<void(int pagesDone)> &progress);
