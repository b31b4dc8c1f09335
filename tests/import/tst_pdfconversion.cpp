// PDF conversion through both engines, the real Ghostscript and Poppler, on PDFs this test makes:
// pages in order, sizes, the cache, passwords, cancel, limits and bad files. Where a case holds
// for both engines the engine is a column of its table.
#include "support/importfixtures.h"

#include "app/messages.h"
#include "import/ghostscript.h"
#include "import/gsrun.h"
#include "import/pdfcache.h"
#include "import/translatethread.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

#include <stdexcept>

namespace {
// The page count of the main test PDF; the page tests and the grey checks all derive from it.
constexpr int PlainPages = 6;

// Processes whose command line mentions text (Linux /proc).
int processesMentioning(const QString &text)
{
    // Counts processes whose command line holds text; used to check that no gs still writing into
    // a cache folder is left running.
    int count = 0;
    for (const QString &pid : QDir("/proc").entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile cmdline("/proc/" + pid + "/cmdline");
        if (cmdline.open(QIODevice::ReadOnly) && QString::fromLocal8Bit(cmdline.readAll()).contains(text))
            ++count;
    }
    return count;
}

QStringList jpgFiles(const QString &folder)
{
    // Sorted by name; callers use only the count.
    return QDir(folder).entryList({"*.jpg"}, QDir::Files, QDir::Name);
}

// Inode and modification time of each file: a page written again changes both.
QStringList identities(const QStringList &files)
{
    QStringList result;
    for (const QString &file : files) {
        // Zero-filled. If any stat fails the whole result is empty, and the caller checks that
        // case first.
        struct stat info {};
        if (stat(QFile::encodeName(file).constData(), &info) != 0)
            return {};
        // One "inode/seconds.nanoseconds" entry per file; a page written again gets a new inode or
        // time, so equal lists mean no page was touched.
        result << QStringLiteral("%1/%2.%3").arg(info.st_ino).arg(info.st_mtim.tv_sec).arg(info.st_mtim.tv_nsec);
    }
    return result;
}

// Adds one row per engine, named "gs: <name>" and "poppler: <name>".
template <typename... Values>
void addEngineRows(const char *name, Values... values)
{
    for (const TPdfEngine engine : {TPdfEngine::Ghostscript, TPdfEngine::Poppler})
        (QTest::addRow("%s: %s", qPrintable(PdfEngineName(engine)), name) << engine << ... << values);
}
} // namespace

class TestPdfConversion : public QObject {
    Q_OBJECT

    QTemporaryDir fWork;
    // PDFs made once for all tests: six plain pages, two pages locked with "secret", 40 pages, two
    // A4 pages, and a mixed one.
    QString fPlain, fLocked, fMany, fA4, fMixed;
    QString fGsRoot;

    // 20 dpi by default keeps rendering quick; pages then land in a "<name>20" folder.
    TTranslateParams params(const QString &pdf, const QString &cacheRoot,
                            TPdfEngine engine = TPdfEngine::Ghostscript) const
    {
        TTranslateParams p;
        p.pdfFile = pdf;
        p.dpi = 20;
        p.engine = engine;
        p.gsRoot = fGsRoot;
        p.cacheRoot = cacheRoot;
        return p;
    }

    // QSignalSpy::wait runs this thread's event loop, so questions the worker puts to the prompter
    // can be answered here. After 30 s qFatal stops the whole run rather than destroy a thread
    // that is still running.
    static TTranslateResult runOnThread(const TTranslateParams &p, TPrompter *prompter)
    {
        TTranslateThread thread(p, prompter);
        QSignalSpy finished(&thread, &QThread::finished);
        thread.start();
        if (!finished.wait(30000))
            qFatal("the conversion did not end");
        return thread.result();
    }

private slots:
    void initTestCase()
    {
        LoadTestMessages();
        // Every test here expects a real Ghostscript; without one this check fails first.
        fGsRoot = RealGhostscriptRoot();
        QVERIFY(!fGsRoot.isEmpty());
        fPlain = MakePdf(fWork.path(), "report", PlainPages);
        fLocked = MakePdf(fWork.path(), "locked", 2, "secret");
        fMany = MakePdf(fWork.path(), "many", 40);
        // A4 at 595 x 842 points; the other PDFs use the default size, which pageSizes checks as
        // letter (612 x 792 points).
        fA4 = MakePdf(fWork.path(), "a4", 2, QString(), QSize(595, 842));
        fMixed = MakeMixedPdf(fWork.path(), "mixed");
        QVERIFY(!fPlain.isEmpty() && !fLocked.isEmpty() && !fMany.isEmpty() && !fA4.isEmpty() && !fMixed.isEmpty());
    }

