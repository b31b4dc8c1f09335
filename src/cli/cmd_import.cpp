// quirell-cli import: unpacks a magazine package into the data folder's Magazines/ and opens
// its project; prints the path of the opened project file.
#include "cli/clicommand.h"
#include "cli/cliprompter.h"

#include "app/folders.h"
#include "settings/user.h"
#include "project/magazine.h"
#include "project/package.h"

#include <QCommandLineParser>
#include <QFileInfo>
#include <QTextStream>

namespace {
int runImport(const QStringList &args)
{
    QCommandLineParser parser;
    parser.addPositionalArgument(QStringLiteral("PACKAGE.amp"), QStringLiteral("The package to unpack."));
    const QCommandLineOption yes(QStringLiteral("yes"), QStringLiteral("Replace an existing magazine folder without asking."));
    parser.addOption(yes);
    parser.addHelpOption();
    QTextStream err(stderr);
    if (!parser.parse(QStringList{QStringLiteral("quirell-cli import")} + args)) {
        err << parser.errorText() << '\n';
        return 2;
    }
    if (parser.isSet(QStringLiteral("help"))) {
        QTextStream(stdout) << parser.helpText();
        return 0;
    }
    if (parser.positionalArguments().size() != 1) {
        err << "quirell-cli import: give one package file.\n";
        return 2;
    }

    TMagazine magazine;
    TUser projectValues(DataFolder() + QStringLiteral("UserConfig"));
    TCliPrompter prompter(parser.isSet(yes));
    if (!ImportPackage(magazine, projectValues, QFileInfo(parser.positionalArguments().first()).absoluteFilePath(), prompter)) {
        for (const QString &question : prompter.refusedQuestions())
            err << question << '\n';
        err << "quirell-cli import: answered No (give --yes to answer Yes); nothing was changed.\n";
        return 1;
    }
    QTextStream(stdout) << magazine.projectPath() << '\n';
    return 0;
}

const TCliCommandRegistration registration({QStringLiteral("import"), QStringLiteral("PACKAGE.amp [--yes]"),
                                            QStringLiteral("Unpacks a magazine package and opens its project."), runImport});
} // namespace
