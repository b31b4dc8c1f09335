#pragma once

#include "import/gsrun.h"
#include "import/pdfengine.h"
#include "import/pdfmessages.h"

#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>
#include <optional>

// One PDF conversion: settle the password, count the pages, reuse the cached page pictures or
// render them with the chosen engine, and hand back the pictures in page order.
struct TTranslateParams {
    QString pdfFile;
    int dpi = 96;
    bool clearCache = false;
    TPdfEngine engine = TPdfEngine::Ghostscript;
    QString gsRoot;                  // Ghostscript root, see GhostscriptRoot; unused by Poppler
    std::optional<QString> password; // tried before anyone is asked
    QString cacheRoot;               // empty: TPdfCache::DefaultRoot()
    int parallelRuns = 2;            // Ghostscript processes
    int renderThreads = 0;           // Poppler: pages rendered at once, 0: one per core
    TGsLimits limits;                // both engines: the time a page may take, the memory it may need
};

enum class TTranslateStatus {
    Done,              // every page, converted or from the cache
    NoFile,            // no PDF file given, or it does not exist
    Unreadable,        // not a PDF, or damaged
    PasswordCancelled, // nobody gave the right password
    NoPages,
    NoGhostscript, // no console program in the Ghostscript folder
    Cancelled,     // stopped by the person; the pages written so far are kept
    Failed,        // the engine failed; the pages written before are kept
    TimeLimit,     // a page took too long; the pages written before are kept
    MemoryLimit,   // gs needed too much memory; the pages written before are kept
};

struct TTranslateResult {
    TTranslateStatus status = TTranslateStatus::NoFile;
    QStringList imageList; // page pictures 1, 2, ... in page order
    int pageCount = 0;     // pages of the PDF
    bool fromCache = false;
    QString message; // what to tell the person; empty when there is nothing to say
};

struct TTranslateHooks {
    // Asks for the password (caption, text); nullopt when the person cancels.
    std::function<std::optional<QString>(const QString &caption, const QString &text)> askPassword;
    std::function<void(int pagesDone, int pageTotal)> progress;
    const std::atomic_bool *cancel = nullptr;
};

[[nodiscard]] TTranslateResult TranslatePdf(const TTranslateParams &params, const TTranslateHooks &hooks);
