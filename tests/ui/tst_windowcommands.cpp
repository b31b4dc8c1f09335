/*
 * Each test drives a newly built main window through its named actions. The prompter, the file
 * dialogs and the page-source dialogs are scripted objects; a test queues their answers before it
 * triggers a command. init resets those scripts and builds, sizes and shows a new window before
 * every test, and cleanup clears the modified flag, then closes and destroys the window. Helpers
 * find the page list by object name, add generated pictures as image pages, select rows, test
 * whether a row meets the viewport, and read page file names in list order. Results are compared
 * against the magazine, the caption, the user settings and the project file on disk.
 */
#include "app/about.h"
#include "app/messages.h"
#include "settings/user.h"
#include "project/magazine.h"
#include "project/projectfile.h"
#include "ui/mainwindow.h"
#include "ui/pagelistmodel.h"
#include "ui/pagelistview.h"
#include "ui/thumbnaildelegate.h"
#include "ui/thumbnailloader.h"
#include "support/uitestsupport.h"
#include "ui/windowmessages.h"

#include <QAction>
#include <QDragEnterEvent>
#include <QFile>
#include <QMimeData>
#include <QScrollBar>
#include <QTest>
#include <QUrl>

// What a new user meets first in the window: dropping files, the status text, the About and
// Contact commands, the caption after Save as, where the list stands after moves and removals,
// and a project whose page picture has gone.
class TestWindowCommands : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { SetUpUiTestEnvironment(fHome); }
    void init();
    void cleanup();

    void dropAcceptsOnlyWhatAddsPages_data();
    void dropAcceptsOnlyWhatAddsPages();
    void droppedFolderAddsItsPicturesInNaturalOrder();
    void droppedPdfStartsThePdfImport();
    void statusTextForOnePage();
    void aboutShowsTheVersion();
    void contactLeadsToAPageThatExists();
    void captionAfterSaveAs_data();
    void captionAfterSaveAs();
    void renameReachesTheProjectFile_data();
    void renameReachesTheProjectFile();
    void captionFollowsUndoOfTheName();
    void moveFirstShowsTheMovedPages();
    void removeKeepsTheListWhereItWas();
    void missingPictureKeepsItsPage();

private:
    // Finds an action by object name; findChild gives null when the window has no action of that
    // name.
    QAction *action(const char *name) const { return fWindow->findChild<QAction *>(QLatin1String(name)); }
    // The page list is looked up by its object name iemFiles on every call.
    TPageListView *list() const { return fWindow->findChild<TPageListView *>(QStringLiteral("iemFiles")); }
    QStringList addPictures(int count);
    void selectRows(const QList<int> &rows);
    bool rowVisible(int row) const;
    QStringList pageNames() const;

    QTemporaryDir fHome;
    QTemporaryDir fFiles;
    std::unique_ptr<TfrmMain> fWindow;
    TScriptedPrompter fPrompter;
    TScriptedDialogs fDialogs;
    TScriptedPageSources fSources;
};

void TestWindowCommands::init()
{
    // Each script is cleared before the new window is given a pointer to it, so answers one test
    // queued but did not use never reach the next test.
    fPrompter = {};
    fDialogs = {};
    fSources = {};
    fWindow = std::make_unique<TfrmMain>();
    fWindow->setPrompter(&fPrompter);
    fWindow->setDialogs(&fDialogs);
    fWindow->setPageSourceDialogs(&fSources);
    // A fixed size keeps the number of visible rows the same on every run, which the scrolling
    // tests rely on.
    fWindow->resize(900, 600);
    fWindow->show();
    QVERIFY(QTest::qWaitForWindowExposed(fWindow.get()));
}

void TestWindowCommands::cleanup()
{
    // Cleared first so the window is closed and destroyed with no unsaved changes flagged.
    fWindow->magazine().setModified(false);
    fWindow->close();
    fWindow.reset();
}

