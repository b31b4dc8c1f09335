/*
 * Checks that save, export, import and load let the window go on processing events while they run,
 * and what each leaves behind. A zero-delay timer is queued before the command is triggered and
 * inspects the window while the job runs. It expects the page editor and cover tab to be disabled
 * only when the magazine will be replaced, the magazine to report busy, and the close, load and
 * import actions to be off. In one save row it also adds a link mid-job. After the command
 * returns, everything must be enabled again, and each command's outcome is compared with the
 * project file, the package or the prompter's messages.
 */
#include "app/messages.h"
#include "project/packagemessages.h"
#include "model/embeddedinfos.h"
#include "project/commands/addobjectcommand.h"
#include "project/magazine.h"
#include "project/package.h"
#include "project/projectfile.h"
#include "support/scriptedprompter.h"
#include "support/uitestsupport.h"
#include "ui/cover/coversettings.h"
#include "ui/editor/pageeditor.h"
#include "ui/mainwindow.h"

#include <QAction>
#include <QTest>
#include <QTimer>

// Save, export and import run on a worker: the window goes on handling its events meanwhile,
// with the commands that would swap the magazine off.
class TestWindowJobs : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { SetUpUiTestEnvironment(fHome); }
    void init();
    void cleanup();
    void jobsLetTheWindowRun_data();
    void jobsLetTheWindowRun();

private:
    QAction *action(const char *name) const { return fWindow->findChild<QAction *>(QLatin1String(name)); }
    TMagazine &magazine() const { return fWindow->magazine(); }
    void addLink(int pageIndex);
    QString packageToImport();

    QTemporaryDir fHome;
    QTemporaryDir fFiles;
    std::unique_ptr<TfrmMain> fWindow;
    TScriptedPrompter fPrompter;
    TScriptedDialogs fDialogs;
};

void TestWindowJobs::init()
{
    fPrompter = {};
    fDialogs = {};
    fWindow = std::make_unique<TfrmMain>();
    fWindow->setPrompter(&fPrompter);
    fWindow->setDialogs(&fDialogs);
    fWindow->show();
    QVERIFY(QTest::qWaitForWindowExposed(fWindow.get()));
}

void TestWindowJobs::cleanup()
{
    magazine().setModified(false);
    fWindow->close();
    fWindow.reset();
}

// Pushes an add-link command onto the magazine for the given page, giving that page one embedded
// link and leaving an unsaved change.
void TestWindowJobs::addLink(int pageIndex)
{
    magazine().push(
        new TAddObjectCommand(magazine(), magazine().page(pageIndex), CreateEmbeddedInfo(et_Link), et_Link));
}

// Exports a separate one-page magazine named Imported to pkg/Imported.amp. Returns that path, or
// an empty string if the export fails.
QString TestWindowJobs::packageToImport()
{
    TMagazine other;
    TProjectSettings settings = other.projectSettings();
    settings.ApplicationName = QStringLiteral("Imported");
    other.setProjectSettings(settings);
    other.AddPages({MakePicture(fFiles.filePath(QStringLiteral("pkg/imported.png")))});
    TScriptedPrompter yes({}, TPrompter::Answer::Yes);
    const QString package = fFiles.filePath(QStringLiteral("pkg/Imported.amp"));
    return ExportPackage(other, package, yes) ? package : QString();
}

void TestWindowJobs::jobsLetTheWindowRun_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<bool>("editDuringJob");
    QTest::newRow("save") << "actSaveProject" << false;
    QTest::newRow("save, edited meanwhile") << "actSaveProject" << true;
    QTest::newRow("export") << "actExportProject" << false;
    QTest::newRow("import") << "actImportProject" << false;
    QTest::newRow("load") << "actLoadProject" << false;
}

