// quirell-cli preview: the magazine in the desktop browser before building, served from a
// private temporary folder on the loopback address until interrupted.
#include "cli/clicommand.h"
#include "cli/projectsite.h"
#include "cli/quitonsignal.h"

#include "app/apperror.h"
#include "app/browser.h"
#include "publish/previewserver.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QTextStream>

namespace {

// Writes the site into a temporary folder, serves it, and runs the Qt event loop. Its return value
// is the loop's exit code; when it returns, QTemporaryDir's destructor removes the folder.
int runPreview(const QStringList &args)
{
    QCommandLineParser parser;
    parser.addPositionalArgument(QStringLiteral("PROJECT"), QStringLiteral("The project file (.xml)."));
    const QCommandLineOption noOpen(QStringLiteral("no-open"),
                                    QStringLiteral("Only print the address; open no browser."));
    parser.addOption(noOpen);
    if (const std::optional<int> exit = ParseCliArguments(
            parser, QStringLiteral("preview"), args, [&] { return parser.positionalArguments().size() == 1; },
            QStringLiteral("give exactly one project file.")))
        return *exit;
    QTextStream err(stderr);
    // Readable by this user only (mkdtemp's 0700), removed when the preview ends.
    QTemporaryDir folder(QDir::tempPath() + QStringLiteral("/quirell-preview-XXXXXX"));
    // On failure the preview stops before anything is written or served.
    if (!folder.isValid())
        throw TAppError(QStringLiteral("Cannot create a temporary folder: %1").arg(folder.errorString()));
    const QString site = folder.filePath(QStringLiteral("site"));
    // This flag is never set, so the site is always written whole; the page count WriteProjectSite
    // returns is not needed here.
    const std::atomic_bool cancelled{false};
    (void)WriteProjectSite(parser.positionalArguments().first(), site, cancelled);

    TPreviewServer server(site);
    if (!server.start())
        throw TAppError(QStringLiteral("Cannot listen on the loopback address."));
    // Set up only once the server listens; the interrupt's effect shows as exec below returning.
    QuitOnInterrupt();
    const QUrl address = server.url().resolved(QUrl(QStringLiteral("index.html")));
    // Printed before the browser is tried, so the address is shown even with --no-open or when no
    // browser opens.
    QTextStream(stdout) << address.toString() << Qt::endl;
    err << "Serving the preview until interrupted (Ctrl+C)." << Qt::endl;
    if (!parser.isSet(noOpen) && !OpenInBrowser(address))
        err << "Could not open a browser; open the address above." << Qt::endl;
    return QCoreApplication::exec();
}

const TCliCommandRegistration registration({
    QStringLiteral("preview"),
    QStringLiteral("PROJECT.xml [--no-open]"),
    QStringLiteral("Serves the magazine's reader on 127.0.0.1 and opens it in the browser, until interrupted."),
    runPreview,
});

} // namespace
