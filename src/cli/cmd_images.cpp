// quirell-cli images: a new project whose pages are picture files, or the pictures of folders,
// taken as the "Add image files" and "Add images from folder" commands take them.
#include "cli/clicommand.h"

#include "app/apperror.h"
#include "app/folders.h"
#include "app/paths.h"
#include "model/projectsettings.h"
#include "import/pagesources.h"
#include "project/magazine.h"
#include "project/newmagazine.h"
#include "project/projectfile.h"

#include <QCommandLineParser>
#include <QFileInfo>
#include <QTextStream>

namespace {
// Resolves every positional argument to absolute picture paths, keeping argument order, and writes
// one project holding those pages. It returns 0, or the exit code ParseCliArguments gives when
// parsing ends the run; failures leave as TAppError.
int runImages(const QStringList &args)
{
    QCommandLineParser parser;
    parser.addPositionalArgument(QStringLiteral("FILE_OR_FOLDER"),
                                 QStringLiteral("Picture files and folders of pictures, in page order."));
    const QCommandLineOption project(QStringLiteral("project"), QStringLiteral("The project file to write."),
                                     QStringLiteral("OUT.xml"));
    parser.addOption(project);
    // The lambda demands at least one path and the --project option; without them
    // ParseCliArguments prints the message and hands back an exit code.
    if (const std::optional<int> exit = ParseCliArguments(
            parser, QStringLiteral("images"), args,
            [&] { return !parser.positionalArguments().isEmpty() && parser.isSet(project); },
            QStringLiteral("give at least one picture file or folder and --project OUT.xml.")))
        return *exit;
    QTextStream err(stderr);

    QStringList pictures;
    for (const QString &argument : parser.positionalArguments()) {
        const QFileInfo info(argument);
        // A folder contributes the list ImagesInFolder gives for its absolute path after
        // AddTrailingBackslash. A file that exists but fails IsImageFile is only warned about,
        // while a path that does not exist stops the run before anything is written.
        if (info.isDir())
            pictures += ImagesInFolder(AddTrailingBackslash(info.absoluteFilePath()));
        else if (info.isFile() && IsImageFile(argument))
            pictures.append(info.absoluteFilePath());
        else if (!info.exists())
            throw TAppError(QStringLiteral("%1 does not exist.").arg(argument));
        else
            err << "quirell-cli images: " << argument << " is not a picture file; left out.\n";
    }
    // Folders without pictures and skipped files can leave the list empty; the run stops here so
    // no project without pages is saved.
    if (pictures.isEmpty())
        throw TAppError(QStringLiteral("No picture files were found."));

    TMagazine magazine;
    magazine.AddPages(pictures);
    TProjectSettings projectValues;
    SetNewMagazineDefaults(projectValues); // as the window's "New magazine": the project builds as it is
    magazine.setProjectSettings(projectValues);
    // A relative --project path resolves against the current folder; this absolute path is both
    // written and printed, followed by the number of collected pictures.
    const QString projectFile = QFileInfo(parser.value(project)).absoluteFilePath();
    SaveProjectToFile(magazine, projectFile);
    QTextStream(stdout) << projectFile << ": " << pictures.size() << " pages\n";
    return 0;
}

const TCliCommandRegistration
    registration({QStringLiteral("images"), QStringLiteral("FILE_OR_FOLDER... --project OUT.xml"),
                  QStringLiteral("Writes a new project whose pages are the given pictures."), runImages});
} // namespace
