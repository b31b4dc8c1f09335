/*
 * Loads a project file into a magazine and refuses it when any picture is missing. It then writes
 * the reader site from the pages, the cover settings and a user configuration set to the project's
 * settings. Each warning goes to standard error behind "warning: ", and the page count is
 * returned.
 */
#include "cli/projectsite.h"

#include "app/folders.h"
#include "app/mediamessages.h"
#include "app/messages.h"
#include "settings/user.h"
#include "publish/readersite.h"
#include "model/coverconfig.h"
#include "project/magazine.h"
#include "project/projectfile.h"

#include <QTextStream>

int WriteProjectSite(const QString &projectFile, const QString &folder, const std::atomic_bool &cancelled)
{
    TMagazine magazine;
    const TProjectLoadResult loaded = LoadProjectFromFile(magazine, projectFile);
    // A site that silently lost pages is not what the user asked for.
    if (!loaded.missingPictures.isEmpty())
        RaiseMsg(MediaMessages::FileMissing, loaded.missingPictures.first());
    const TCoverConfig cover = MakeCoverConfig(magazine.projectSettings(), magazine.customProperties());
    TUser user(DataFolder() + QStringLiteral("UserConfig"));
    user.setProjectSettings(magazine.projectSettings());
    const QStringList warnings = WriteReaderSite(magazine.pages(), cover, user, folder, cancelled);
    QTextStream err(stderr);
    for (const QString &warning : warnings)
        err << "warning: " << warning << '\n';
    // Counted before ClearPages() empties the magazine.
    const int pageCount = magazine.pageCount();
    magazine.ClearPages();
    return pageCount;
}
