/*
 * Runs outside programs through QProcess and waits in a local event loop with an optional timeout
 * and cancel polling. A locked registry holds the pids of started programs with their start times.
 * The runners register a pid after start and unregister it after the wait. KillProcessByName sends
 * SIGKILL only where the start time still matches and marks the entry killed, so the runner
 * returns -1 instead of throwing.
 */
#include "app/process.h"

#include "app/apperror.h"
#include "app/childprocess.h"
#include "app/folders.h"
#include "app/paths.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QProcess>
#include <QStandardPaths>
#include <QStringDecoder>
#include <QThread>
#include <QTimer>

#include <algorithm>

#include <csignal>
#include <sys/types.h>

namespace {

// Processes we started and that may still run, so KillProcessByName ends only our own.
// The start time from /proc guards against a pid that was reused after our process ended.
struct TStartedProcess {
    qint64 pid = 0;
    QString program;
    QString startTime;
    // Set by KillProcessByName under the lock and read back by unregisterProcess, so the runner
    // can tell our kill from a crash.
    bool killed = false;
};

QMutex registryLock;
QList<TStartedProcess> registry;

void registerProcess(qint64 pid, const QString &program)
{
    if (pid <= 0)
        return;
    QMutexLocker lock(&registryLock);
    registry.append({pid, program, ProcessStartTime(pid), false});
}

// Removes the entry and tells whether KillProcessByName ended it.
bool unregisterProcess(qint64 pid)
{
    QMutexLocker lock(&registryLock);
    for (qsizetype i = 0; i < registry.size(); ++i) {
        if (registry.at(i).pid == pid) {
            const bool killed = registry.at(i).killed;
            registry.removeAt(i);
            return killed;
        }
    }
    return false;
}

QString comparableName(QString name)
{
    name = name.toUpper();
    if (name.endsWith(QLatin1String(".EXE")))
        name.chop(4);
    return name;
}

QString workFolderOf(const TRunOptions &options)
{
    return options.workFolder.isEmpty() ? ProgramFolder() : options.workFolder;
}

bool programExists(const QString &program, const QString &workFolder)
{
    // A program given with a folder is looked up relative to the work folder; a bare name is
    // searched for on PATH.
    if (program.contains(QLatin1Char('/')))
        return QFileInfo(QDir(workFolder).absoluteFilePath(program)).isFile();
    return !QStandardPaths::findExecutable(program).isEmpty();
}

QString lastLines(const QString &output, int count = 5)
{
    QStringList lines = output.trimmed().split(QLatin1Char('\n'));
    if (lines.size() > count)
        lines = lines.mid(lines.size() - count);
    return lines.join(QLatin1Char('\n')).trimmed();
}

[[noreturn]] void raiseStartFailure(const QProcess &process, const QString &workFolder)
{
    const QString program = process.program();
    // Separates a missing program from one that exists but would not start, since QProcess reports
    // both as a start failure.
    if (!programExists(program, workFolder))
        throw TAppError(
            QStringLiteral("Cannot run \"%1\": the program was not found (%2).").arg(program, process.errorString()));
    throw TAppError(QStringLiteral("Cannot run \"%1\": it failed to start (%2).").arg(program, process.errorString()));
}

// Hands complete lines of the captured bytes to the caller as they arrive.
class TLineSplitter {
public:
    explicit TLineSplitter(std::function<void(const QString &)> sink) : fSink(std::move(sink)) {}
    // Bytes may end mid-line, so the tail after the last newline waits in fPending for the next
    // chunk or for finish(). With no sink, nothing is buffered.
    void add(const QByteArray &bytes)
    {
        if (!fSink)
            return;
        fPending += bytes;
        qsizetype end;
        while ((end = fPending.indexOf('\n')) >= 0) {
            emitLine(fPending.left(end));
            fPending.remove(0, end + 1);
        }
    }
    void finish()
    {
        if (fSink && !fPending.isEmpty())
            emitLine(fPending);
        fPending.clear();
    }

private:
    void emitLine(QByteArray line)
    {
        if (line.endsWith('\r'))
            line.chop(1);
        fSink(QString::fromLocal8Bit(line));
    }
    std::function<void(const QString &)> fSink;
    QByteArray fPending;
};

// Waits for a started process while the calling thread's events keep flowing.
// Returns true when the timeout ended it; cancelled tells whether the cancel flag did.
bool waitWithEvents(QProcess &process, int timeoutMs, bool allowUserInput, const std::atomic_bool *cancel = nullptr,
                    bool *cancelled = nullptr)
{
    if (process.state() == QProcess::NotRunning)
        return false;
    // A local loop, unlike waitForFinished, lets queued signals run on this thread while waiting,
    // including readyReadStandardOutput for the line sink.
    QEventLoop loop;
    QObject::connect(&process, &QProcess::finished, &loop, &QEventLoop::quit);
    bool timedOut = false;
    QTimer timer;
    timer.setSingleShot(true);
    if (timeoutMs >= 0) {
        QObject::connect(&timer, &QTimer::timeout, &loop, [&] {
            timedOut = true;
            process.kill();
        });
        timer.start(timeoutMs);
    }
    QTimer cancelPoll;
    if (cancel) {
        QObject::connect(&cancelPoll, &QTimer::timeout, &loop, [&] {
            if (cancel->load()) {
                *cancelled = true;
                process.kill();
            }
        });
        // The cancel flag is an atomic with no signal, so it is polled every 50 ms.
        cancelPoll.start(50);
    }
    if (cancel && cancel->load()) {
        *cancelled = true;
        process.kill();
    }
    try {
        loop.exec(allowUserInput ? QEventLoop::AllEvents : QEventLoop::ExcludeUserInputEvents);
    } catch (...) {
        // A handler failed (an output line that could not be taken): the program goes with us.
        EndAndWait(process);
        throw;
    }
    // Covers a loop that returned before the process finished, so that the exit status and code
    // are final before they are read.
    if (process.state() != QProcess::NotRunning)
        process.waitForFinished(-1);
    return timedOut;
}

// Behind the timeout: a program that spins where nothing waits for it (we were killed) is
// stopped by the system once it has used what the timeout allows on every core.
int cpuSecondsFor(int timeoutMs)
{
    constexpr int WithoutTimeout = 3600;
    if (timeoutMs < 0)
        return WithoutTimeout;
    // Example: 8 cores and 10000 ms give 8 × (10 + 1) + 30 = 118 CPU seconds; a timeout under one
    // second still counts as one second.
    return std::max(1, QThread::idealThreadCount()) * (timeoutMs / 1000 + 1) + 30;
}
} // namespace