// Writes count pictures named page1.png to pageN.png and adds them as image pages, returning their
// paths in that order. Row r therefore holds page(r+1).png, so rows 27 and 28 are page28 and
// page29.
QStringList TestWindowCommands::addPictures(int count)
{
    QStringList files;
    for (int i = 1; i <= count; ++i)
        files.append(MakePicture(fFiles.filePath(QStringLiteral("page%1.png").arg(i))));
    fWindow->AddPages(files, PageTypeImage, {});
    return files;
}

void TestWindowCommands::selectRows(const QList<int> &rows)
{
    // Using setCurrentIndex with Select adds each row to the selection and makes it current, so
    // the last row listed ends up as the current one.
    list()->clearSelection();
    for (int row : rows)
        list()->selectionModel()->setCurrentIndex(fWindow->pageModel().index(row), QItemSelectionModel::Select);
}

bool TestWindowCommands::rowVisible(int row) const
{
    // A row counts as visible when any part of its rectangle overlaps the viewport, even if it is
    // only partly shown.
    return list()->viewport()->rect().intersects(list()->visualRect(fWindow->pageModel().index(row)));
}

QStringList TestWindowCommands::pageNames() const
{
    // Collects the file names, not full paths, of each page's image in the order the list shows
    // them.
    QStringList names;
    for (TImageInfo *page : fWindow->PagesInListOrder())
        names.append(QFileInfo(page->resourceImage()).fileName());
    return names;
}

void TestWindowCommands::dropAcceptsOnlyWhatAddsPages_data()
{
    QTest::addColumn<QStringList>("names"); // a trailing "/" makes a folder
    QTest::addColumn<bool>("accepted");
    QTest::newRow("text file") << QStringList{"notes.txt"} << false;
    QTest::newRow("bitmap, no web picture") << QStringList{"scan.bmp"} << false;
    QTest::newRow("folder without pictures") << QStringList{"empty/"} << false;
    QTest::newRow("picture") << QStringList{"scan.JPG"} << true;
    QTest::newRow("PDF") << QStringList{"brochure.pdf"} << true;
    QTest::newRow("folder of pictures") << QStringList{"scans/", "scans/a.png"} << true;
    QTest::newRow("text file and picture") << QStringList{"notes.txt", "b.jpeg"} << true;
}

void TestWindowCommands::dropAcceptsOnlyWhatAddsPages()
{
    QFETCH(QStringList, names);
    QFETCH(bool, accepted);
    QTemporaryDir folder;
    QList<QUrl> urls;
    for (const QString &name : names) {
        const QString path = folder.filePath(name);
        // Folders are made and picture names get a real picture. Any other name, the PDF included,
        // gets the same bytes, so the text and PDF rows differ only by their extension.
        if (name.endsWith(QLatin1Char('/'))) {
            QDir().mkpath(path);
        } else if (name.endsWith(QLatin1String(".png")) || name.endsWith(QLatin1String(".JPG"))
                   || name.endsWith(QLatin1String(".jpeg")) || name.endsWith(QLatin1String(".bmp"))) {
            MakePicture(path);
        } else {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("%PDF-1.4 or just text");
        }
        // Only top-level entries are dropped. A file inside a folder, such as scans/a.png, is
        // created but not added to the URLs, so the folder row is judged by what the folder holds.
        if (!name.contains(QLatin1Char('/')) || name.endsWith(QLatin1Char('/')))
            urls.append(QUrl::fromLocalFile(path));
    }
    QMimeData mime;
    mime.setUrls(urls);
    // The static check and the drag-enter handling of both the window and the list's viewport must
    // all agree for each row.
    QCOMPARE(TPageListView::AddsPages(&mime), accepted);
    for (QWidget *target : {static_cast<QWidget *>(fWindow.get()), static_cast<QWidget *>(list()->viewport())}) {
        QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        // The event is set to ignored before sending, so isAccepted afterwards reflects only what
        // the target did with it.
        enter.ignore();
        QCoreApplication::sendEvent(target, &enter);
        QCOMPARE(enter.isAccepted(), accepted);
    }
}

