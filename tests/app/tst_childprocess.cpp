/*
 * Tests child process confinement and scratch cleanup on Linux. ConfineChild is checked against a
 * processor-time limit and against the end of the thread that started the child, and
 * EndChildrenNow against running children; /proc is polled to see whether a pid still runs.
 * RemoveStaleScratch is given folders and files whose names carry this run's ScratchStamp or
 * EndedPid(), and TScratchGuard with RemoveRegisteredScratch is checked for what it removes.
 */
#include "app/childprocess.h"
#include "app/scratch.h"
#include "support/endedpid.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <csignal>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {
bool isRunning(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return false;
    const QByteArray text = stat.readAll();
    // The state letter follows the last ')', since the command name in parentheses may itself hold
    // ')' or spaces; from "123 (sleep) S ..." it reads 'S'. A zombie, 'Z', counts as ended, as
    // does a pid whose stat file is gone.
    return !text.mid(text.lastIndexOf(')') + 2).startsWith('Z');
}

bool endsWithin(qint64 pid, int ms)
{
    QElapsedTimer clock;
    clock.start();
    // This polls every 20 ms until the process ends or ms milliseconds have passed.
    while (isRunning(pid)) {
        if (clock.elapsed() > ms)
            return false;
        QThread::msleep(20);
    }
    return true;
}

} // namespace

class TestChildProcess : public QObject {
    Q_OBJECT
private slots:
    // The second wall: a child that spins is stopped by the system, not by our waiting.
    void cpuLimitStopsASpinningChild()
    {
        QProcess process;
        process.setProgram(QStringLiteral("/bin/sh"));
        process.setArguments({QStringLiteral("-c"), QStringLiteral("while :; do :; done")});
        ConfineChild(process, {1, 0, 0});
        process.start();
        QVERIFY(process.waitForStarted());
        // One second of processor time; on a busy machine that may take many seconds to use.
        QVERIFY2(process.waitForFinished(90000), "the processor-time limit did not stop the child");
        // A child ended by a signal is reported as CrashExit.
        QCOMPARE(process.exitStatus(), QProcess::CrashExit);
    }

    // The child dies with the thread that started it, even when nobody kills it: the same
    // holds when our whole process is killed.
    void childDiesWithTheThreadThatStartedIt()
    {
        qint64 pid = 0;
        std::thread starter([&pid] {
            // The QProcess is never deleted, so its destructor cannot be what ends the child.
            auto *process = new QProcess; // left running on purpose: nobody ends it
            process->setProgram(QStringLiteral("/bin/sleep"));
            process->setArguments({QStringLiteral("60")});
            ConfineChild(*process);
            process->start();
            if (process->waitForStarted())
                pid = process->processId();
        });
        // The thread is joined before pid is read, since the thread writes it.
        starter.join();
        QVERIFY(pid > 0);
        QVERIFY2(endsWithin(pid, 2000), "the child outlived the thread that started it");
    }

    void endChildrenNowKillsRunningChildren()
    {
        QProcess process;
        process.setProgram(QStringLiteral("/bin/sleep"));
        process.setArguments({QStringLiteral("60")});
        ConfineChild(process);
        process.start();
        QVERIFY(process.waitForStarted());
        EndChildrenNow();
        // The sleep would last 60 seconds, so finishing within 3 shows EndChildrenNow ended it.
        QVERIFY(process.waitForFinished(3000));
        QCOMPARE(process.exitStatus(), QProcess::CrashExit);
    }

    void staleScratchIsRemovedAndLiveScratchKept()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString mine = dir.filePath(QStringLiteral(".build-") + ScratchStamp() + QStringLiteral("abc"));
        const QString dead = dir.filePath(QStringLiteral(".build-quirell-%1-12345-abc").arg(EndedPid()));
        const QString deadFile = dir.filePath(QStringLiteral("x.amp.quirell-%1-99-def.tmp").arg(EndedPid()));
        const QString unrelated = dir.filePath(QStringLiteral("quirell-notes"));
        QVERIFY(QDir().mkpath(mine + QStringLiteral("/sub")));
        QVERIFY(QDir().mkpath(dead + QStringLiteral("/sub")));
        for (const QString &file : {deadFile, unrelated}) {
            QFile f(file);
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        // Two entries go, the folder and the file named with EndedPid(); the folder stamped for
        // this process and the name without the pattern stay.
        QCOMPARE(RemoveStaleScratch(dir.path()), 2);
        QVERIFY(QFileInfo::exists(mine));
        QVERIFY(QFileInfo::exists(unrelated));
        QVERIFY(!QFileInfo::exists(dead));
        QVERIFY(!QFileInfo::exists(deadFile));
    }

    // A swap stopped between setting the old folder aside and moving the new one in:
    // the old folder goes back.
    void folderSetAsideByADeadRunComesBack()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString aside = dir.filePath(QStringLiteral(".aside-quirell-%1-7-Magazine").arg(EndedPid()));
        QVERIFY(QDir().mkpath(aside));
        QFile(aside + QStringLiteral("/page.jpg")).open(QIODevice::WriteOnly);
        RemoveStaleScratch(dir.path());
        // The folder comes back under the name after its prefix, pid and number, "Magazine", with
        // its content.
        QVERIFY(QFileInfo::exists(dir.filePath(QStringLiteral("Magazine/page.jpg"))));
        QVERIFY(!QFileInfo::exists(aside));
    }

    void registeredScratchIsRemovedOnRequest()
    {
        QTemporaryDir dir;
        const QString folder = dir.filePath(QStringLiteral("work"));
        QVERIFY(QDir().mkpath(folder + QStringLiteral("/deep")));
        const QString kept = dir.filePath(QStringLiteral("kept"));
        QVERIFY(QDir().mkpath(kept));
        {
            // This guard is destroyed at the end of its block, so "kept" is no longer registered
            // when RemoveRegisteredScratch runs.
            TScratchGuard released(kept);
        }
        TScratchGuard guard(folder);
        RemoveRegisteredScratch();
        // The registered folder goes together with its nested content.
        QVERIFY(!QFileInfo::exists(folder));
        QVERIFY(QFileInfo::exists(kept));
    }
};

QTEST_GUILESS_MAIN(TestChildProcess)
#include "tst_childprocess.moc"