    void pagesComeInPageOrder_data()
    {
        QTest::addColumn<TPdfEngine>("engine");
        // 0 means one Poppler thread per core, going by the row name.
        QTest::addColumn<int>("parallel"); // gs processes or Poppler threads
        QTest::newRow("gs: one process") << TPdfEngine::Ghostscript << 1;
        QTest::newRow("gs: two over the halves") << TPdfEngine::Ghostscript << 2;
        QTest::newRow("gs: more runs than pages") << TPdfEngine::Ghostscript << PlainPages + 3;
        QTest::newRow("poppler: one thread") << TPdfEngine::Poppler << 1;
        QTest::newRow("poppler: one per core") << TPdfEngine::Poppler << 0;
        QTest::newRow("poppler: more threads than pages") << TPdfEngine::Poppler << PlainPages + 3;
    }
    void pagesComeInPageOrder()
    {
        QFETCH(TPdfEngine, engine);
        QFETCH(int, parallel);
        QTemporaryDir cache;
        TTranslateParams p = params(fPlain, cache.path(), engine);
        // Both fields get the same number; each engine reads its own.
        p.parallelRuns = parallel;
        p.renderThreads = parallel;
        QList<int> progress;
        TTranslateHooks hooks;
        // Every report must give 6 as the total; the done counts are kept to check where they
        // start and end.
        hooks.progress = [&](int done, int total) {
            QCOMPARE(total, PlainPages);
            progress << done;
        };
        const TTranslateResult result = TranslatePdf(p, hooks);
        QCOMPARE(result.status, TTranslateStatus::Done);
        QVERIFY(!result.fromCache);
        QCOMPARE(result.imageList.size(), PlainPages);
        for (int page = 1; page <= PlainPages; ++page) {
            // The layout is <cache>/<PDF name><dpi>/<PDF name><page>.jpg, with pages counted from
            // 1.
            const QString file = cache.path() + "/report20/report" + QString::number(page) + ".jpg";
            QCOMPARE(result.imageList.at(page - 1), file);
            // Each page has its own grey: a page written under the wrong number shows here.
            QVERIFY(qAbs(GreyAtCentre(file) - GreyOfPage(page, PlainPages)) <= 3);
        }
        QCOMPARE(jpgFiles(cache.path() + "/report20").size(), PlainPages);
        // One hidden file besides the pages: the stamp that marks the cache as complete.
        QCOMPARE(QDir(cache.path() + "/report20").entryList(QDir::Files | QDir::Hidden).size(),
                 PlainPages + 1); // the stamp
        // No ".part2" entry may be left once the run is done.
        QVERIFY(!QFileInfo::exists(cache.path() + "/report20/.part2"));
        QVERIFY(!progress.isEmpty());
        // Progress starts at 0 and ends at the full count.
        QCOMPARE(progress.first(), 0);
        QCOMPARE(progress.last(), PlainPages);
    }

