/*
 * Turns stop signals into an orderly exit through a pipe. The handler only writes the signal
 * number as one byte. A detached thread blocked on the other end then ends the children, removes
 * scratch files and exits with 128 plus that number.
 */
#include "cli/stopsignals.h"

#include "app/childprocess.h"
#include "app/scratch.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <thread>
#include <unistd.h>

namespace {
int signalPipe[2] = {-1, -1};

// Only a write is safe here; the work is done by the watcher thread.
void onStopSignal(int signalNumber)
{
    const unsigned char number = static_cast<unsigned char>(signalNumber);
    (void)!::write(signalPipe[1], &number, 1);
}

void watch()
{
    unsigned char number = 0;
    ssize_t got = 0;
    do {
        got = ::read(signalPipe[0], &number, 1);
    } while (got < 0 && errno == EINTR);
    if (got != 1)
        return;
    EndChildrenNow();
    RemoveRegisteredScratch();
    _exit(128 + number);
}
} // namespace

void HandleStopSignals()
{
    if (::pipe2(signalPipe, O_CLOEXEC) != 0)
        return;
    std::thread(watch).detach();
    struct sigaction action = {};
    action.sa_handler = onStopSignal;
    sigemptyset(&action.sa_mask);
    for (int signalNumber : {SIGINT, SIGTERM, SIGHUP})
        sigaction(signalNumber, &action, nullptr);
}
