// quirell-cli export: packs a project and its media into a magazine package (.amp).
#include "cli/clicommand.h"
#include "cli/cliprompter.h"

#include "app/apperror.h"
#include "app/folders.h"
#include "project/magazine.h"
#include "project/package.h"
#include "project/projectfile.h"

#include <QCommandLineParser>
#include <QFileInfo>
#include <QTextStream>

namespace {
int runExport(const QStringList &args)
{
    QCommandLineParser parser;
    parser.addPositionalArgument(QStringLiteral("PROJECT.xml"), QStringLiteral("The project file to pack."));
    const QCommandLineOption out(QStringLiteral("out"), QStringLiteral("The package file to write."),
                                 QStringLiteral("PACKAGE.amp"));
    const QCommandLineOption yes(QStringLiteral("yes"), QStringLiteral("Replace an existing package without asking."));
    parser.addOptions({out, yes});
    // --out is required along with the one project file; --yes is optional.
    if (const std::optional<int> exit = ParseCliArguments(
            parser, QStringLiteral("export"), args,
            [&] { return parser.positionalArguments().size() == 1 && parser.isSet(out); },
            QStringLiteral("give one project file and --out PACKAGE.amp.")))
        return *exit;
    QTextStream err(stderr);

    TMagazine magazine;
    // The project path is made absolute before loading.
    const TProjectLoadResult loaded =
        LoadProjectFromFile(magazine, QFileInfo(parser.positionalArguments().first()).absoluteFilePath());
    // Unlike build, missing page pictures only produce warnings here, and the export goes on
    // without them.
    for (const QString &missing : loaded.missingPictures)
        err << "quirell-cli export: page picture " << missing << " not found; the package goes without it.\n";

    // With --yes every question the export asks is answered Yes. Without it each one is refused
    // and recorded.
    TCliPrompter prompter(parser.isSet(yes));
    const QString package = QFileInfo(parser.value(out)).absoluteFilePath();
    // A false result leads to printing the refused questions and exit code 1.
    if (!ExportPackage(magazine, package, prompter)) {
        for (const QString &question : prompter.refusedQuestions())
            err << question << '\n';
        err << "quirell-cli export: answered No (give --yes to answer Yes); nothing was written.\n";
        return 1;
    }
    // Only the absolute package path goes to standard output, so a script can read it.
    QTextStream(stdout) << package << '\n';
    return 0;
}

const TCliCommandRegistration
    registration({QStringLiteral("export"), QStringLiteral("PROJECT.xml --out PACKAGE.amp [--yes]"),
                  QStringLiteral("Packs a project and its media files into a magazine package."), runExport});
} // namespace
