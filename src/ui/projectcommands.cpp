// The project commands of the main window: new, load, save, rename, import, export and the
// commands of the File and Help menus that leave the page list alone.
#include "ui/mainwindow.h"

#include "app/browser.h"
#include "app/about.h"
#include "app/folders.h"
#include "app/messages.h"
#include "app/numbers.h"
#include "app/paths.h"
#include "app/prompter.h"
#include "settings/user.h"
#include "project/commands/projectsettingscommand.h"
#include "project/magazine.h"
#include "project/newmagazine.h"
#include "project/packageexportjob.h"
#include "project/packageimportjob.h"
#include "project/projectfile.h"
#include "project/projectloadjob.h"
#include "project/projectsavejob.h"
#include "ui/cover/coversettings.h"
#include "ui/editor/pageeditor.h"
#include "ui/pagelistmodel.h"
#include "ui/pdf/gspath.h"
#include "ui/publish/publishwizard.h"
#include "ui/thumbnailloader.h"
#include "ui/windowdialogs.h"
#include "ui/windowjob.h"
#include "ui/windowmessages.h"
#include "ui_mainwindow.h"

#include <QFileInfo>
#include <QScopeGuard>
#include <QMessageBox>

namespace {

const QString ProjectFilter = QStringLiteral("XML Documents(*.xml)");
const QString PackageFilter = QStringLiteral("Android magazine files(*.amp)");

// The folder of a remembered file, or fallback when none is remembered.
QString StartFolder(const QString &rememberedFile, const QString &fallback)
{
    // Example: a remembered /home/u/mags/a.xml starts in /home/u/mags; an empty fallback leaves
    // the folder choice to the dialog.
    return rememberedFile.isEmpty() ? fallback : QFileInfo(rememberedFile).absolutePath();
}

QString ProjectsFolder()
{
    return DataFolder() + QStringLiteral("Projects/");
}

} // namespace

// Returns true when the caller may go on and drop the magazine: it is unmodified, the user
// answered No, or Yes led to a successful save. Cancel or a failed save returns false. message is
// a message id, formatted with the file name or the new-magazine name.
bool TfrmMain::AskSaveChanges(int message)
{
    if (!fMagazine->isModified())
        return true;
    const QString path = fMagazine->projectPath();
    // A path made only of blanks counts as unsaved.
    const QString name = path.trimmed().isEmpty() ? NewMagazineName : FileNamePart(path);
    switch (fPrompter->ask(Msg(message, name), TPrompter::Buttons::YesNoCancel)) {
    case TPrompter::Answer::Yes:
        // Going on after a failed or cancelled save would lose the changes.
        return actSaveProjectExecute();
    case TPrompter::Answer::No:
        return true;
    default:
        return false;
    }
}

void TfrmMain::SetNewMagazineDefaults()
{
    // Not a step: a new magazine starts a new history. The settings record follows.
    TProjectSettings values = fMagazine->projectSettings();
    ::SetNewMagazineDefaults(values);
    fMagazine->setProjectSettings(values);
    // guarded's result is not checked, so the reset continues even if saving the user settings
    // fails.
    guarded([] { UserSettings().SaveConfigs(); });
}

void TfrmMain::ResetToNewMagazine()
{
    // Pages and thumbnails go first, then settings, path and caption. The modified flag is cleared
    // after them, so those resets leave the fresh magazine unmodified.
    fMagazine->ClearPages();
    fLoader->clear();
    setStatusText({});
    SetNewMagazineDefaults();
    fMagazine->setProjectPath({});
    fMagazine->setCaption(QStringLiteral("Quirell-") + NewMagazineName);
    fMagazine->setModified(false);
    RefreshWindowState();
    ShowSelectedPage();
}

void TfrmMain::actCloseProjectExecute()
{
    if (!AskSaveChanges(WindowMessages::SaveBeforeClosing))
        return;
    ResetToNewMagazine();
}

void TfrmMain::actRenameProjectExecute()
{
    const QString name = fDialogs->inputName(this, Msg(WindowMessages::MagazineNameCaption),
                                             fMagazine->projectSettings().ApplicationName);
    // An empty name, from a cancel or blank input, leaves the magazine alone.
    if (name.isEmpty())
        return;
    guarded([&] {
        const bool wasModified = fMagazine->isModified();
        // Only a saved magazine can have its file renamed in place; RenameInProjectFile reports
        // whether the file took the name.
        const bool fileTookName =
            !fMagazine->projectPath().isEmpty() && RenameInProjectFile(fMagazine->projectPath(), name);
        // A step (the caption follows it, and its undo); a file without the element did not
        // take the name, so the next save writes it.
        EditProjectSettings(*fMagazine, [&name](TProjectSettings &values) { values.ApplicationName = name; });
        // The file already holds the new name: only an undo leaves the magazine and file apart.
        if (fileTookName && !wasModified)
            fMagazine->setModified(false);
    });
}