    void pageSizes_data()
    {
        QTest::addColumn<TPdfEngine>("engine");
        QTest::addColumn<QString>("paper");
        QTest::addColumn<int>("dpi");
        QTest::addColumn<QSize>("size");
        // Points times dpi / 72, rounded to the nearest pixel.
        addEngineRows("letter at 96 dpi", QString("letter"), 96, QSize(816, 1056));
        addEngineRows("letter at 150 dpi", QString("letter"), 150, QSize(1275, 1650));
        addEngineRows("A4 at 96 dpi", QString("a4"), 96, QSize(793, 1123));
        addEngineRows("A4 at 150 dpi", QString("a4"), 150, QSize(1240, 1754));
    }
    void pageSizes()
    {
        QFETCH(TPdfEngine, engine);
        QFETCH(QString, paper);
        QFETCH(int, dpi);
        QFETCH(QSize, size);
        QTemporaryDir cache;
        TTranslateParams p = params(paper == "a4" ? fA4 : fPlain, cache.path(), engine);
        p.dpi = dpi;
        const TTranslateResult result = TranslatePdf(p, {});
        QCOMPARE(result.status, TTranslateStatus::Done);
        for (const QString &page : result.imageList) {
            QImageReader reader(page);
            // Both engines must write JPEG, whatever the file name says.
            QCOMPARE(reader.format(), QByteArray("jpeg"));
            QCOMPARE(reader.size(), size);
        }
    }

    void secondConversionComesFromCacheWithoutTheEngine_data()
    {
        QTest::addColumn<TPdfEngine>("engine");
        addEngineRows("cache hit");
    }
    void secondConversionComesFromCacheWithoutTheEngine()
    {
        QFETCH(TPdfEngine, engine);
        QTemporaryDir cache;
        const TTranslateResult first = TranslatePdf(params(fPlain, cache.path(), engine), {});
        QCOMPARE(first.status, TTranslateStatus::Done);
        // Taken now, to compare after the second run; empty would mean a stat failed.
        const QStringList written = identities(first.imageList);
        QVERIFY(!written.isEmpty());
        // No Ghostscript at all now, and no page written again: only the cache can answer.
        TTranslateParams again = params(fPlain, cache.path(), engine);
        // Without a root a Ghostscript run would fail, so Done here can only come from the cache.
        again.gsRoot.clear();
        const TTranslateResult second = TranslatePdf(again, {});
        QCOMPARE(second.status, TTranslateStatus::Done);
        QVERIFY(second.fromCache);
        QCOMPARE(second.imageList, first.imageList);
        // Same inodes and times prove that the cached pages were not written again.
        QCOMPARE(identities(second.imageList), written);
    }

    void otherEngineRendersAgain_data()
    {
        QTest::addColumn<TPdfEngine>("first");
        QTest::addColumn<TPdfEngine>("second");
        QTest::newRow("gs, then poppler") << TPdfEngine::Ghostscript << TPdfEngine::Poppler;
        QTest::newRow("poppler, then gs") << TPdfEngine::Poppler << TPdfEngine::Ghostscript;
    }
    void otherEngineRendersAgain()
    {
        QFETCH(TPdfEngine, first);
        QFETCH(TPdfEngine, second);
        QTemporaryDir cache;
        QCOMPARE(TranslatePdf(params(fPlain, cache.path(), first), {}).status, TTranslateStatus::Done);
        const TTranslateResult other = TranslatePdf(params(fPlain, cache.path(), second), {});
        QCOMPARE(other.status, TTranslateStatus::Done);
        // Pages from the other engine do not count as a cache hit.
        QVERIFY(!other.fromCache);
        QCOMPARE(other.imageList.size(), PlainPages);
        // Afterwards only the second engine counts as complete for these six pages at 20 dpi; the
        // first engine's no longer does.
        QVERIFY(TPdfCache(fPlain, 20, cache.path(), second).isComplete(PlainPages));
        QVERIFY(!TPdfCache(fPlain, 20, cache.path(), first).isComplete(PlainPages));
    }

