#pragma once

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>

// Outside programs run from a program and an argument list, never through a shell.
// The runners work on any thread: the process lives on the calling thread, whose event
// loop keeps turning while it waits.

struct TRunOptions {
    QString workFolder;              // empty = ProgramFolder()
    QProcessEnvironment environment; // empty = inherit
    int timeoutMs = -1;              // -1 = no limit
    bool allowUserInput = false;     // let clicks and keys through while waiting (windows that offer Cancel)
    // Set from any thread to end the program; RunAndCapture then returns -1 with the output so far.
    const std::atomic_bool *cancel = nullptr;
    // Each line of output as it arrives, without its line end (a last unfinished line at the end).
    std::function<void(const QString &line)> outputLine;
};

// Runs program to its end and returns its exit code, with standard output and standard error
// merged into output, decoded by byte-order mark (UTF-8, UTF-16 LE/BE) or else as local 8-bit.
// Standard input reads as empty. Throws TAppError, naming the program and carrying the
// system's text, when the program is not found, cannot start, crashes or runs past the timeout.
// A process ended by KillProcessByName or options.cancel returns -1 with the output it wrote so far.
int RunAndCapture(const QString &program, const QStringList &arguments, QString &output,
                  const TRunOptions &options = {});

// Runs program in the caller's folder with our standard channels and returns its exit code;
// -1 when it cannot start or does not end normally.
int RunAndWait(const QString &program, const QStringList &arguments);

// Starts program and returns at once: 259 (still running) when it started, -1 otherwise.
int RunDetached(const QString &program, const QStringList &arguments);

// Ends the running processes this program started whose program file name (or whole program
// text) equals exeName, ignoring case and a ".exe" ending. Other processes are never touched.
// Our programs are console tools without windows, so onlyWindowless spares nothing. Returns true.
bool KillProcessByName(const QString &exeName, bool onlyWindowless);

// Decodes captured output by its byte-order mark, else as local 8-bit.
QString DecodeProgramOutput(const QByteArray &bytes);
