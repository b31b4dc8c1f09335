#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class QCommandLineParser;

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

// Adds --help to parser and reads the arguments of "quirell-cli <command>"; complete() then says
// whether everything the command needs was given. The exit code to end with (0 after printing
// the help; 2 after naming the mistake, or "quirell-cli <command>: <usage>"), or nullopt to go on.
std::optional<int> ParseCliArguments(QCommandLineParser &parser, const QString &command, const QStringList &args,
                                     const std::function<bool()> &complete, const QString &usage);
