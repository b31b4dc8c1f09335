// quirell-cli pdf: a new project whose pages are the pages of a PDF file, converted by
// Ghostscript or Poppler through the same conversion and cache as the "Add PDF file" command.
#include "cli/clicommand.h"
#include "cli/passwordoption.h"

#include "app/apperror.h"
#include "app/folders.h"
#include "app/messages.h"
#include "model/projectsettings.h"
#include "settings/user.h"
#include "import/ghostscript.h"
#include "import/translate.h"
#include "project/magazine.h"
#include "project/newmagazine.h"
#include "project/projectfile.h"

#include <QCommandLineParser>
#include <QFileInfo>
#include <QTextStream>

#include <unistd.h>

namespace {
// "--password" takes the forms of the other commands (env:NAME, file:PATH, stdin, pass:TEXT);
// any other value is the password itself.
QString passwordValue(const QString &value)
{
    // Only these prefixes and the exact word "stdin" are read through ReadPasswordOption. Example:
    // "env:PDFPASS" reads that variable, while "secret" is returned unchanged as the password.
    for (const char *form : {"env:", "file:", "pass:"}) {
        if (value.startsWith(QLatin1String(form)))
            return ReadPasswordOption(QStringLiteral("--password"), value);
    }
    if (value == QLatin1String("stdin"))
        return ReadPasswordOption(QStringLiteral("--password"), value);
    return value;
}

// Serves as the hook TranslatePdf calls when the PDF needs a password. Returning nullopt means no
// answer could be had.
std::optional<QString> askOnTerminal(const QString &, const QString &text)
{
    // Tests stdin even though PromptPassword reads from /dev/tty, so a piped stdin means no prompt
    // at all.
    if (!isatty(STDIN_FILENO))
        return std::nullopt;
    try {
        QString prompt = text;
        // Folds the hook's text onto one line: each newline becomes a space, then double spaces
        // become single. Example: "Password\nneeded" becomes the prompt "Password needed: ".
        prompt.replace(QLatin1Char('\n'), QLatin1Char(' ')).replace(QLatin1String("  "), QLatin1String(" "));
        return PromptPassword(prompt.trimmed() + QStringLiteral(": "));
    } catch (const TAppError &) {
        return std::nullopt;
    }
}

// Parses with its own help option rather than ParseCliArguments. Every argument error returns 2,
// help returns 0, and later failures leave as TAppError.
int runPdf(const QStringList &args)
{
    QCommandLineParser parser;
    parser.addPositionalArgument(QStringLiteral("FILE.pdf"),
                                 QStringLiteral("The PDF file whose pages become the magazine's pages."));
    const QCommandLineOption project(QStringLiteral("project"), QStringLiteral("The project file to write."),
                                     QStringLiteral("OUT.xml"));
    const QCommandLineOption dpi(QStringLiteral("dpi"),
                                 QStringLiteral("Resolution of the page pictures, 10 to 1000 (96)."),
                                 QStringLiteral("N"), QStringLiteral("96"));
    const QCommandLineOption keepPdf(QStringLiteral("keep-pdf"),
                                     QStringLiteral("The app keeps the PDF file itself instead of the page pictures."));
    const QCommandLineOption password(
        QStringLiteral("password"),
        QStringLiteral("The PDF's password: env:NAME, file:PATH, stdin, pass:TEXT or the "
                       "text itself. Asked for on the terminal when needed and left out."),
        QStringLiteral("PASS"));
    const QCommandLineOption clearCache(QStringLiteral("clear-cache"),
                                        QStringLiteral("Drop the cached pictures of this file and resolution first."));
    const QCommandLineOption engine(QStringLiteral("engine"),
                                    QStringLiteral("What renders the pages: gs (Ghostscript, the default) or poppler "
                                                   "(built in, on all cores, needs no Ghostscript)."),
                                    QStringLiteral("ENGINE"), PdfEngineName(TPdfEngine::Ghostscript));
    parser.addOptions({project, dpi, keepPdf, password, clearCache, engine});
    parser.addHelpOption();
    QTextStream err(stderr);
    // QCommandLineParser::parse treats the first element as the program name, so one is put in
    // front of the arguments.
    if (!parser.parse(QStringList{QStringLiteral("quirell-cli pdf")} + args)) {
        err << parser.errorText() << '\n';
        return 2;
    }
    // The help text goes to stdout and the run stops before any check.
    if (parser.isSet(QStringLiteral("help"))) {
        QTextStream(stdout) << parser.helpText();
        return 0;
    }
    bool numeric = false;
    // The default "96" keeps numeric true when --dpi is left out. Example: "5" and "2000" fail the
    // range check below, and "abc" fails the numeric one.
    const int resolution = parser.value(dpi).toInt(&numeric);
    // PdfEngineNamed gives nothing for an unknown name such as "mupdf", which fails the check
    // below.
    const std::optional<TPdfEngine> renderer = PdfEngineNamed(parser.value(engine));
    if (parser.positionalArguments().size() != 1 || !parser.isSet(project) || !numeric || resolution < 10
        || resolution > 1000 || !renderer) {
        err << "quirell-cli pdf: give one PDF file, --project OUT.xml, a --dpi from 10 to 1000 and an --engine "
               "gs or poppler.\n";
        return 2;
    }

    const QString pdfFile = QFileInfo(parser.positionalArguments().first()).absoluteFilePath();
    const QString projectFile = QFileInfo(parser.value(project)).absoluteFilePath();
    if (!QFileInfo(pdfFile).isFile())
        RaiseMsg(PdfMessages::FileMissing, pdfFile);
    // Said before the pages are made, not after a conversion that may take minutes.
    if (const QFileInfo folder(QFileInfo(projectFile).absolutePath()); !folder.isDir())
        throw TAppError(QStringLiteral("Cannot write the project file \"%1\": the folder \"%2\" does not exist.")
                            .arg(projectFile, folder.filePath()));
    const TUser &settings = UserSettings();
    TTranslateParams params;
    params.pdfFile = pdfFile;
    params.dpi = resolution;
    params.clearCache = parser.isSet(clearCache);
    params.engine = *renderer;
    // The Ghostscript root is taken from the user settings even when Poppler is chosen.
    params.gsRoot = GhostscriptRoot(settings.gsPathType, settings.gsPath);
    // Stops early only for Ghostscript that is neither found nor set in the settings; Poppler
    // needs no such check.
    if (params.engine == TPdfEngine::Ghostscript && FindGhostscript().isEmpty() && settings.gsPath.isEmpty())
        RaiseMsg(PdfMessages::NoGhostscriptKnown);
    // Without --password, a password is asked for only if the conversion calls askOnTerminal.
    if (parser.isSet(password))
        params.password = passwordValue(parser.value(password));

    TTranslateHooks hooks;
    hooks.askPassword = askOnTerminal;
    // Holds the last count printed, so repeated reports of the same count do not redraw. Each new
    // count rewrites the same terminal line through "\r".
    int shown = -1;
    hooks.progress = [&err, &shown](int done, int total) {
        if (total > 0 && done != shown) {
            shown = done;
            err << '\r' << Msg(PdfMessages::Progress, done, total);
            err.flush();
        }
    };
    const TTranslateResult result = TranslatePdf(params, hooks);
    // Ends the "\r" progress line, so the next message starts on a fresh line.
    if (result.pageCount > 0) {
        err << '\n';
        err.flush();
    }
    if (result.status != TTranslateStatus::Done) {
        // The pictures written so far stay in the cache; the project is written only whole.
        throw TAppError(result.message.isEmpty() ? Msg(PdfMessages::PasswordRefused, pdfFile) : result.message);
    }

    TMagazine magazine;
    // --keep-pdf marks the pages as PageTypePdf, otherwise as PageTypeImage; the PDF path is
    // passed either way.
    magazine.AddPages(result.imageList, parser.isSet(keepPdf) ? PageTypePdf : PageTypeImage, pdfFile);
    TProjectSettings projectValues;
    SetNewMagazineDefaults(projectValues); // as the window's "New magazine": the project builds as it is
    magazine.setProjectSettings(projectValues);
    SaveProjectToFile(magazine, projectFile);
    // fromCache adds a note when the pictures were reused rather than converted again.
    QTextStream(stdout) << projectFile << ": " << result.imageList.size() << " pages"
                        << (result.fromCache ? " (from the cache)" : "") << '\n';
    return 0;
}

const TCliCommandRegistration
    registration({QStringLiteral("pdf"),
                  QStringLiteral("FILE.pdf --project OUT.xml [--dpi N] [--keep-pdf] "
                                 "[--password PASS] [--clear-cache] [--engine gs|poppler]"),
                  QStringLiteral("Makes a new project whose pages are the pages of a PDF file."), runPdf});
} // namespace
