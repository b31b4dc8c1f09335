// quirell-cli pdf stopped from outside: Ghostscript goes with it, and so do its temporary files.
#include "support/importfixtures.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <csignal>

namespace {
// The processes whose parent is pid, by their /proc entries.
QList<qint64> childrenOf(qint64 pid)
{
    QList<qint64> children;
    // Non-numeric entries such as "self" are skipped below.
    for (const QString &entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        bool number = false;
        const qint64 candidate = entry.toLongLong(&number);
        if (!number)
            continue;
        QFile stat(QStringLiteral("/proc/%1/stat").arg(candidate));
        // A process can end between the listing and this open; it is then skipped.
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        const QByteArray text = stat.readAll();
        // The command name sits in parentheses and may itself hold spaces or ')', so fields are
        // counted from the last ')'. After ") " comes the state (field 0), then the parent pid
        // (field 1).
        const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
        // Zombies ("Z") have already exited, so they are not counted as running children.
        if (fields.size() > 1 && fields.at(1).toLongLong() == pid && fields.at(0) != "Z")
            children.append(candidate);
    }
    return children;
}

bool isAlive(qint64 pid)
{
    // A missing stat entry means the process is gone and reaped, which counts as not alive.
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return false;
    const QByteArray text = stat.readAll();
    // A zombie has exited even if it is not yet reaped, so it also counts as dead.
    return !text.mid(text.lastIndexOf(')') + 2).startsWith('Z');
}

QString programOf(qint64 pid)
{
    // Empty when the link cannot be read, which then matches no program name.
    return QFile::symLinkTarget(QStringLiteral("/proc/%1/exe").arg(pid));
}

// Our temporary entries: everything this tool names with its stamp.
QStringList stampedEntries(const QString &folder)
{
    // Hidden entries are included, so a dot-file left behind still fails the check.
    return QDir(folder).entryList({QStringLiteral("*quirell-*")},
                                  QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
}
} // namespace

// Each run gets a private HOME and a TMPDIR of its own per signal, so the check on left-behind
// temporary files sees only that run's entries.
class TestCliPdfStop : public QObject {
    Q_OBJECT

    QTemporaryDir fWork;
    QString fPdf;

    void prepare(QProcess &cli, const QString &tempFolder)
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("HOME", fWork.filePath("home"));
        environment.insert("XDG_CONFIG_HOME", fWork.filePath("home/.config"));
        // The program's temporary files land in the folder that stampedEntries() later inspects.
        environment.insert("TMPDIR", tempFolder);
        environment.remove("QUIRELL_PROGRAM_DIR");
        cli.setProcessEnvironment(environment);
        // Only the program is set here; each caller sets its own arguments before starting.
        cli.setProgram(QStringLiteral(QUIRELL_PROGRAM_DIR "/quirell-cli"));
    }

private slots:
    void initTestCase()
    {
        QVERIFY(QDir().mkpath(fWork.filePath("home/Documents")));
        // Enough pages at a resolution high enough that Ghostscript runs for several seconds.
        fPdf = MakePdf(fWork.path(), QStringLiteral("long"), 40, QStringLiteral("pa\"ss\\"));
        QVERIFY(!fPdf.isEmpty());
    }

    void ghostscriptEndsWithTheCommand_data()
    {
        QTest::addColumn<int>("signalNumber");
        QTest::addColumn<int>("exitCode"); // -1: killed outright, no exit code
        QTest::newRow("SIGKILL") << int(SIGKILL) << -1;
        // A caught signal must end the program with 128 + its number (15, 2, 1). SIGKILL cannot be
        // caught, so that row expects a crash exit instead.
        QTest::newRow("SIGTERM") << int(SIGTERM) << 143;
        QTest::newRow("SIGINT") << int(SIGINT) << 130;
        QTest::newRow("SIGHUP") << int(SIGHUP) << 129;
    }
    void ghostscriptEndsWithTheCommand()
    {
        QFETCH(int, signalNumber);
        QFETCH(int, exitCode);
        const QString temp = fWork.filePath(QStringLiteral("tmp-%1").arg(signalNumber));
        QVERIFY(QDir().mkpath(temp));
        QProcess cli;
        prepare(cli, temp);
        cli.setArguments({"pdf", fPdf, "--project", fWork.filePath("long.xml"), "--dpi", "300", "--clear-cache",
                          "--password", "pass:pa\"ss\\"});
        cli.start();
        QVERIFY(cli.waitForStarted());

        QList<qint64> gs;
        QElapsedTimer clock;
        clock.start();
        // The list is rebuilt on every pass, so it holds only current children. The loop stops
        // once two gs children are seen, after 20 s, or when the CLI has already ended.
        while (gs.size() < 2 && clock.elapsed() < 20000 && cli.state() == QProcess::Running) {
            gs.clear();
            for (qint64 child : childrenOf(cli.processId())) {
                // Matched on the executable's path, so a gs binary is found whatever arguments it
                // was given.
                if (programOf(child).contains(QLatin1String("gs")))
                    gs.append(child);
            }
            QThread::msleep(20);
        }
        // One gs child is enough to go on; two were only waited for.
        QVERIFY2(!gs.isEmpty(), "Ghostscript did not start");
        QThread::msleep(300); // let it get going

        ::kill(pid_t(cli.processId()), signalNumber);
        QVERIFY(cli.waitForFinished(10000));
        QElapsedTimer afterStop;
        afterStop.start();
        if (exitCode < 0) {
            QCOMPARE(cli.exitStatus(), QProcess::CrashExit);
        } else {
            QCOMPARE(cli.exitStatus(), QProcess::NormalExit);
            QCOMPARE(cli.exitCode(), exitCode);
        }
        for (qint64 pid : gs) {
            // afterStop is started once, so the 2 s are shared by all gs processes, not given to
            // each one.
            while (isAlive(pid) && afterStop.elapsed() < 2000)
                QThread::msleep(20);
            QVERIFY2(!isAlive(pid), "Ghostscript outlived the command by more than 2 s");
        }

        if (exitCode < 0) {
            // Killed outright, it could clean nothing: the next run removes what it left.
            QProcess next;
            prepare(next, temp);
            next.setArguments({"pdf", fWork.filePath("missing.pdf"), "--project", fWork.filePath("none.xml")});
            next.start();
            QVERIFY(next.waitForFinished(30000));
        }
        // With any of the four signals, no stamped entry may remain in the run's temporary folder.
        QCOMPARE(stampedEntries(temp), QStringList());
    }
};

QTEST_GUILESS_MAIN(TestCliPdfStop)
#include "tst_clipdfstop.moc"
