// quirell-cli import: unpacks a magazine package into the data folder's Magazines/ and opens
// its project; prints the path of the opened project file.
#include "cli/clicommand.h"
#include "cli/cliprompter.h"

#include "app/folders.h"
#include "project/magazine.h"
#include "project/package.h"

#include <QCommandLineParser>
#include <QFileInfo>
#include <QTextStream>

namespace {
// Returns 0 after printing the opened project's path. It returns 1 when ImportPackage gives false
// after the prompter refused a question, or the parse exit code when arguments are wrong.
int runImport(const QStringList &args)
{
    QCommandLineParser parser;
    parser.addPositionalArgument(QStringLiteral("PACKAGE.amp"), QStringLiteral("The package to unpack."));
    const QCommandLineOption yes(QStringLiteral("yes"),
                                 QStringLiteral("Replace an existing magazine folder without asking."));
    parser.addOption(yes);
    if (const std::optional<int> exit = ParseCliArguments(
            parser, QStringLiteral("import"), args, [&] { return parser.positionalArguments().size() == 1; },
            QStringLiteral("give one package file.")))
        return *exit;
    QTextStream err(stderr);

    TMagazine magazine;
    // Built from --yes; without it, the questions the prompter turns down are collected and
    // printed below.
    TCliPrompter prompter(parser.isSet(yes));
    // The package path is made absolute first; a false result means the import stopped at a
    // refused question and, per the message below, changed nothing.
    if (!ImportPackage(magazine, QFileInfo(parser.positionalArguments().first()).absoluteFilePath(), prompter)) {
        for (const QString &question : prompter.refusedQuestions())
            err << question << '\n';
        err << "quirell-cli import: answered No (give --yes to answer Yes); nothing was changed.\n";
        return 1;
    }
    // Only the project path goes to stdout; questions and the refusal note go to stderr.
    QTextStream(stdout) << magazine.projectPath() << '\n';
    return 0;
}

const TCliCommandRegistration registration({QStringLiteral("import"), QStringLiteral("PACKAGE.amp [--yes]"),
                                            QStringLiteral("Unpacks a magazine package and opens its project."),
                                            runImport});
} // namespace