// Shared end of loading, importing and a cancelled open. The content counts as unmodified, the
// first page is selected if there is one, listeners get projectLoaded, and all missing pictures
// are listed in one warning.
void TfrmMain::ProjectOpened(const QStringList &missingPictures)
{
    fMagazine->setModified(false);
    if (fModel->rowCount() > 0)
        ui->iemFiles->setCurrentIndex(fModel->index(0));
    ShowSelectedPage();
    RefreshWindowState();
    emit projectLoaded();
    if (!missingPictures.isEmpty())
        fPrompter->tell(tr("These page pictures were not found:\n%1").arg(missingPictures.join(QLatin1Char('\n'))),
                        TPrompter::Kind::Warning);
}

void TfrmMain::actLoadProjectExecute()
{
    if (!AskSaveChanges(WindowMessages::SaveBeforeOpening))
        return;
    TUser &user = UserSettings();
    // Opening starts in the last loaded project's folder, else in the Projects folder.
    const QString file = fDialogs->openFile(this, StartFolder(user.loadProjectFile, ProjectsFolder()), ProjectFilter,
                                            QStringLiteral(".xml"));
    // A cancelled dialog still goes through ProjectOpened, which marks the current magazine
    // unmodified and refreshes the window.
    if (file.isEmpty())
        ProjectOpened({});
    else
        LoadProject(file);
}

bool TfrmMain::LoadProject(const QString &file)
{
    // The file is remembered before loading, even if the load then fails.
    UserSettings().loadProjectFile = file;
    TProjectLoadJob job(file, fMagazine->projectSettings());
    TProjectLoadResult result;
    // The apply step runs only when the job succeeds and puts its data into the magazine,
    // collecting missing pictures. A false return means nothing below runs.
    if (!RunReplacingJob(job, tr("Loading the magazine..."),
                         [&] { result = ApplyProjectData(*fMagazine, file, job.takeResult()); }))
        return false;
    fLoader->clear();
    // Old thumbnails are cleared, then requested from row 0 for the new pages.
    fModel->requestThumbnails(0);
    ProjectOpened(result.missingPictures);
    return true;
}

bool TfrmMain::SaveProjectTo(const QString &file)
{
    TProjectSaveJob job(*fMagazine, file);
    return RunWindowJob(jobWindow(), job, tr("Saving the magazine..."), [&] {
        job.applyTo(*fMagazine);
        // An edit made while the file was written is not in it.
        fMagazine->setSaved(job.changeCount());
    });
}

TJobWindow TfrmMain::jobWindow()
{
    return {this, *fMagazine, *fPrompter};
}

// The page editor and cover settings are disabled while the magazine is replaced, so they cannot
// edit it mid-job. The scope guard re-enables them on every way out, exceptions included.
bool TfrmMain::RunReplacingJob(TBackgroundJob &job, const QString &label, const std::function<void()> &apply)
{
    const QList<QWidget *> editors = {fEditor, fCoverSettings};
    for (QWidget *editor : editors)
        editor->setEnabled(false);
    const auto thaw = qScopeGuard([&editors] {
        for (QWidget *editor : editors)
            editor->setEnabled(true);
    });
    return RunWindowJob(jobWindow(), job, label, apply);
}

QString TfrmMain::ProposedProjectName() const
{
    const QString path = fMagazine->projectPath();
    // An unsaved magazine proposes its application name with invalid file-name characters removed;
    // a saved one proposes the base name of its file.
    return FileBaseName(path.isEmpty() ? RemoveInvalidFileNameChars(fMagazine->projectSettings().ApplicationName)
                                       : path);
}

bool TfrmMain::SaveProjectAs()
{
    TUser &user = UserSettings();
    const QString file = fDialogs->saveFile(this, StartFolder(user.saveProjectFile, ProjectsFolder()),
                                            ProposedProjectName(), ProjectFilter, QStringLiteral(".xml"));
    if (file.isEmpty())
        return false;
    // The chosen file is remembered even if overwriting is then refused.
    user.saveProjectFile = file;
    // An existing file is overwritten only after a Yes.
    if (QFileInfo::exists(file)
        && fPrompter->ask(Msg(WindowMessages::FileExists, file), TPrompter::Buttons::YesNo) == TPrompter::Answer::No)
        return false;
    // A magazine still under the placeholder name takes the name it is saved under, as a step
    // (the caption shows it); a name the user gave stays.
    const bool named = fMagazine->projectSettings().ApplicationName == NewMagazineName
                       && EditProjectSettings(*fMagazine, [&file](TProjectSettings &values) {
                              values.ApplicationName = FileBaseName(file);
                          });
    const bool saved = SaveProjectTo(file);
    // A failed save undoes the naming step it made, so the placeholder name returns. named is
    // false when the name was already given or EditProjectSettings made no step.
    if (!saved && named)
        fMagazine->undoStack()->undo();
    return saved;
}