void TestWindowCommands::droppedFolderAddsItsPicturesInNaturalOrder()
{
    const QString folder = fFiles.filePath(QStringLiteral("scans/"));
    // The pictures are created out of order so the test shows the sort is numeric. Plain text
    // order would put page10 and page11 before page2.
    for (int n : {10, 2, 1, 11, 9})
        MakePicture(folder + QStringLiteral("page%1.jpg").arg(n));
    fWindow->AddDroppedFiles({folder});
    QCOMPARE(pageNames(), (QStringList{"page1.jpg", "page2.jpg", "page9.jpg", "page10.jpg", "page11.jpg"}));
}

void TestWindowCommands::droppedPdfStartsThePdfImport()
{
    const QString pdf = fFiles.filePath(QStringLiteral("brochure.pdf"));
    QFile file(pdf);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("%PDF-1.4");
    file.close();
    const QStringList pictures{MakePicture(fFiles.filePath(QStringLiteral("brochure1.jpg"))),
                               MakePicture(fFiles.filePath(QStringLiteral("brochure2.jpg")))};
    // The scripted page-source dialog is given the PDF's path and two pictures to hand back when
    // the import asks for its pages.
    fSources.pdf = {pdf, 0, pictures};
    UserSettings().gsPath = QStringLiteral("/usr"); // the import needs Ghostscript known
    fWindow->AddDroppedFiles({pdf});
    QCOMPARE(UserSettings().loadPDFPath, pdf); // the import starts with the dropped file chosen
    // Two pages result. The first page's resource file is the PDF, and the second page's resource
    // index is 1.
    QCOMPARE(fWindow->magazine().pageCount(), 2);
    QCOMPARE(fWindow->magazine().page(0)->resourceFile(), pdf);
    QCOMPARE(fWindow->magazine().page(1)->resourceIndex(), 1);
}

void TestWindowCommands::statusTextForOnePage()
{
    addPictures(1);
    list()->clearSelection();
    fWindow->RefreshWindowState();
    // With one page, the status text must be the PageCount message for 1. The second check catches
    // a plural form such as 1 pages.
    QCOMPARE(fWindow->statusText(), Msg(WindowMessages::PageCount, 1));
    QVERIFY2(!fWindow->statusText().contains(QStringLiteral("1 pages")), qPrintable(fWindow->statusText()));
}

void TestWindowCommands::aboutShowsTheVersion()
{
    // The version must be three dot-separated numbers, for example 2.10.3, before the About text
    // is checked to contain it.
    QVERIFY(QRegularExpression(QStringLiteral("^\\d+\\.\\d+\\.\\d+$")).match(ProgramVersion()).hasMatch());
    QVERIFY2(fWindow->AboutText().contains(ProgramVersion()), qPrintable(fWindow->AboutText()));
}

void TestWindowCommands::contactLeadsToAPageThatExists()
{
    // The contact URL must be a local file whose contents hold an element with id equal to the
    // URL's fragment, so the link lands on an anchor that exists.
    const QUrl page = ContactPage();
    QVERIFY(page.isLocalFile());
    QFile file(page.toLocalFile());
    QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(page.toLocalFile()));
    QVERIFY(file.readAll().contains("id=\"" + page.fragment().toUtf8() + "\""));
}

void TestWindowCommands::captionAfterSaveAs_data()
{
    QTest::addColumn<QString>("name"); // the magazine's name before saving; empty: a new magazine
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("applicationName");
    // Saving a new magazine as Travel.xml names it Travel after the file's base name. The caption
    // is Quirell-Travel.
    QTest::newRow("new magazine takes the file's name") << QString() << "Quirell-Travel"
                                                        << "Travel";
    QTest::newRow("a given name stays") << "Spring issue"
                                        << "Quirell-Spring issue"
                                        << "Spring issue";
}

