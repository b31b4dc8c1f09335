#pragma once

#include <QtGlobal>

#include <sys/wait.h>
#include <unistd.h>

// The pid of a process that has ended: what a killed run's stamp names.
inline qint64 EndedPid()
{
    const pid_t pid = fork();
    if (pid == 0)
        _exit(0);
    waitpid(pid, nullptr, 0);
    return pid;
}
