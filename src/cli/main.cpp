/*
 * Runs the command-line tool. Each command file's static registration object adds its command to
 * one shared list before main starts. main then looks up the command named by the first argument
 * and passes it the remaining arguments. A TAppError thrown by a command prints its text and gives
 * exit code 1. No arguments or an unknown name give 2.
 */
#include "cli/clicommand.h"

#include "app/messages.h"
#include "app/scratch.h"
#include "cli/stopsignals.h"

#include <QCoreApplication>
#include <QTextStream>

#include <algorithm>

namespace {
// A function-local static is built on first use, so registrations made from other files' static
// initializers find the list ready whatever order those files are initialized in.
QList<TCliCommand> &registry()
{
    static QList<TCliCommand> commands;
    return commands;
}

void printUsage(QTextStream &out)
{
    out << "Usage: quirell-cli COMMAND [ARGUMENTS]\n\n"
           "Builds Quirell magazines without a window.\n\nCommands:\n";
    // Sorts a copy by name for the usage text, leaving the registry in registration order.
    QList<TCliCommand> sorted = registry();
    std::sort(sorted.begin(), sorted.end(), [](const auto &a, const auto &b) { return a.name < b.name; });
    for (const TCliCommand &c : sorted)
        out << "  quirell-cli " << c.name << ' ' << c.synopsis << "\n      " << c.summary << '\n';
    out << "\n  quirell-cli --help   shows this text\n";
}
} // namespace

const QList<TCliCommand> &CliCommands()
{
    return registry();
}

TCliCommandRegistration::TCliCommandRegistration(TCliCommand command)
{
    registry().append(std::move(command));
}

int main(int argc, char *argv[])
{
    HandleStopSignals();
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Quirell"));
    LoadMessages(Messages, MessageCount - 1, QStringLiteral("Language/English.lng"), QStringLiteral("Strings"));

    QTextStream out(stdout);
    QTextStream err(stderr);
    QStringList args = app.arguments().mid(1);
    if (args.isEmpty() || args.first() == QLatin1String("--help") || args.first() == QLatin1String("-h")) {
        printUsage(out);
        // With no arguments at all the usage is printed as a misuse and exit code 2 is returned;
        // an explicit --help or -h returns 0.
        return args.isEmpty() ? 2 : 0;
    }
    // The command name is removed, so the command's run function sees only its own arguments.
    const QString name = args.takeFirst();
    for (const TCliCommand &c : registry()) {
        if (c.name != name)
            continue;
        // Runs only once a command name has matched, so usage and unknown names leave scratch
        // folders alone.
        RemoveStaleScratchEverywhere(); // what killed runs left behind
        try {
            // Whatever the command returns becomes the process exit code; only TAppError is caught
            // here, other exceptions pass through.
            return c.run(args);
        } catch (const TAppError &e) {
            err << e.text() << '\n';
            return 1;
        }
    }
    err << "quirell-cli: unknown command '" << name << "'. Try quirell-cli --help.\n";
    return 2;
}
