#include "app/childprocess.h"

#include <QFile>
#include <QList>
#include <QMutex>
#include <QProcess>

#include <memory>
#include <utility>

#include <csignal>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <unistd.h>

namespace {
struct TLiveChild {
    qint64 pid = 0;
    QString startTime;
};

QMutex childrenLock;
QList<TLiveChild> liveChildren;

void forget(qint64 pid)
{
    QMutexLocker lock(&childrenLock);
    liveChildren.removeIf([pid](const TLiveChild &child) { return child.pid == pid; });
}

void setLimit(int resource, rlim_t value)
{
    const rlimit limit{value, value};
    setrlimit(resource, &limit);
}
} // namespace

QString ProcessStartTime(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return {};
    const QByteArray text = stat.readAll();
    // The name field may hold blanks and brackets; the fields after its last ')' are plain.
    const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
    return fields.size() > 19 ? QString::fromLatin1(fields.at(19)) : QString();
}

void ConfineChild(QProcess &process, const TChildLimits &limits)
{
    const pid_t parent = getpid();
    // Runs in the child between fork and exec: only async-signal-safe calls.
    process.setChildProcessModifier([parent, limits] {
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (getppid() != parent) // the parent ended before the line above took effect
            _exit(127);
        if (limits.cpuSeconds > 0)
            setLimit(RLIMIT_CPU, rlim_t(limits.cpuSeconds));
        if (limits.addressSpaceBytes > 0)
            setLimit(RLIMIT_AS, rlim_t(limits.addressSpaceBytes));
        if (limits.niceness != 0)
            (void)::nice(limits.niceness);
    });
    // The pid is gone from the QProcess by the time it reports the end.
    auto pid = std::make_shared<qint64>(0);
    QObject::connect(&process, &QProcess::started, &process, [&process, pid] {
        *pid = process.processId();
        QMutexLocker lock(&childrenLock);
        liveChildren.append({*pid, ProcessStartTime(*pid)});
    });
    QObject::connect(&process, &QProcess::stateChanged, &process, [pid](QProcess::ProcessState state) {
        if (state == QProcess::NotRunning && *pid != 0)
            forget(std::exchange(*pid, 0));
    });
}

void EndChildrenNow()
{
    QMutexLocker lock(&childrenLock);
    for (const TLiveChild &child : std::as_const(liveChildren)) {
        // A pid whose start time changed belongs to someone else now.
        if (!child.startTime.isEmpty() && ProcessStartTime(child.pid) == child.startTime)
            ::kill(pid_t(child.pid), SIGKILL);
    }
}

void EndAndWait(QProcess &process, int waitMs)
{
    if (process.state() == QProcess::NotRunning)
        return;
    process.kill();
    process.waitForFinished(waitMs);
}

void TEndingDelete::operator()(QProcess *process) const
{
    if (process)
        EndAndWait(*process);
    delete process;
}

TChildProcess NewChildProcess()
{
    return TChildProcess(new QProcess);
}
