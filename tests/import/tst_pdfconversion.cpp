// PDF conversion through the real Ghostscript on PDFs this test makes: pages in order from two
// gs processes, the cache, passwords, cancel, limits and bad files.
#include "support/importfixtures.h"

#include "app/messages.h"
#include "import/gsrun.h"
#include "import/pdfcache.h"
#include "import/translatethread.h"

#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {
constexpr int PlainPages = 6;

// Processes whose command line mentions text (Linux /proc).
int processesMentioning(const QString &text)
{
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
    return QDir(folder).entryList({"*.jpg"}, QDir::Files, QDir::Name);
}
} // namespace

class TestPdfConversion : public QObject {
    Q_OBJECT

    QTemporaryDir fWork;
    QString fPlain, fLocked, fMany;
    QString fGsRoot;

    TTranslateParams params(const QString &pdf, const QString &cacheRoot) const
    {
        TTranslateParams p;
        p.pdfFile = pdf;
        p.dpi = 20;
        p.gsRoot = fGsRoot;
        p.cacheRoot = cacheRoot;
        return p;
    }

private slots:
    void initTestCase()
    {
        LoadTestMessages();
        fGsRoot = RealGhostscriptRoot();
        QVERIFY(!fGsRoot.isEmpty());
        fPlain = MakePdf(fWork.path(), "report", PlainPages);
        fLocked = MakePdf(fWork.path(), "locked", 2, "secret");
        fMany = MakePdf(fWork.path(), "many", 40);
        QVERIFY(!fPlain.isEmpty() && !fLocked.isEmpty() && !fMany.isEmpty());
    }

    void pagesComeInPageOrder_data()
    {
        QTest::addColumn<int>("parallelRuns");
        QTest::newRow("one gs") << 1;
        QTest::newRow("two gs over the halves") << 2;
        QTest::newRow("more runs than pages") << PlainPages + 3;
    }
    void pagesComeInPageOrder()
    {
        QFETCH(int, parallelRuns);
        QTemporaryDir cache;
        TTranslateParams p = params(fPlain, cache.path());
        p.parallelRuns = parallelRuns;
        QList<int> progress;
        TTranslateHooks hooks;
        hooks.progress = [&](int done, int total) {
            QCOMPARE(total, PlainPages);
            progress << done;
        };
        const TTranslateResult result = TranslatePdf(p, hooks);
        QCOMPARE(result.status, TTranslateStatus::Done);
        QVERIFY(!result.fromCache);
        QCOMPARE(result.imageList.size(), PlainPages);
        for (int page = 1; page <= PlainPages; ++page) {
            const QString file = cache.path() + "/report20/report" + QString::number(page) + ".jpg";
            QCOMPARE(result.imageList.at(page - 1), file);
            // Each page has its own grey: a page renamed into the wrong place shows here.
            QVERIFY(qAbs(GreyAtCentre(file) - GreyOfPage(page, PlainPages)) <= 3);
        }
        // 612 x 792 points at 20 dpi.
        QCOMPARE(QImageReader(result.imageList.first()).size(), QSize(170, 220));
        QCOMPARE(jpgFiles(cache.path() + "/report20").size(), PlainPages);
        QVERIFY(!QFileInfo::exists(cache.path() + "/report20/.part2"));
        QVERIFY(!progress.isEmpty());
        QCOMPARE(progress.first(), 0);
        QCOMPARE(progress.last(), PlainPages);
    }

    void secondConversionComesFromCacheWithoutGhostscript()
    {
        QTemporaryDir cache;
        const TTranslateResult first = TranslatePdf(params(fPlain, cache.path()), {});
        QCOMPARE(first.status, TTranslateStatus::Done);
        // No Ghostscript at all now: only the cache can answer.
        TTranslateParams again = params(fPlain, cache.path());
        again.gsRoot.clear();
        const TTranslateResult second = TranslatePdf(again, {});
        QCOMPARE(second.status, TTranslateStatus::Done);
        QVERIFY(second.fromCache);
        QCOMPARE(second.imageList, first.imageList);
    }