void TestWindowCommands::captionAfterSaveAs()
{
    QFETCH(QString, name);
    QFETCH(QString, caption);
    QFETCH(QString, applicationName);
    addPictures(2);
    // A given name is first entered through the rename command, with the name dialog scripted to
    // answer it.
    if (!name.isEmpty()) {
        fDialogs.nameAnswers = {name};
        action("actRenameProject")->trigger();
    }
    // In both rows the save dialog answers Travel.xml, so only the earlier rename decides the
    // name.
    fDialogs.saveAnswers = {fFiles.filePath(QStringLiteral("Travel.xml"))};
    action("actSaveProjectAs")->trigger();
    QVERIFY(QFile::exists(fFiles.filePath(QStringLiteral("Travel.xml"))));
    QCOMPARE(fWindow->windowTitle(), caption);
    QCOMPARE(UserSettings().ApplicationName, applicationName);
}

void TestWindowCommands::renameReachesTheProjectFile_data()
{
    QTest::addColumn<bool>("fileHasName");
    QTest::newRow("the file takes the new name") << true;
    QTest::newRow("a file without the element: the next save writes it") << false;
}

void TestWindowCommands::renameReachesTheProjectFile()
{
    QFETCH(bool, fileHasName);
    addPictures(1);
    const QString path = fFiles.filePath(QStringLiteral("Rename.xml"));
    fDialogs.saveAnswers = {path};
    action("actSaveProjectAs")->trigger();
    QVERIFY(!fWindow->magazine().isModified());
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QByteArray bytes = file.readAll();
    file.close();
    // The whole ApplicationName element is cut out of the saved file, so the rename finds no
    // element in the file to update.
    if (!fileHasName) {
        bytes.replace(QRegularExpression(QStringLiteral("<ApplicationName>.*</ApplicationName>"))
                          .match(QString::fromUtf8(bytes))
                          .captured()
                          .toUtf8(),
                      "");
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
        file.close();
    }
    fDialogs.nameAnswers = {QStringLiteral("Renamed issue")};
    action("actRenameProject")->trigger();
    QVERIFY(file.open(QIODevice::ReadOnly));
    // With the element present, the rename writes the new name into the file straight away and the
    // magazine stays unmodified. Without it, the file is left as it was and the magazine is marked
    // modified.
    QCOMPARE(file.readAll().contains("Renamed issue"), fileHasName);
    QCOMPARE(fWindow->magazine().isModified(), !fileHasName);
    QCOMPARE(UserSettings().ApplicationName, QStringLiteral("Renamed issue"));
}

void TestWindowCommands::captionFollowsUndoOfTheName()
{
    addPictures(1);
    const QString path = fFiles.filePath(QStringLiteral("Travel.xml"));
    fDialogs.saveAnswers = {path};
    action("actSaveProjectAs")->trigger(); // the new magazine takes the file's name: a step
    fDialogs.nameAnswers = {QStringLiteral("Winter issue")};
    action("actRenameProject")->trigger(); // the file takes the name at once
    QCOMPARE(fWindow->windowTitle(), QStringLiteral("Quirell-Winter issue"));
    QVERIFY(!fWindow->magazine().isModified());

    // Undo steps back one change at a time. The first undo reverts the rename to Travel; the
    // second undoes the name taken at Save as, giving New magazine.
    action("actUndo")->trigger();
    QCOMPARE(fWindow->windowTitle(), QStringLiteral("Quirell-Travel"));
    QCOMPARE(UserSettings().ApplicationName, QStringLiteral("Travel"));
    QVERIFY(fWindow->magazine().isModified()); // the file holds the undone name
    action("actUndo")->trigger();
    QCOMPARE(fWindow->windowTitle(), QStringLiteral("Quirell-New magazine"));
    // Two redos restore both steps. Since the file already holds Winter issue, the magazine ends
    // unmodified.
    action("actRedo")->trigger();
    action("actRedo")->trigger();
    QCOMPARE(fWindow->windowTitle(), QStringLiteral("Quirell-Winter issue"));
    QCOMPARE(fWindow->magazine().projectSettings().ApplicationName, QStringLiteral("Winter issue"));
    QVERIFY(!fWindow->magazine().isModified());
}