    void cacheIsRebuilt_data()
    {
        QTest::addColumn<TPdfEngine>("engine");
        QTest::addColumn<QString>("change");
        addEngineRows("clear cache chosen", QString("clear"));
        addEngineRows("stray extra picture", QString("stray"));
        addEngineRows("a page missing", QString("missing"));
        addEngineRows("a page cut short", QString("truncated"));
        addEngineRows("the PDF changed", QString("touched"));
    }
    void cacheIsRebuilt()
    {
        QFETCH(TPdfEngine, engine);
        QFETCH(QString, change);
        QTemporaryDir cache;
        QTemporaryDir source;
        // A copy, so appending to it in the "touched" row leaves the shared PDF unchanged.
        const QString pdf = source.filePath("report.pdf");
        QVERIFY(QFile::copy(fPlain, pdf));
        QCOMPARE(TranslatePdf(params(pdf, cache.path(), engine), {}).status, TTranslateStatus::Done);
        const QString folder = cache.path() + "/report20/";
        TTranslateParams again = params(pdf, cache.path(), engine);
        if (change == "clear") {
            again.clearCache = true;
        } else if (change == "stray") {
            // Makes seven JPEGs where six are expected.
            QVERIFY(QFile::copy(folder + "report1.jpg", folder + "extra.jpg"));
        } else if (change == "missing") {
            QVERIFY(QFile::remove(folder + "report3.jpg"));
        } else if (change == "truncated") {
            QFile page(folder + "report" + QString::number(PlainPages) + ".jpg");
            QVERIFY(page.open(QIODevice::ReadWrite));
            // Still six pictures, so only checking the pictures' content can catch this.
            QVERIFY(page.resize(page.size() / 2)); // the count of pictures stays right
        } else if (change == "touched") {
            QFile file(pdf);
            QVERIFY(file.open(QIODevice::Append));
            // Appending changes the PDF's size and time, so pages made from the old file no longer
            // count.
            file.write("\n% appended\n");
        }
        const TTranslateResult result = TranslatePdf(again, {});
        QCOMPARE(result.status, TTranslateStatus::Done);
        QVERIFY(!result.fromCache);
        // Exactly six after the rebuild, so the stray extra.jpg has been removed too.
        QCOMPARE(jpgFiles(folder).size(), PlainPages);
        for (int page = 1; page <= PlainPages; ++page)
            QVERIFY(qAbs(GreyAtCentre(result.imageList.at(page - 1)) - GreyOfPage(page, PlainPages)) <= 3);
    }

    void sameNameOtherFileGetsItsOwnFolder()
    {
        QTemporaryDir cache;
        QTemporaryDir other;
        // Same base name "report" but a different file with two pages.
        const QString twin = MakePdf(other.path(), "report", 2);
        const TTranslateResult first = TranslatePdf(params(fPlain, cache.path()), {});
        const TTranslateResult second = TranslatePdf(params(twin, cache.path()), {});
        QCOMPARE(second.status, TTranslateStatus::Done);
        QCOMPARE(second.imageList.size(), 2);
        // The two files must not share a cache folder.
        QVERIFY(QFileInfo(second.imageList.first()).path() != QFileInfo(first.imageList.first()).path());
        // The first file's pages are still its own and still cached.
        TTranslateParams again = params(fPlain, cache.path());
        // No Ghostscript, so only the first file's untouched cache can answer.
        again.gsRoot.clear();
        const TTranslateResult third = TranslatePdf(again, {});
        QVERIFY(third.fromCache);
        QCOMPARE(third.imageList, first.imageList);
    }

