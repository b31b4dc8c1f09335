#pragma once

#include <QString>
#include <QStringList>

#include <functional>

// One sub-command of quirell-cli. Each command lives in its own cmd_*.cpp and registers
// itself with a static TCliCommandRegistration, so commands never touch a shared file.
struct TCliCommand {
    QString name;     // "images", "build", ...
    QString synopsis; // one usage line, without the program name
    QString summary;  // one sentence for --help
    // Receives the arguments after the command name; returns the process exit code.
    std::function<int(const QStringList &args)> run;
};

const QList<TCliCommand> &CliCommands();

struct TCliCommandRegistration {
    explicit TCliCommandRegistration(TCliCommand command);
};