    void cacheIsRebuilt_data()
    {
        QTest::addColumn<QString>("change");
        QTest::newRow("clear cache chosen") << "clear";
        QTest::newRow("stray extra picture") << "stray";
        QTest::newRow("a page missing") << "missing";
        QTest::newRow("a page cut short") << "truncated";
        QTest::newRow("the PDF changed") << "touched";
    }
    void cacheIsRebuilt()
    {
        QFETCH(QString, change);
        QTemporaryDir cache;
        QTemporaryDir source;
        const QString pdf = source.filePath("report.pdf");
        QVERIFY(QFile::copy(fPlain, pdf));
        QCOMPARE(TranslatePdf(params(pdf, cache.path()), {}).status, TTranslateStatus::Done);
        const QString folder = cache.path() + "/report20/";
        TTranslateParams again = params(pdf, cache.path());
        if (change == "clear") {
            again.clearCache = true;
        } else if (change == "stray") {
            QVERIFY(QFile::copy(folder + "report1.jpg", folder + "extra.jpg"));
        } else if (change == "missing") {
            QVERIFY(QFile::remove(folder + "report3.jpg"));
        } else if (change == "truncated") {
            QFile page(folder + "report" + QString::number(PlainPages) + ".jpg");
            QVERIFY(page.open(QIODevice::ReadWrite));
            QVERIFY(page.resize(page.size() / 2)); // the count of pictures stays right
        } else if (change == "touched") {
            QFile file(pdf);
            QVERIFY(file.open(QIODevice::Append));
            file.write("\n% appended\n");
        }
        const TTranslateResult result = TranslatePdf(again, {});
        QCOMPARE(result.status, TTranslateStatus::Done);
        QVERIFY(!result.fromCache);
        QCOMPARE(jpgFiles(folder).size(), PlainPages);
        for (int page = 1; page <= PlainPages; ++page)
            QVERIFY(qAbs(GreyAtCentre(result.imageList.at(page - 1)) - GreyOfPage(page, PlainPages)) <= 3);
    }

    void sameNameOtherFileGetsItsOwnFolder()
    {
        QTemporaryDir cache;
        QTemporaryDir other;
        const QString twin = MakePdf(other.path(), "report", 2);
        const TTranslateResult first = TranslatePdf(params(fPlain, cache.path()), {});
        const TTranslateResult second = TranslatePdf(params(twin, cache.path()), {});
        QCOMPARE(second.status, TTranslateStatus::Done);
        QCOMPARE(second.imageList.size(), 2);
        QVERIFY(QFileInfo(second.imageList.first()).path() != QFileInfo(first.imageList.first()).path());
        // The first file's pages are still its own and still cached.
        TTranslateParams again = params(fPlain, cache.path());
        again.gsRoot.clear();
        const TTranslateResult third = TranslatePdf(again, {});
        QVERIFY(third.fromCache);
        QCOMPARE(third.imageList, first.imageList);
    }

