// A PDF password reaches Ghostscript whatever characters it holds, and never by a way
// another user of the machine could read: no command line, no file.
#include "support/importfixtures.h"

#include "import/translate.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <thread>

namespace {
// True when any process's command line holds secret.
bool anyCommandLineHolds(const QByteArray &secret)
{
    // Every /proc entry is read, including non-numeric ones; arguments in cmdline are separated by
    // NUL bytes, so a plain substring search finds a password held in any single argument.
    for (const QString &pid : QDir("/proc").entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile cmdline("/proc/" + pid + "/cmdline");
        if (cmdline.open(QIODevice::ReadOnly) && cmdline.readAll().contains(secret))
            return true;
    }
    return false;
}

// True when a file under folder holds secret.
bool anyFileHolds(const QString &folder, const QByteArray &secret)
{
    // Searches recursively, including hidden files.
    for (QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories); it.hasNext();) {
        QFile file(it.next());
        if (file.open(QIODevice::ReadOnly) && file.readAll().contains(secret))
            return true;
    }
    return false;
}
} // namespace

class TestGsPassword : public QObject {
    Q_OBJECT
    QTemporaryDir fWork;

private slots:
    void initTestCase() { LoadTestMessages(); }

    void anyPasswordOpensThePdfAndStaysSecret_data()
    {
        QTest::addColumn<QString>("password");
        // Each password carries its own number, so a hit can only come from this row's run and not
        // from an earlier row's file or process.
        QTest::newRow("plain") << "canary-plain-7781";
        QTest::newRow("double quote") << "canary\"quote-7782";
        QTest::newRow("backslash") << "canary\\slash-7783";
        QTest::newRow("backslash before a quote") << "canary\\\"both-7784";
        QTest::newRow("ends with a backslash") << "canary-end-7785\\";
        QTest::newRow("blank and hash") << "canary #blank 7786";
        // Given as UTF-8 bytes; the secret is searched for in the same encoding.
        QTest::newRow("not ASCII") << QString::fromUtf8("canary-\xc3\xa4\xc3\xb6-7787");
    }
    void anyPasswordOpensThePdfAndStaysSecret()
    {
        QFETCH(QString, password);
        // The counter gives each row its own name (locked1, locked2, …), so PDFs and temporary
        // folders are never reused.
        static int made = 0;
        const QString name = QStringLiteral("locked%1").arg(++made);
        const QString pdf = MakePdf(fWork.path(), name, 8, password);
        QVERIFY(!pdf.isEmpty());
        QTemporaryDir cache;
        const QString temp = fWork.filePath(QStringLiteral("tmp-") + name);
        QVERIFY(QDir().mkpath(temp));
        // Pointing TMPDIR here makes any temporary file of the conversion land in the folder the
        // watcher scans; it is removed again after the run.
        qputenv("TMPDIR", QFile::encodeName(temp));

        TTranslateParams params;
        params.pdfFile = pdf;
        params.dpi = 60;
        // The machine's real Ghostscript, so the password has to get through the real program.
        params.gsRoot = RealGhostscriptRoot();
        params.cacheRoot = cache.path();
        params.password = password;

        // Watch every command line, and the temporary folder, while gs runs.
        const QByteArray secret = password.toUtf8();
        std::atomic_bool done{false};
        std::atomic_bool seen{false};
        // Polls every 2 ms until the conversion returns; done and seen are atomic because this
        // thread and the test thread both touch them.
        std::thread watcher([&] {
            while (!done) {
                if (anyCommandLineHolds(secret) || anyFileHolds(temp, secret))
                    seen = true;
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            }
        });
        // With no hooks there is nobody to ask, so only the given password can open the PDF.
        const TTranslateResult result = TranslatePdf(params, {});
        done = true;
        // Joined before seen is read, so a sighting from the watcher's last pass is not missed.
        watcher.join();
        qunsetenv("TMPDIR");

        QCOMPARE(result.status, TTranslateStatus::Done);
        QCOMPARE(result.imageList.size(), 8);
        // The conversion must also succeed, so a password that never reached gs cannot pass this
        // check.
        QVERIFY2(!seen, "the password was readable outside this process");
    }
};

QTEST_GUILESS_MAIN(TestGsPassword)
#include "tst_gspassword.moc"
