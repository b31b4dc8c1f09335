#include "app/apperror.h"
#include "app/process.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>

namespace {
const QString Shell = QStringLiteral("/bin/sh");

QString failureText(const QString &program, const QStringList &arguments, const TRunOptions &options = {})
{
    try {
        QString output;
        RunAndCapture(program, arguments, output, options);
    } catch (const TAppError &e) {
        return e.text();
    }
    return {};
}

bool isRunning(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return false;
    const QByteArray text = stat.readAll();
    return !text.mid(text.lastIndexOf(')') + 2).startsWith('Z');
}
} // namespace

class TestProcess : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { qputenv("QUIRELL_PROGRAM_DIR", QUIRELL_PROGRAM_DIR); }

    // An output line that cannot be taken unwinds through the wait: the program is ended and
    // waited for before its QProcess goes, so Qt has nothing to complain about on stderr.
    void failingLineSinkEndsTheProgram()
    {
        QTest::failOnWarning(QRegularExpression(QStringLiteral("QProcess: Destroyed while process")));
        QTemporaryDir dir;
        const QString pidFile = dir.filePath(QStringLiteral("pid"));
        TRunOptions options;
        options.timeoutMs = 30'000;
        options.outputLine = [](const QString &) { throw TAppError(QStringLiteral("no room for the line")); };
        QString output;
        QVERIFY_THROWS_EXCEPTION(
            TAppError,
            RunAndCapture(
                Shell, {QStringLiteral("-c"), QStringLiteral("echo $$ > '%1'; echo line; exec sleep 30").arg(pidFile)},
                output, options));
        QFile file(pidFile);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(!isRunning(file.readAll().trimmed().toLongLong()));
    }

    void capturesAndDecodesOutput_data()
    {
        QTest::addColumn<QString>("script");
        QTest::addColumn<QString>("expected");
        QTest::newRow("nothing written") << "true"
                                         << "";
        QTest::newRow("plain") << "printf 'one two'"
                               << "one two";
        QTest::newRow("stdout and stderr merged") << "printf 'out '; printf 'err' >&2"
                                                  << "out err";
        QTest::newRow("utf-8 with mark") << "printf '\\357\\273\\277\\303\\244x'" << QString::fromUtf8("äx");
        QTest::newRow("utf-16 le with mark") << "printf '\\377\\376h\\000\\344\\000'" << QString::fromUtf8("hä");
        QTest::newRow("utf-16 be with mark") << "printf '\\376\\377\\000h\\000i'"
                                             << "hi";
        QTest::newRow("stdin reads as empty") << "cat; printf done"
                                              << "done";
    }
    void capturesAndDecodesOutput()
    {
        QFETCH(QString, script);
        QFETCH(QString, expected);
        QString output = "stale";
        QCOMPARE(RunAndCapture(Shell, {"-c", script}, output), 0);
        QCOMPARE(output, expected);
    }

    void exitCodeFolderAndEnvironment()
    {
        QString output;
        QCOMPARE(RunAndCapture(Shell, {"-c", "exit 3"}, output), 3);
        QTemporaryDir dir;
        TRunOptions options;
        options.workFolder = dir.path();
        options.environment.insert("QUIRELL_TEST_VALUE", "seen");
        QCOMPARE(RunAndCapture(Shell, {"-c", "printf '%s|%s' \"$(pwd -P)\" \"$QUIRELL_TEST_VALUE\""}, output, options),
                 0);
        QCOMPARE(output, QFileInfo(dir.path()).canonicalFilePath() + "|seen");
        RunAndCapture(Shell, {"-c", "pwd -P"}, output);
        QCOMPARE(output.trimmed() + "/", QFileInfo(QUIRELL_PROGRAM_DIR).canonicalFilePath() + "/");
    }

    void argumentsAreNeverShellText()
    {
        QString output;
        RunAndCapture("/bin/echo", {"a b", "$(touch /tmp/quirell-should-not-exist)", ";", "|"}, output);
        QCOMPARE(output, QString("a b $(touch /tmp/quirell-should-not-exist) ; |\n"));
        QVERIFY(!QFile::exists("/tmp/quirell-should-not-exist"));
    }

    void failuresAreTold_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("timeoutMs");
        QTest::addColumn<QStringList>("mustContain");
        QTest::newRow("missing program") << "quirell-no-such-program" << QStringList{} << -1
                                         << QStringList{"not found", "No such file or directory"};
        QTest::newRow("missing path") << "/nowhere/tool" << QStringList{} << -1
                                      << QStringList{"not found", "/nowhere/tool"};
        QTest::newRow("crash") << Shell << QStringList{"-c", "echo last words; kill -SEGV $$"} << -1
                               << QStringList{"crashed", "last words"};
        QTest::newRow("timeout") << Shell << QStringList{"-c", "echo started; sleep 5"} << 300
                                 << QStringList{"did not finish", "started"};
    }
    void failuresAreTold()
    {
        QFETCH(QString, program);
        QFETCH(QStringList, arguments);
        QFETCH(int, timeoutMs);
        QFETCH(QStringList, mustContain);
        TRunOptions options;
        options.timeoutMs = timeoutMs;
        const QString text = failureText(program, arguments, options);
        for (const QString &part : mustContain)
            QVERIFY2(text.contains(part), qPrintable(text));
    }

    void notExecutableFailsToStart()
    {
        QTemporaryDir dir;
        const QString script = dir.filePath("tool.sh");
        QFile f(script);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("#!/bin/sh\necho hi\n");
        f.close();
        const QString text = failureText(script, {});
        QVERIFY2(text.contains("failed to start") && text.contains("ermission"), qPrintable(text));
    }

    void eventsKeepFlowingWhileWaiting()
    {
        int ticks = 0;
        QTimer timer;
        connect(&timer, &QTimer::timeout, [&] { ++ticks; });
        timer.start(20);
        QString output;
        RunAndCapture(Shell, {"-c", "sleep 0.3"}, output);
        QVERIFY2(ticks >= 5, qPrintable(QString::number(ticks)));
    }

    void runsOnAWorkerThread()
    {
        QString output;
        int code = -2;
        QThread *worker = QThread::create([&] { code = RunAndCapture(Shell, {"-c", "printf worker"}, output); });
        worker->start();
        QVERIFY(worker->wait(10000));
        delete worker;
        QCOMPARE(code, 0);
        QCOMPARE(output, QString("worker"));
    }

    void killEndsOnlyOurOwnProcesses()
    {
        QProcess stranger; // not started through the runners: must survive
        stranger.start("sleep", {"30"});
        QVERIFY(stranger.waitForStarted());

        QString output;
        int code = -2;
        QThread *worker = QThread::create([&] { code = RunAndCapture("sleep", {"30"}, output); });
        worker->start();
        QTest::qWait(300);
        QElapsedTimer clock;
        clock.start();
        QVERIFY(KillProcessByName("SLEEP.EXE", true));
        QVERIFY(worker->wait(5000));
        delete worker;
        QCOMPARE(code, -1);
        QVERIFY(clock.elapsed() < 5000);
        QCOMPARE(stranger.state(), QProcess::Running);
        stranger.kill();
        stranger.waitForFinished();
    }

    void outputLinesAsTheyArrive()
    {
        QStringList lines;
        TRunOptions options;
        options.outputLine = [&](const QString &line) { lines << line; };
        QString output;
        QCOMPARE(RunAndCapture(Shell, {"-c", "printf 'one\\r\\ntwo\\n'; sleep 0.2; printf 'three'"}, output, options),
                 0);
        QCOMPARE(lines, (QStringList{"one", "two", "three"}));
        QCOMPARE(output, QString("one\r\ntwo\nthree"));
    }

    void cancelEndsTheProgram()
    {
        std::atomic_bool cancel = false;
        TRunOptions options;
        options.cancel = &cancel;
        options.outputLine = [&](const QString &) { cancel = true; };
        QElapsedTimer clock;
        clock.start();
        QString output;
        QCOMPARE(RunAndCapture(Shell, {"-c", "echo started; exec sleep 30"}, output, options), -1);
        QCOMPARE(output, QString("started\n"));
        QVERIFY(clock.elapsed() < 20000);
    }

    void waitAndDetached()
    {
        QCOMPARE(RunAndWait(Shell, {"-c", "exit 4"}), 4);
        QCOMPARE(RunAndWait("quirell-no-such-program", {}), -1);
        QCOMPARE(RunDetached("quirell-no-such-program", {}), -1);
        QTemporaryDir dir;
        const QString pidFile = dir.filePath("pid");
        QCOMPARE(RunDetached(Shell, {"-c", QString("echo $$ > %1; exec sleep 30").arg(pidFile)}), 259);
        QTRY_VERIFY(QFile(pidFile).size() > 0);
        QFile f(pidFile);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const qint64 pid = f.readAll().trimmed().toLongLong();
        QVERIFY(isRunning(pid));
        KillProcessByName("sh", false);
        QTRY_VERIFY(!isRunning(pid));
    }
};

QTEST_GUILESS_MAIN(TestProcess)
#include "tst_process.moc"