    void password_data()
    {
        QTest::addColumn<QList<std::optional<QString>>>("answers");
        QTest::addColumn<int>("pages");
        QTest::addColumn<int>("questions");
        using Answers = QList<std::optional<QString>>;
        QTest::addColumn<QString>("given"); // the password given beforehand
        QTest::addColumn<QList<bool>>("saysWrong"); // per question: it says the last one was wrong
        QTest::newRow("right at once") << Answers{QString("secret")} << 2 << 1 << QString() << QList<bool>{false};
        QTest::newRow("wrong, then right") << Answers{QString("guess"), QString(), QString("secret")} << 2 << 3
                                           << QString() << QList<bool>{false, true, true};
        QTest::newRow("wrong, then cancel") << Answers{QString("guess"), std::nullopt} << 0 << 2 << QString()
                                            << QList<bool>{false, true};
        QTest::newRow("cancel at once") << Answers{std::nullopt} << 0 << 1 << QString() << QList<bool>{false};
        QTest::newRow("wrong one given beforehand") << Answers{QString("secret")} << 2 << 1 << QString("old")
                                                    << QList<bool>{true};
    }
    void password()
    {
        QFETCH(QList<std::optional<QString>>, answers);
        QFETCH(int, pages);
        QFETCH(int, questions);
        QFETCH(QString, given);
        QFETCH(QList<bool>, saysWrong);
        QTemporaryDir cache;
        TScriptedPrompter prompter;
        prompter.textAnswers = answers;
        TTranslateParams p = params(fLocked, cache.path());
        if (!given.isEmpty())
            p.password = given;
        // The real thread: the question is put to the prompter on this (the window's) thread.
        TTranslateThread thread(p, &prompter);
        QSignalSpy finished(&thread, &QThread::finished);
        thread.start();
        QVERIFY(finished.wait(20000));
        QCOMPARE(thread.result().imageList.size(), pages);
        QCOMPARE(prompter.asked.size(), questions);
        QVERIFY(prompter.asked.first().contains(fLocked));
        const QString wrong = Msg(PdfMessages::PasswordRefused, fLocked);
        QVERIFY(!wrong.isEmpty());
        for (int i = 0; i < questions; ++i) {
            const QString &prompt = prompter.asked.at(i);
            // A window breaks lines at "\n" only; the path goes on a line of its own.
            QVERIFY2(!prompt.contains(QLatin1Char('\r')) && prompt.contains(QLatin1Char('\n') + fLocked), qPrintable(prompt));
            QCOMPARE(prompt.contains(wrong), saysWrong.at(i));
        }
        QCOMPARE(thread.result().status, pages ? TTranslateStatus::Done : TTranslateStatus::PasswordCancelled);
    }

    void plainPdfNeverAsks()
    {
        QTemporaryDir cache;
        TScriptedPrompter prompter;
        TTranslateThread thread(params(fPlain, cache.path()), &prompter);
        QSignalSpy finished(&thread, &QThread::finished);
        thread.start();
        QVERIFY(finished.wait(20000));
        QCOMPARE(thread.result().status, TTranslateStatus::Done);
        QVERIFY(prompter.asked.isEmpty());
    }

    void passwordGivenBeforehand()
    {
        QTemporaryDir cache;
        TTranslateParams p = params(fLocked, cache.path());
        p.password = QStringLiteral("secret");
        QCOMPARE(TranslatePdf(p, {}).imageList.size(), 2);
        p.password = QStringLiteral("wrong");
        p.clearCache = true;
        const TTranslateResult refused = TranslatePdf(p, {}); // nobody to ask
        QCOMPARE(refused.status, TTranslateStatus::PasswordCancelled);
        QVERIFY(refused.imageList.isEmpty());
    }

    void cancelKeepsWrittenPages()
    {
        QTemporaryDir cache;
        TTranslateParams p = params(fMany, cache.path());
        p.dpi = 150;
        const TPdfCache layout(fMany, p.dpi, cache.path());
        TTranslateThread thread(p, nullptr);
        // Cancel once the second page file has begun: the first one is then whole.
        connect(&thread, &TTranslateThread::progress, &thread, [&] {
            if (QFileInfo::exists(layout.pageFile(2)))
                thread.cancel();
        });
        QSignalSpy finished(&thread, &QThread::finished);
        thread.start();
        QVERIFY(finished.wait(60000));
        const TTranslateResult &result = thread.result();
        QCOMPARE(result.status, TTranslateStatus::Cancelled);
        QVERIFY(result.imageList.size() >= 1);
        QVERIFY(result.imageList.size() < 40);
        for (int page = 1; page <= result.imageList.size(); ++page) {
            QCOMPARE(result.imageList.at(page - 1), layout.pageFile(page));
            QVERIFY(IsCompleteJpeg(layout.pageFile(page)));
        }
        QCOMPARE(processesMentioning(layout.folder()), 0); // the gs processes it started have ended
        // An unfinished conversion is never taken for a cache.
        QVERIFY(!layout.isComplete(40));
        QVERIFY(!QFileInfo::exists(layout.folder() + ".part2"));
    }