    void password_data()
    {
        QTest::addColumn<TPdfEngine>("engine");
        // An empty optional means the user cancelled the question.
        QTest::addColumn<QList<std::optional<QString>>>("answers");
        QTest::addColumn<int>("pages");
        QTest::addColumn<int>("questions");
        using Answers = QList<std::optional<QString>>;
        QTest::addColumn<QString>("given");         // the password given beforehand
        QTest::addColumn<QList<bool>>("saysWrong"); // per question: it says the last one was wrong
        addEngineRows("right at once", Answers{QString("secret")}, 2, 1, QString(), QList<bool>{false});
        // Three questions: after "guess" and after the empty answer the prompt says the last one
        // was wrong, so an empty answer counts as wrong too.
        addEngineRows("wrong, then right", Answers{QString("guess"), QString(), QString("secret")}, 2, 3, QString(),
                      QList<bool>{false, true, true});
        // Cancelling after a wrong guess gives no pages and the cancelled status.
        addEngineRows("wrong, then cancel", Answers{QString("guess"), std::nullopt}, 0, 2, QString(),
                      QList<bool>{false, true});
        addEngineRows("cancel at once", Answers{std::nullopt}, 0, 1, QString(), QList<bool>{false});
        // The given "old" is tried first, so even the first question already says it was wrong.
        addEngineRows("wrong one given beforehand", Answers{QString("secret")}, 2, 1, QString("old"),
                      QList<bool>{true});
    }
    void password()
    {
        QFETCH(TPdfEngine, engine);
        QFETCH(QList<std::optional<QString>>, answers);
        QFETCH(int, pages);
        QFETCH(int, questions);
        QFETCH(QString, given);
        QFETCH(QList<bool>, saysWrong);
        QTemporaryDir cache;
        TScriptedPrompter prompter;
        prompter.textAnswers = answers;
        TTranslateParams p = params(fLocked, cache.path(), engine);
        if (!given.isEmpty())
            p.password = given;
        // The real thread: the question is put to the prompter on this (the window's) thread.
        const TTranslateResult result = runOnThread(p, &prompter);
        QCOMPARE(result.imageList.size(), pages);
        QCOMPARE(prompter.asked.size(), questions);
        // The first prompt must name the PDF it asks about.
        QVERIFY(prompter.asked.first().contains(fLocked));
        const QString wrong = Msg(PdfMessages::PasswordRefused, fLocked);
        QVERIFY(!wrong.isEmpty());
        for (int i = 0; i < questions; ++i) {
            const QString &prompt = prompter.asked.at(i);
            // A window breaks lines at "\n" only; the path goes on a line of its own.
            QVERIFY2(!prompt.contains(QLatin1Char('\r')) && prompt.contains(QLatin1Char('\n') + fLocked),
                     qPrintable(prompt));
            // Whether each prompt includes the refusal text must match the row, question by
            // question.
            QCOMPARE(prompt.contains(wrong), saysWrong.at(i));
        }
        QCOMPARE(result.status, pages ? TTranslateStatus::Done : TTranslateStatus::PasswordCancelled);
        if (pages)
            QVERIFY(qAbs(GreyAtCentre(result.imageList.at(1)) - GreyOfPage(2, 2)) <= 3);
    }

    void plainPdfNeverAsks_data()
    {
        QTest::addColumn<TPdfEngine>("engine");
        addEngineRows("plain PDF");
    }
    void plainPdfNeverAsks()
    {
        QFETCH(TPdfEngine, engine);
        QTemporaryDir cache;
        TScriptedPrompter prompter;
        QCOMPARE(runOnThread(params(fPlain, cache.path(), engine), &prompter).status, TTranslateStatus::Done);
        // A PDF without a password must never trigger a question.
        QVERIFY(prompter.asked.isEmpty());
    }

    void passwordGivenBeforehand_data()
    {
        QTest::addColumn<TPdfEngine>("engine");
        addEngineRows("given beforehand");
    }
    void passwordGivenBeforehand()
    {
        QFETCH(TPdfEngine, engine);
        QTemporaryDir cache;
        TTranslateParams p = params(fLocked, cache.path(), engine);
        p.password = QStringLiteral("secret");
        QCOMPARE(TranslatePdf(p, {}).imageList.size(), 2);
        p.password = QStringLiteral("wrong");
        // Clearing the cache stops the first run's pages from answering despite the wrong
        // password.
        p.clearCache = true;
        const TTranslateResult refused = TranslatePdf(p, {}); // nobody to ask
        // With no hook to ask, a wrong password ends as cancelled, not as failed.
        QCOMPARE(refused.status, TTranslateStatus::PasswordCancelled);
        QVERIFY(refused.imageList.isEmpty());
    }

