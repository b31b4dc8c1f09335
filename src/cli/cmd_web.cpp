// quirell-cli web: the magazine as a static web site (the reader and its assets) for a
// publisher's own server.
#include "cli/clicommand.h"
#include "cli/projectsite.h"

#include <QCommandLineParser>
#include <QDir>
#include <QTextStream>

namespace {

// Writes the site into --out and prints its page count. It returns 0, or the parse exit code;
// failures from WriteProjectSite leave as exceptions.
int runWeb(const QStringList &args)
{
    QCommandLineParser parser;
    parser.addPositionalArgument(QStringLiteral("PROJECT"), QStringLiteral("The project file (.xml)."));
    const QCommandLineOption out(QStringLiteral("out"),
                                 QStringLiteral("The folder of the site (created with its parents when missing)."),
                                 QStringLiteral("FOLDER"));
    parser.addOption(out);
    // The lambda also refuses an --out given with empty text, not only a missing option.
    if (const std::optional<int> exit = ParseCliArguments(
            parser, QStringLiteral("web"), args,
            [&] { return parser.positionalArguments().size() == 1 && !parser.value(out).isEmpty(); },
            QStringLiteral("give exactly one project file and --out FOLDER.")))
        return *exit;
    // This flag is never set, so the site is always written whole.
    const std::atomic_bool cancelled{false};
    const int pages = WriteProjectSite(parser.positionalArguments().first(), parser.value(out), cancelled);
    // A relative --out path resolves against the current folder; the message shows the absolute
    // path with native separators.
    QTextStream(stdout) << "Wrote the web site of " << pages << " pages to "
                        << QDir::toNativeSeparators(QDir(parser.value(out)).absolutePath()) << '\n';
    return 0;
}

const TCliCommandRegistration registration({
    QStringLiteral("web"),
    QStringLiteral("PROJECT.xml --out FOLDER"),
    QStringLiteral("Writes the magazine as a static web site (index.html, the reader and the assets) into FOLDER."),
    runWeb,
});

} // namespace