    void stoppedAtLimits_data()
    {
        QTest::addColumn<QString>("fakeGs"); // empty: the real one
        QTest::addColumn<int>("pageTimeLimitMs");
        QTest::addColumn<int>("memoryLimitMb");
        QTest::addColumn<int>("dpi");
        QTest::addColumn<TTranslateStatus>("status");
        QTest::newRow("a page that never ends") << "exec /bin/sleep 30" << 300 << 1024 << 20 << TTranslateStatus::TimeLimit;
        QTest::newRow("too much memory") << "" << 60000 << 40 << 300 << TTranslateStatus::MemoryLimit;
        QTest::newRow("gs fails") << "echo 'Error: cannot read this' >&2; exit 1" << 60000 << 1024 << 20
                                  << TTranslateStatus::Failed;
        QTest::newRow("gs writes nothing") << "exit 0" << 60000 << 1024 << 20 << TTranslateStatus::Failed;
    }
    void stoppedAtLimits()
    {
        QFETCH(QString, fakeGs);
        QFETCH(int, pageTimeLimitMs);
        QFETCH(int, memoryLimitMb);
        QFETCH(int, dpi);
        QFETCH(TTranslateStatus, status);
        QTemporaryDir cache;
        QTemporaryDir fakeRoot;
        TTranslateParams p = params(fPlain, cache.path());
        if (!fakeGs.isEmpty())
            p.gsRoot = FakeGhostscriptRoot(fakeRoot.path(), fakeGs);
        p.dpi = dpi;
        p.limits.pageTimeLimitMs = pageTimeLimitMs;
        p.limits.memoryLimitBytes = qint64(memoryLimitMb) << 20;
        const TTranslateResult result = TranslatePdf(p, {});
        QCOMPARE(result.status, status);
        QVERIFY(!result.message.isEmpty());
        QVERIFY(result.imageList.size() < PlainPages);
        if (fakeGs.contains("cannot read"))
            QVERIFY(result.message.contains("cannot read this"));
        QVERIFY(!TPdfCache(fPlain, dpi, cache.path()).isComplete(PlainPages));
    }

    void badInput_data()
    {
        QTest::addColumn<QString>("content"); // written as the PDF; empty: no file at all
        QTest::addColumn<TTranslateStatus>("status");
        QTest::newRow("not a PDF") << "just some text\n" << TTranslateStatus::Unreadable;
        QTest::newRow("PostScript named .pdf") << "%!PS\n(x) print\n" << TTranslateStatus::Unreadable;
        QTest::newRow("missing file") << "" << TTranslateStatus::NoFile;
    }
    void badInput()
    {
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
        hooks.askPassword = [&](const QString &c, const QString &t) { return prompter.askText(c, t, true); };
        const TTranslateResult result = TranslatePdf(params(pdf, folder.filePath("cache")), hooks);
        QCOMPARE(result.status, status);
        QVERIFY(result.imageList.isEmpty());
        QVERIFY(!result.message.isEmpty());
        QVERIFY(prompter.asked.isEmpty()); // a damaged file is not a locked one
    }

    void noGhostscriptProgram()
    {
        QTemporaryDir cache;
        QTemporaryDir emptyRoot;
        TTranslateParams p = params(fPlain, cache.path());
        p.gsRoot = emptyRoot.path();
        const TTranslateResult result = TranslatePdf(p, {});
        QCOMPARE(result.status, TTranslateStatus::NoGhostscript);
        QVERIFY(result.imageList.isEmpty());
        QVERIFY(result.message.contains(emptyRoot.path()));
    }

    void commandLineOfOneRun()
    {
        // The command the product runs, spelled as an argument list.
        // The password is read from standard input ("-"), never given as an argument.
        QCOMPARE(GsArguments(96, 0, 0, "/c/report96/report%d.jpg", "/p/report.pdf"),
                 (QStringList{"-dSAFER", "-dBATCH", "-dNOPAUSE", "-dUseCropBox", "-dTextAlphaBits=4",
                              "-dGraphicsAlphaBits=4", "-dDOINTERPOLATE", "-sDEVICE=jpeg", "-dJPEGQ=80",
                              "-dDOINTERPOLATE", "-r96", "-o", "/c/report96/report%d.jpg", "-", "/p/report.pdf"}));
        QVERIFY(GsArguments(48, 21, 40, "o%d.jpg", "/p.pdf").contains("-dFirstPage=21"));
    }
};

QTEST_MAIN(TestPdfConversion)
#include "tst_pdfconversion.moc"