void TestWindowJobs::jobsLetTheWindowRun()
{
    QFETCH(QString, command);
    QFETCH(bool, editDuringJob);
    fWindow->AddPages({MakePicture(fFiles.filePath(QStringLiteral("page1.png"))),
                       MakePicture(fFiles.filePath(QStringLiteral("page2.png")))},
                      PageTypeImage, {});
    const QString project = fFiles.filePath(QStringLiteral("Jobs.xml"));
    fDialogs.saveAnswers = {project};
    // The project is saved first so that save and load have a file to work on. The link added next
    // is the unsaved change.
    action("actSaveProjectAs")->trigger();
    QVERIFY(!magazine().isModified());
    addLink(0);
    // Only the import row needs a real package; the other rows pass a path for the export to write
    // to.
    const QString package = command == "actImportProject" ? packageToImport() : fFiles.filePath("out.amp");
    QVERIFY(!package.isEmpty());
    fDialogs.saveAnswers = {package};
    // Load opens the saved project; import opens the package.
    fDialogs.openAnswers = {command == "actLoadProject" ? project : package};
    fPrompter.answers = {TPrompter::Answer::No}; // the question about the unsaved link

    // An import replaces the magazine: an edit made meanwhile would be lost with the old one.
    const bool replaces = command == "actImportProject" || command == "actLoadProject";
    QWidget *const coverTab = fWindow->findChild<TCoverSettings *>();
    QVERIFY(coverTab);
    bool ranDuringJob = false;
    // With zero delay, this can only run when the event loop turns. During trigger() that happens
    // only if the command keeps processing events while it works.
    QTimer::singleShot(0, fWindow.get(), [&] {
        ranDuringJob = true;
        QCOMPARE(fWindow->pageEditor().isEnabled(), !replaces);
        QCOMPARE(coverTab->isEnabled(), !replaces);
        if (replaces)
            for (QAction *edit : fWindow->pageEditor().editActions())
                QVERIFY(!edit || !edit->isEnabled());
        QVERIFY(magazine().isBusy());
        QVERIFY(!action("actCloseProject")->isEnabled());
        QVERIFY(!action("actLoadProject")->isEnabled());
        QVERIFY(!action("actImportProject")->isEnabled());
        // Adds a link to the second page while the save is still running.
        if (editDuringJob)
            addLink(1);
    });
    action(qPrintable(command))->trigger();
    QVERIFY(ranDuringJob);
    QVERIFY(!magazine().isBusy());
    QVERIFY(action("actCloseProject")->isEnabled());
    QVERIFY(fWindow->pageEditor().isEnabled());
    QVERIFY(coverTab->isEnabled());

    if (command == "actSaveProject") {
        // The file holds the state the save began with; an edit made meanwhile keeps the project modified.
        QCOMPARE(magazine().isModified(), editDuringJob);
        TMagazine saved;
        LoadProjectFromFile(saved, project);
        // The saved file holds the first page's link from before the save, but not the link added
        // to the second page during it.
        QCOMPARE(saved.page(0)->embeddedInfos().Count(), 1);
        QCOMPARE(saved.page(1)->embeddedInfos().Count(), 0);
        QCOMPARE(fPrompter.told, QStringList());
    } else if (command == "actExportProject") {
        QVERIFY(QFileInfo::exists(package));
        QCOMPARE(fPrompter.told.last(), Msg(PackageMessages::Exported, package));
    } else if (command == "actLoadProject") {
        QCOMPARE(magazine().projectPath(), project);
        QCOMPARE(magazine().page(0)->embeddedInfos().Count(), 0); // the unsaved link went
        QVERIFY(!magazine().isModified());
    } else {
        // Import replaces the magazine with the one-page package, whose project file lies in the
        // import folder for that package.
        QCOMPARE(magazine().pageCount(), 1);
        QCOMPARE(magazine().projectPath(), ImportFolderFor(package) + QStringLiteral("Imported.xml"));
        QVERIFY(!magazine().isModified());
        QCOMPARE(fPrompter.told, QStringList{Msg(PackageMessages::Imported, ImportFolderFor(package))});
    }
}

QTEST_MAIN(TestWindowJobs)
#include "tst_windowjobs.moc"