    void cancelKeepsWrittenPages_data()
    {
        QTest::addColumn<TPdfEngine>("engine");
        QTest::addColumn<int>("dpi"); // Poppler is quicker: larger pages keep it busy until the cancel
        QTest::newRow("gs") << TPdfEngine::Ghostscript << 150;
        QTest::newRow("poppler") << TPdfEngine::Poppler << 400;
    }
    void cancelKeepsWrittenPages()
    {
        QFETCH(TPdfEngine, engine);
        QFETCH(int, dpi);
        QTemporaryDir cache;
        TTranslateParams p = params(fMany, cache.path(), engine);
        p.dpi = dpi;
        // Two threads, so Poppler may finish page 2 before page 1.
        p.renderThreads = 2;
        // Used only to work out page file names and the folder; the cancel check below needs page
        // 1's file.
        const TPdfCache layout(fMany, p.dpi, cache.path(), engine);
        // No prompter is needed, because this PDF has no password.
        TTranslateThread thread(p, nullptr);
        // Cancel once the first page is whole (Poppler's threads may finish page 2 before it).
        connect(&thread, &TTranslateThread::progress, &thread, [&] {
            if (IsCompleteJpeg(layout.pageFile(1)))
                thread.cancel();
        });
        QSignalSpy finished(&thread, &QThread::finished);
        thread.start();
        QVERIFY(finished.wait(60000));
        const TTranslateResult &result = thread.result();
        QCOMPARE(result.status, TTranslateStatus::Cancelled);
        // At least page 1 and fewer than all 40 pages.
        QVERIFY(result.imageList.size() >= 1);
        QVERIFY(result.imageList.size() < 40);
        for (int page = 1; page <= result.imageList.size(); ++page) {
            // The returned pages run from page 1 without a gap, each at its own file.
            QCOMPARE(result.imageList.at(page - 1), layout.pageFile(page));
            QVERIFY(IsCompleteJpeg(layout.pageFile(page)));
        }
        // No process's command line still names the cache folder.
        QCOMPARE(processesMentioning(layout.folder()), 0); // the gs processes it started have ended
        // An unfinished conversion is never taken for a cache, and leaves no half-written page.
        QVERIFY(!layout.isComplete(40));
        QVERIFY(!QFileInfo::exists(layout.folder() + ".part2"));
        // Each file left is a whole JPEG; no stamp or other file may remain.
        for (const QString &name : QDir(layout.folder()).entryList(QDir::Files | QDir::Hidden))
            QVERIFY2(name.endsWith(".jpg") && IsCompleteJpeg(layout.folder() + name), qPrintable(name));
    }

    void stoppedAtLimits_data()
    {
        QTest::addColumn<TPdfEngine>("engine");
        QTest::addColumn<QString>("fakeGs"); // empty: the real one
        QTest::addColumn<int>("pageTimeLimitMs");
        QTest::addColumn<int>("memoryLimitMb");
        QTest::addColumn<int>("dpi");
        QTest::addColumn<TTranslateStatus>("status");
        const TPdfEngine gs = TPdfEngine::Ghostscript;
        QTest::newRow("gs: a page that never ends")
            << gs << "exec /bin/sleep 30" << 300 << 1024 << 20 << TTranslateStatus::TimeLimit;
        // The real gs at 300 dpi with only 40 MB allowed.
        QTest::newRow("gs: too much memory") << gs << "" << 60000 << 40 << 300 << TTranslateStatus::MemoryLimit;
        QTest::newRow("gs fails") << gs << "echo 'Error: cannot read this' >&2; exit 1" << 60000 << 1024 << 20
                                  << TTranslateStatus::Failed;
        // Exits 0 but writes no page, which must still count as failed.
        QTest::newRow("gs writes nothing") << gs << "exit 0" << 60000 << 1024 << 20 << TTranslateStatus::Failed;
        // A letter page at 300 dpi is 2550 x 3300 pixels: far more than a millisecond's work and
        // than 40 MB for the bitmap and the picture made from it.
        QTest::newRow("poppler: a page that takes too long")
            << TPdfEngine::Poppler << "" << 1 << 1024 << 300 << TTranslateStatus::TimeLimit;
        QTest::newRow("poppler: too much memory")
            << TPdfEngine::Poppler << "" << 60000 << 40 << 300 << TTranslateStatus::MemoryLimit;
    }
    void stoppedAtLimits()
    {
        QFETCH(TPdfEngine, engine);
        QFETCH(QString, fakeGs);
        QFETCH(int, pageTimeLimitMs);
        QFETCH(int, memoryLimitMb);
        QFETCH(int, dpi);
        QFETCH(TTranslateStatus, status);
        QTemporaryDir cache;
        QTemporaryDir fakeRoot;
        TTranslateParams p = params(fPlain, cache.path(), engine);
        if (!fakeGs.isEmpty())
            p.gsRoot = FakeGhostscriptRoot(fakeRoot.path(), fakeGs);
        p.dpi = dpi;
        p.limits.pageTimeLimitMs = pageTimeLimitMs;
        // Megabytes to bytes: 40 << 20 = 41943040.
        p.limits.memoryLimitBytes = qint64(memoryLimitMb) << 20;
        // A gs stopped at a limit is waited for: Qt's complaint about a process destroyed
        // while running would reach the command line's standard error.
        QTest::failOnWarning(QRegularExpression(QStringLiteral("QProcess: Destroyed while process")));
        const TTranslateResult result = TranslatePdf(p, {});
        QCOMPARE(result.status, status);
        QVERIFY(!result.message.isEmpty());
        // Stopped early, so fewer than all six pages.
        QVERIFY(result.imageList.size() < PlainPages);
        if (fakeGs.contains("cannot read"))
            QVERIFY(result.message.contains("cannot read this"));
        // A run stopped at a limit must never leave a cache that counts as complete.
        QVERIFY(!TPdfCache(fPlain, dpi, cache.path(), engine).isComplete(PlainPages));
    }

