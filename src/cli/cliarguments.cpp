/*
 * Parses a sub-command's arguments behind the program name "quirell-cli <command>", so errors and
 * help name the command. Help is answered before complete() runs, so --help works without the
 * required arguments.
 */
#include "cli/clicommand.h"

#include <QCommandLineParser>
#include <QTextStream>

std::optional<int> ParseCliArguments(QCommandLineParser &parser, const QString &command, const QStringList &args,
                                     const std::function<bool()> &complete, const QString &usage)
{
    parser.addHelpOption();
    const QString program = QStringLiteral("quirell-cli ") + command;
    if (!parser.parse(QStringList{program} + args)) {
        QTextStream(stderr) << parser.errorText() << '\n';
        return 2;
    }
    if (parser.isSet(QStringLiteral("help"))) {
        QTextStream(stdout) << parser.helpText();
        return 0;
    }
    if (!complete()) {
        QTextStream(stderr) << program << ": " << usage << '\n';
        return 2;
    }
    return std::nullopt;
}