void TestWindowCommands::moveFirstShowsTheMovedPages()
{
    // Enough pages that, once the list is scrolled to the bottom, row 0 is out of view, as checked
    // below.
    addPictures(30);
    selectRows({27, 28});
    list()->scrollToBottom();
    QVERIFY(!rowVisible(0));
    // Move first must put the two selected pages at the top and scroll so that row 0 is shown
    // again.
    action("actMovefirst")->trigger();
    QCOMPARE(pageNames().mid(0, 2), (QStringList{"page28.png", "page29.png"}));
    QVERIFY(rowVisible(0));
}

void TestWindowCommands::removeKeepsTheListWhereItWas()
{
    addPictures(30);
    selectRows({20});
    list()->scrollTo(fWindow->pageModel().index(20));
    // Pending events are processed so the scroll has taken effect before visibility is checked.
    QCoreApplication::processEvents();
    QVERIFY(!rowVisible(0));
    // Remove asks for confirmation; the scripted answer is Yes.
    fPrompter.answers = {TPrompter::Answer::Yes};
    action("actRemove")->trigger();
    QCOMPARE(fWindow->magazine().pageCount(), 29);
    QCoreApplication::processEvents();
    // The list must not jump back to the top: the scroll bar stays above zero and row 20 stays in
    // view.
    QVERIFY(list()->verticalScrollBar()->value() > 0);
    QVERIFY(rowVisible(20)); // the page that took the removed one's place
}

void TestWindowCommands::missingPictureKeepsItsPage()
{
    // One page points at a path assumed not to exist; the other points at a real picture.
    const QString gone = QStringLiteral("/nowhere/scans/gone.png");
    const QString here = MakePicture(fFiles.filePath(QStringLiteral("here.png")));
    const QString project = fFiles.filePath(QStringLiteral("missing.xml"));
    QFile file(project);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // A minimal project: an empty config and two image entries, the real picture first and the
    // missing path second.
    file.write(QStringLiteral(
                   "<project><config/><images><image imageShow=\"%1\"/><image imageShow=\"%2\"/></images></project>")
                   .arg(here, gone)
                   .toUtf8());
    file.close();
    fDialogs.openAnswers = {project};
    action("actLoadProject")->trigger();
    // The page whose picture is missing is kept with its path unchanged, and the user is warned
    // exactly once.
    QCOMPARE(fWindow->magazine().pageCount(), 2);
    QCOMPARE(fWindow->magazine().page(1)->resourceImage(), gone);
    // The warning names the path the project gave, which is where the user left the picture.
    QCOMPARE(fPrompter.told.size(), 1);
    QVERIFY2(fPrompter.told.first().contains(gone), qPrintable(fPrompter.told.first()));
    TThumbnailLoader &loader = fWindow->thumbnailLoader();
    // Once the thumbnail loader is idle, the delegate's placeholder for row 1, built from its
    // thumbnail state and file, must read missing.
    QTRY_VERIFY(loader.isIdle());
    const QModelIndex row = fWindow->pageModel().index(1);
    QCOMPARE(TThumbnailDelegate::placeholderText(row.data(TPageListModel::ThumbnailStateRole).toInt(),
                                                 row.data(TPageListModel::FileRole).toString()),
             QStringLiteral("missing"));

    // Saving keeps the page and its path.
    fWindow->MarkModified();
    // The project was marked modified so that Save writes the file again. Loading it back must
    // report exactly the missing path and still two pages.
    action("actSaveProject")->trigger();
    TMagazine saved;
    QCOMPARE(LoadProjectFromFile(saved, project).missingPictures, QStringList{gone});
    QCOMPARE(saved.pageCount(), 2);
}

QTEST_MAIN(TestWindowCommands)
#include "tst_windowcommands.moc"