    // A progress report that fails unwinds past the running gs processes: they are ended
    // and waited for, never left to Qt's "destroyed while running" complaint.
    void failedProgressReportEndsGs()
    {
        QTemporaryDir cache;
        QTemporaryDir fakeRoot;
        TGsJob job;
        job.root = FakeGhostscriptRoot(fakeRoot.path(), QStringLiteral("exec /bin/sleep 30"));
        job.executable = GsExecutableIn(job.root);
        job.pdfFile = fPlain;
        job.pageCount = PlainPages;
        QTest::failOnWarning(QRegularExpression(QStringLiteral("QProcess: Destroyed while process")));
        // Never set: only the throwing report may end the run.
        const std::atomic_bool cancel{false};
        QElapsedTimer clock;
        clock.start();
        // The progress report throws on its first call; RunGhostscript must let the exception
        // through after ending gs.
        QVERIFY_THROWS_EXCEPTION(std::runtime_error,
                                 (void)RunGhostscript(job, TPdfCache(fPlain, 96, cache.path()), cancel,
                                                      [](int) { throw std::runtime_error("report failed"); }));
        // Well under the 30 s sleep, so gs was ended, not waited out.
        QVERIFY(clock.elapsed() < 20'000);
    }

    void badInput_data()
    {
        QTest::addColumn<TPdfEngine>("engine");
        QTest::addColumn<QString>("content"); // written as the PDF; empty: no file at all
        QTest::addColumn<TTranslateStatus>("status");
        // Plain text named .pdf must be reported as unreadable, not as locked.
        addEngineRows("not a PDF", QString("just some text\n"), TTranslateStatus::Unreadable);
        addEngineRows("PostScript named .pdf", QString("%!PS\n(x) print\n"), TTranslateStatus::Unreadable);
        // An empty content means no file is written at all.
        addEngineRows("missing file", QString(), TTranslateStatus::NoFile);
    }
    void badInput()
    {
        QFETCH(TPdfEngine, engine);
        QFETCH(QString, content);
        QFETCH(TTranslateStatus, status);
        QTemporaryDir folder;
        const QString pdf = folder.filePath("bad.pdf");
        if (!content.isEmpty()) {
            QFile file(pdf);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(content.toUtf8());
        }
        TScriptedPrompter prompter;
        TTranslateHooks hooks;
        // Any question would be recorded, and the row then fails below.
        hooks.askPassword = [&](const QString &c, const QString &t) { return prompter.askText(c, t, true); };
        const TTranslateResult result = TranslatePdf(params(pdf, folder.filePath("cache"), engine), hooks);
        QCOMPARE(result.status, status);
        QVERIFY(result.imageList.isEmpty());
        QVERIFY(!result.message.isEmpty());
        QVERIFY(prompter.asked.isEmpty()); // a damaged file is not a locked one
    }

    void noGhostscriptProgram_data()
    {
        QTest::addColumn<TPdfEngine>("engine");
        QTest::addColumn<TTranslateStatus>("status");
        QTest::newRow("gs needs it") << TPdfEngine::Ghostscript << TTranslateStatus::NoGhostscript;
        // Poppler ignores the empty Ghostscript root and renders all six pages.
        QTest::newRow("poppler does not") << TPdfEngine::Poppler << TTranslateStatus::Done;
    }
    void noGhostscriptProgram()
    {
        QFETCH(TPdfEngine, engine);
        QFETCH(TTranslateStatus, status);
        QTemporaryDir cache;
        QTemporaryDir emptyRoot;
        TTranslateParams p = params(fPlain, cache.path(), engine);
        // The folder exists but holds no bin/gs.
        p.gsRoot = emptyRoot.path();
        const TTranslateResult result = TranslatePdf(p, {});
        QCOMPARE(result.status, status);
        QCOMPARE(result.imageList.size(), status == TTranslateStatus::Done ? PlainPages : 0);
        // The message names the root that was searched.
        if (status != TTranslateStatus::Done)
            QVERIFY(result.message.contains(emptyRoot.path()));
    }

    void bothEnginesDrawTheSamePage_data()
    {
        QTest::addColumn<int>("dpi");
        QTest::newRow("96 dpi") << 96;
        QTest::newRow("150 dpi") << 150;
    }
    void bothEnginesDrawTheSamePage()
    {
        QFETCH(int, dpi);
        QTemporaryDir cache;
        QStringList pictures;
        for (const TPdfEngine engine : {TPdfEngine::Ghostscript, TPdfEngine::Poppler}) {
            // Each engine gets its own cache root, named after the engine, so neither run can
            // reuse the other's pages.
            TTranslateParams p = params(fMixed, cache.filePath(PdfEngineName(engine)), engine);
            p.dpi = dpi;
            const TTranslateResult result = TranslatePdf(p, {});
            QCOMPARE(result.status, TTranslateStatus::Done);
            pictures << result.imageList.first();
        }
        // Both anti-alias and compress alike; what differs is where each engine puts a line of
        // text or an edge to the pixel (about 5 of 255 at 96 dpi, 4 at 150 dpi, mostly in the text).
        const double difference = MeanPixelDifference(pictures.at(0), pictures.at(1));
        // Printed so the measured difference shows in the log even when the check passes.
        qInfo("mean pixel difference between the engines at %d dpi: %.2f of 255", dpi, difference);
        QVERIFY(difference >= 0);
        // Below 8 of 255 counts as the same page.
        QVERIFY2(difference < 8.0, qPrintable(QString::number(difference)));
    }

    void commandLineOfOneRun()
    {
        // The command the product runs, spelled as an argument list.
        // The password is read from standard input ("-"), never given as an argument.
        QCOMPARE(GsArguments(96, 0, 0, "/c/report96/report%d.jpg", "/p/report.pdf"),
                 (QStringList{"-dSAFER", "-dBATCH", "-dNOPAUSE", "-dUseCropBox", "-dTextAlphaBits=4",
                              "-dGraphicsAlphaBits=4", "-dDOINTERPOLATE", "-sDEVICE=jpeg", "-dJPEGQ=80",
                              "-dDOINTERPOLATE", "-r96", "-o", "/c/report96/report%d.jpg", "-", "/p/report.pdf"}));
        // A run over pages 21 to 40 starts at page 21.
        QVERIFY(GsArguments(48, 21, 40, "o%d.jpg", "/p.pdf").contains("-dFirstPage=21"));
    }
};

QTEST_MAIN(TestPdfConversion)
#include "tst_pdfconversion.moc"
