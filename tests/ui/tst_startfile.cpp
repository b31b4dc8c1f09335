// A file named on the command line (the desktop's "open with" or a double click): a project is
// loaded, a package is imported into the data folder, and nothing else is mistaken for either.
#include "project/magazine.h"
#include "project/package.h"
#include "project/projectfile.h"
#include "settings/user.h"
#include "support/scriptedprompter.h"
#include "support/uitestsupport.h"
#include "ui/mainwindow.h"
#include "ui/mainwindowfactory.h"

#include <QtTest>

class TestStartFile : public QObject {
    Q_OBJECT

    QTemporaryDir fHome;
    QTemporaryDir fFiles;
    QString fProject; // two pages, "Start magazine"

private slots:
    // Builds the fixtures once for all rows: a two-page project saved as start.xml, a package
    // exported from it as out/Start.amp, and a copy of that package named LOUD.AMP. The copy
    // checks that the package extension is recognised in upper case too.
    void initTestCase()
    {
        SetUpUiTestEnvironment(fHome);
        TMagazine magazine;
        TProjectSettings values;
        values.ApplicationName = QStringLiteral("Start magazine");
        magazine.setProjectSettings(values);
        magazine.AddPages({MakePicture(fFiles.filePath(QStringLiteral("a.png"))),
                           MakePicture(fFiles.filePath(QStringLiteral("b.png")))});
        fProject = fFiles.filePath(QStringLiteral("start.xml"));
        SaveProjectToFile(magazine, fProject);
        TScriptedPrompter yes({}, TPrompter::Answer::Yes);
        // The out folder is made before the export writes the package into it.
        QVERIFY(QDir().mkpath(fFiles.filePath(QStringLiteral("out"))));
        QVERIFY(ExportPackage(magazine, fFiles.filePath(QStringLiteral("out/Start.amp")), yes));
        QVERIFY(
            QFile::copy(fFiles.filePath(QStringLiteral("out/Start.amp")), fFiles.filePath(QStringLiteral("LOUD.AMP"))));
    }

    void opensTheNamedFile_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("openedFolder"); // where the opened project file lies; empty: none
        QTest::addColumn<int>("pages");
        // Expected import folders are named after the package's base name under this data folder:
        // Start for Start.amp, LOUD for LOUD.AMP.
        const QString magazines = fHome.filePath(QStringLiteral("Documents/varnu/Quirell/Magazines/"));
        QTest::newRow("project") << fProject << fFiles.path() + QLatin1Char('/') << 2;
        QTest::newRow("package") << fFiles.filePath(QStringLiteral("out/Start.amp"))
                                 << magazines + QStringLiteral("Start/") << 2;
        QTest::newRow("package, upper case")
            << fFiles.filePath(QStringLiteral("LOUD.AMP")) << magazines + QStringLiteral("LOUD/") << 2;
        // A picture is expected to give no project: zero pages and an empty folder, which selects
        // the failure branch below.
        QTest::newRow("a picture is no project") << fFiles.filePath(QStringLiteral("a.png")) << QString() << 0;
    }

    void opensTheNamedFile()
    {
        QFETCH(QString, file);
        QFETCH(QString, openedFolder);
        QFETCH(int, pages);
        TScriptedPrompter prompter({}, TPrompter::Answer::Yes);
        // createMainWindow hands back a QWidget; the static_cast relies on it being a TfrmMain so
        // that the prompter and the magazine can be reached.
        std::unique_ptr<QWidget> created = createMainWindow();
        auto *window = static_cast<TfrmMain *>(created.get());
        window->setPrompter(&prompter);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        openProjectAtStart(*window, file);
        // An empty expected folder means the file must be refused. The test then waits until the
        // prompter has been told something, instead of checking the opened project.
        if (openedFolder.isEmpty()) {
            QTRY_VERIFY(!prompter.told.isEmpty()); // the failure is shown
        } else {
            // QTRY_ polls, so the open may complete after openProjectAtStart returns. Only once
            // the pages have arrived are the project's folder and the user settings' application
            // name compared.
            QTRY_COMPARE(window->magazine().pageCount(), pages);
            QCOMPARE(QFileInfo(window->magazine().projectPath()).absolutePath() + QLatin1Char('/'), openedFolder);
            QCOMPARE(UserSettings().ApplicationName, QStringLiteral("Start magazine"));
        }
        // Checked for both branches; for the refused picture this confirms that no page was added.
        QCOMPARE(window->magazine().pageCount(), pages);
        // The modified flag is cleared so the window is destroyed with no unsaved changes flagged.
        window->magazine().setModified(false);
    }
};

QTEST_MAIN(TestStartFile)
#include "tst_startfile.moc"
