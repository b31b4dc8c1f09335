#pragma once

#include <QString>

#include <memory>

class QProcess;

// Walls around an outside program, set up in the child between fork and exec. Whatever
// happens to us (a kill, a crash, a signal), the child dies with the thread that started it,
// and a child that spins is stopped by the system when its processor time is used up.
struct TChildLimits {
    int cpuSeconds = 0;           // RLIMIT_CPU; 0 = none
    qint64 addressSpaceBytes = 0; // RLIMIT_AS; 0 = none
    int niceness = 0;             // added to the inherited priority
};

// Installs the walls on process (call before start()). The child gets SIGKILL when the
// thread that starts it ends, so start it from the thread that waits for it. While it
// runs, EndChildrenNow() can reach it.
void ConfineChild(QProcess &process, const TChildLimits &limits = {});

// Kills every confined child that still runs. Safe to call from any thread.
void EndChildrenNow();

// The start time of a process as /proc gives it (clock ticks after boot), empty when the
// process does not exist. With the pid it names one process, even after the pid is reused.
QString ProcessStartTime(qint64 pid);

// Kills process when it still runs and waits up to waitMs for its end. A QProcess destroyed
// while its program runs writes "QProcess: Destroyed while process ... is still running" to
// standard error; every path that gives one up ends it here first.
void EndAndWait(QProcess &process, int waitMs = 60'000);

// Deletes a QProcess only after EndAndWait, so an exception that unwinds past a running child
// ends it instead of leaving Qt's complaint and the child behind.
struct TEndingDelete {
    void operator()(QProcess *process) const;
};
using TChildProcess = std::unique_ptr<QProcess, TEndingDelete>;
TChildProcess NewChildProcess();