QString DecodeProgramOutput(const QByteArray &bytes)
{
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return QString::fromUtf8(bytes.mid(3));
    if (bytes.startsWith("\xFF\xFE")) {
        QStringDecoder decoder(QStringConverter::Utf16LE);
        return decoder.decode(bytes.mid(2));
    }
    if (bytes.startsWith("\xFE\xFF")) {
        QStringDecoder decoder(QStringConverter::Utf16BE);
        return decoder.decode(bytes.mid(2));
    }
    return QString::fromLocal8Bit(bytes);
}

int RunAndCapture(const QString &program, const QStringList &arguments, QString &output, const TRunOptions &options)
{
    output.clear();
    const QString workFolder = workFolderOf(options);
    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    process.setWorkingDirectory(workFolder);
    if (!options.environment.isEmpty())
        process.setProcessEnvironment(options.environment);
    process.setProcessChannelMode(QProcess::MergedChannels);
    QByteArray captured;
    TLineSplitter lines(options.outputLine);
    // Each chunk goes both to captured, for a single decode at the end, and to the line splitter,
    // which decodes each line as local 8-bit.
    QObject::connect(&process, &QProcess::readyReadStandardOutput, [&] {
        const QByteArray bytes = process.readAllStandardOutput();
        captured += bytes;
        lines.add(bytes);
    });
    ConfineChild(process, {cpuSecondsFor(options.timeoutMs), 0, 0});

    process.start();
    if (!process.waitForStarted(-1))
        raiseStartFailure(process, workFolder);
    process.closeWriteChannel(); // a program that asks for input gets end-of-file, not a hang
    const qint64 pid = process.processId();
    registerProcess(pid, program);
    bool timedOut = false;
    bool cancelled = false;
    // If the wait throws (the sink failed), the registry entry is still removed before the
    // exception passes on.
    try {
        timedOut = waitWithEvents(process, options.timeoutMs, options.allowUserInput, options.cancel, &cancelled);
    } catch (...) {
        unregisterProcess(pid);
        throw;
    }
    // This must come before the exit status is read: a SIGKILL from KillProcessByName shows as a
    // crash, and this turns it into -1 instead of a throw.
    const bool killedByUs = unregisterProcess(pid);
    const QByteArray rest = process.readAllStandardOutput();
    captured += rest;
    lines.add(rest);
    lines.finish();
    output = DecodeProgramOutput(captured);

    // Cancel and our own kill are checked before the timeout: a timeout also kills the program,
    // but only timedOut turns that into an error.
    if (killedByUs || cancelled)
        return -1;
    if (timedOut)
        throw TAppError(QStringLiteral("\"%1\" did not finish within %2 seconds and was stopped.\n%3")
                            .arg(program)
                            .arg(options.timeoutMs / 1000.0)
                            .arg(lastLines(output))
                            .trimmed());
    if (process.exitStatus() == QProcess::CrashExit)
        throw TAppError(QStringLiteral("\"%1\" crashed (%2).\n%3")
                            .arg(program, process.errorString(), lastLines(output))
                            .trimmed());
    return process.exitCode();
}

int RunAndWait(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    // ForwardedChannels makes the program write straight to this process's own standard output and
    // error.
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    ConfineChild(process, {cpuSecondsFor(-1), 0, 0});
    process.start();
    if (!process.waitForStarted(-1))
        return -1;
    const qint64 pid = process.processId();
    registerProcess(pid, program);
    waitWithEvents(process, -1, false);
    const bool killedByUs = unregisterProcess(pid);
    if (killedByUs || process.exitStatus() != QProcess::NormalExit)
        return -1;
    return process.exitCode();
}

int RunDetached(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    qint64 pid = 0;
    // The pid is registered so that KillProcessByName can end the program; nothing here waits for
    // it or unregisters it.
    if (!process.startDetached(&pid))
        return -1;
    registerProcess(pid, program);
    return 259;
}

bool KillProcessByName(const QString &exeName, bool onlyWindowless)
{
    Q_UNUSED(onlyWindowless)
    const QString wanted = comparableName(exeName);
    QMutexLocker lock(&registryLock);
    for (qsizetype i = 0; i < registry.size();) {
        TStartedProcess &p = registry[i];
        // Matches either the file-name part or the whole program text, so "/opt/x/tool" matches
        // both "tool" and "TOOL.EXE".
        const bool matches = comparableName(FileNamePart(p.program)) == wanted || comparableName(p.program) == wanted;
        if (!matches) {
            ++i;
            continue;
        }
        // An empty result means no process has that pid now; a different value means the pid now
        // belongs to another process.
        const QString startTime = ProcessStartTime(p.pid);
        if (startTime.isEmpty() || startTime != p.startTime) { // ended, and the pid may be someone else's now
            registry.removeAt(i);
            continue;
        }
        ::kill(pid_t(p.pid), SIGKILL);
        p.killed = true;
        ++i;
    }
    return true;
}