bool TfrmMain::actSaveProjectExecute()
{
    const QString path = fMagazine->projectPath();
    // With no path yet, Save acts as Save As. The window refreshes whatever the outcome, and the
    // result is what AskSaveChanges returns for Yes.
    const bool saved = path.isEmpty() ? SaveProjectAs() : SaveProjectTo(path);
    RefreshWindowState();
    return saved;
}

void TfrmMain::actSaveProjectAsExecute()
{
    SaveProjectAs();
    RefreshWindowState();
}

void TfrmMain::actImportProjectExecute()
{
    if (!AskSaveChanges(WindowMessages::SaveBeforeOpening))
        return;
    TUser &user = UserSettings();
    // Packages start in the last imported package's folder; with none remembered, the dialog
    // chooses.
    const QString file =
        fDialogs->openFile(this, StartFolder(user.loadPackageFile, {}), PackageFilter, QStringLiteral(".amp"));
    if (!file.isEmpty())
        importPackage(file);
}

bool TfrmMain::ImportPackageFile(const QString &file)
{
    // Opens a package file given directly, asking about unsaved changes first; a refusal returns
    // false before any import.
    return AskSaveChanges(WindowMessages::SaveBeforeOpening) && importPackage(file);
}

bool TfrmMain::importPackage(const QString &file)
{
    UserSettings().loadPackageFile = file;
    std::optional<TPackageImportPlan> plan;
    // A planning error or an empty plan stops before any job runs, so the magazine stays as it
    // was.
    if (!guarded([&] { plan = PlanPackageImport(file, *fPrompter, {}); }) || !plan)
        return false;
    TPackageImportJob job(std::move(*plan), fMagazine->projectSettings());
    if (!RunReplacingJob(job, tr("Importing the magazine..."), [&] { job.applyTo(*fMagazine, *fPrompter); }))
        return false;
    fLoader->clear();
    fModel->requestThumbnails(0);
    ProjectOpened({});
    return true;
}

void TfrmMain::actExportProjectExecute()
{
    TUser &user = UserSettings();
    const QString file = fDialogs->saveFile(this, StartFolder(user.savePackageFile, {}), ProposedProjectName(),
                                            PackageFilter, QStringLiteral(".amp"));
    if (file.isEmpty())
        return;
    user.savePackageFile = file;
    std::optional<TPackageExportPlan> plan;
    // Planning failures or an empty plan end the export before anything is written.
    if (!guarded([&] { plan = PlanPackageExport(*fMagazine, file, *fPrompter); }) || !plan)
        return;
    TPackageExportJob job(std::move(*plan));
    // Export leaves the page list as it is, so no editors are frozen and its result is not used.
    RunWindowJob(jobWindow(), job, tr("Exporting the magazine..."), [&] { job.applyTo(*fMagazine, *fPrompter); });
}

void TfrmMain::actBuildExecute()
{
    const TImageInfoList pages = PagesInListOrder();
    const TCoverConfig cover = MakeCoverConfig(fMagazine->projectSettings(), fMagazine->customProperties());
    {
        // The wizard lives in its own block, so it is closed and destroyed before the project is
        // saved.
        TfrmPublish wizard(*fMagazine, pages, cover, UserSettings(), *fPrompter, *fDialogs, this);
        wizard.exec();
    }
    // The wizard stored the app's identity and keystore choices: they belong in the project file.
    if (fMagazine->projectPath().isEmpty() || !SaveProjectTo(fMagazine->projectPath()))
        MarkModified();
    // The caption follows the application name, which the wizard may have changed; an unsaved
    // magazine or a failed save was marked modified just above.
    fMagazine->setCaptionFromName(fMagazine->projectSettings().ApplicationName);
    RefreshWindowState();
}

void TfrmMain::actHelpExecute()
{
    // The help page path is the program folder joined with the HelpPage message text.
    OpenLink(ProgramFolder() + Messages.value(WindowMessages::HelpPage));
}

QString TfrmMain::AboutText() const
{
    return tr("<b>Quirell</b> %1<br>Turns page pictures and PDF files into magazine apps for Android.")
        .arg(ProgramVersion());
}

void TfrmMain::actAboutExecute()
{
    QMessageBox::about(this, tr("About Quirell"), AboutText());
}

void TfrmMain::actContactExecute()
{
    OpenLink(ContactPage().toString());
}

void TfrmMain::actOpenRootExecute()
{
    OpenLink(DataFolder() + QStringLiteral("Magazines/"));
}

void TfrmMain::actSetGsPathExecute()
{
    TfrmGsPath dialog(UserSettings(), this);
    dialog.exec();
}

void TfrmMain::actExitExecute()
{
    // Through the close question: leaving without it would throw unsaved work away.
    close();
}
