// The program the interruption test kills: prints "ready", does one saving job the way the
// program does it, then prints "done". Its files are left for the test to judge.
//
//   quirell-kill-child project FILE.xml NAME PAGES PICTURE   a project of PAGES pages of PICTURE
//   quirell-kill-child settings BASEPATH NAME                 the settings file, with NAME in it
//   quirell-kill-child export FILE.xml PACKAGE.amp            a package of a project, replacing
//   quirell-kill-child import PACKAGE.amp                     the package into the data folder
#include "app/apperror.h"
#include "project/magazine.h"
#include "project/package.h"
#include "project/projectfile.h"
#include "settings/user.h"
#include "support/scriptedprompter.h"

#include <QCoreApplication>
#include <QStringList>

#include <cstdio>

namespace {

int saveProject(const QStringList &a)
{
    TMagazine magazine;
    TProjectSettings values;
    values.ApplicationName = a.at(1);
    magazine.setProjectSettings(values);
    QStringList pages;
    for (int i = a.at(2).toInt(); i > 0; --i)
        pages.append(a.at(3));
    magazine.AddPages(pages);
    SaveProjectToFile(magazine, a.at(0));
    return 0;
}

int saveSettings(const QStringList &a)
{
    TUser settings(a.at(0));
    settings.LoadConfigs();
    settings.ApplicationName = a.at(1);
    settings.SaveConfigs();
    return 0;
}

int exportPackage(const QStringList &a)
{
    TMagazine magazine;
    (void)LoadProjectFromFile(magazine, a.at(0));
    TScriptedPrompter yes({}, TPrompter::Answer::Yes);
    return ExportPackage(magazine, a.at(1), yes) ? 0 : 1;
}

int importPackage(const QStringList &a)
{
    TMagazine magazine;
    TScriptedPrompter yes({}, TPrompter::Answer::Yes);
    return ImportPackage(magazine, a.at(0), yes) ? 0 : 1;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    const QString job = args.value(0);
    const QStringList rest = args.mid(1);
    // The test times its kill from here, so the moments fall inside the job, not the start-up.
    std::printf("ready\n");
    std::fflush(stdout);
    try {
        int result = 2;
        if (job == QLatin1String("project") && rest.size() == 4)
            result = saveProject(rest);
        else if (job == QLatin1String("settings") && rest.size() == 2)
            result = saveSettings(rest);
        else if (job == QLatin1String("export") && rest.size() == 2)
            result = exportPackage(rest);
        else if (job == QLatin1String("import") && rest.size() == 1)
            result = importPackage(rest);
        else
            std::fprintf(stderr, "quirell-kill-child: unknown job\n");
        if (result == 0)
            std::printf("done\n");
        return result;
    } catch (const TAppError &error) {
        std::fprintf(stderr, "%s\n", qPrintable(error.text()));
        return 1;
    }
}
