/*
 * Drives the main window end to end on a fresh magazine for every test, with answers to its
 * questions and dialogs scripted in advance. init builds a new TfrmMain, hands it the scripted
 * prompter, dialogs and page sources, then shows it and waits until it is exposed. cleanup clears
 * the modified flag before closing, so no save question is left waiting for an answer. Tests add
 * real PNG files through addPictures, select rows through the list view's selection model and
 * trigger actions looked up by object name. They read results back as page order, action enabled
 * states, status text and the questions and names the scripted helpers recorded.
 */
#include "app/folders.h"
#include "app/messages.h"
#include "settings/user.h"
#include "project/magazine.h"
#include "ui/mainwindow.h"
#include "ui/pagelistmodel.h"
#include "ui/pagelistview.h"
#include "ui/thumbnailloader.h"
#include "support/uitestsupport.h"
#include "ui/windowmessages.h"

#include <QAction>
#include <QCloseEvent>
#include <QFile>
#include <QMimeData>
#include <QSignalSpy>
#include <QSplitter>
#include <QTest>

// The main window on a real magazine, with scripted answers to its questions and dialogs.
class TestMainWindow : public QObject {
    Q_OBJECT

private slots:
    // Runs once before the first test; everything that must be new for each test happens in init
    // instead.
    void initTestCase();
    void init();
    void cleanup();

    void addPagesMarksModified();
    void addingNothingChangesNothing();
    void droppedFiles_data();
    void droppedFiles();
    void statusTexts();
    void moveCommands_data();
    void moveCommands();
    void moveUpDisabledAtTop();
    void dragReorderMarksModified();
    void removeAsks_data();
    void removeAsks();
    void clearLeavesNothingToSave();
    void closeAsksWhenModified_data();
    void closeAsksWhenModified();
    void newMagazineNeedsProjectFile();
    void saveLoadRoundTrip();
    void loadCancelledAfterNoClearsModified();
    void renameWithoutProjectFile();
    void unreadablePictureGetsMarkedThumbnail();
    void progressWhileAdding();
    void visibleThumbnailsFirst();
    void windowStateRemembered();
    void dropOfDraggedRows();
    void busyDisablesChanges();
    void exportImportRoundTrip();

private:
    // findChild returns nullptr when no action carries the name, so every name used below must
    // match an action object name in the window.
    QAction *action(const char *name) const { return fWindow->findChild<QAction *>(QLatin1String(name)); }
    TPageListView *list() const { return fWindow->findChild<TPageListView *>(QStringLiteral("iemFiles")); }
    // Writes count pictures named prefix1.png to prefixN.png and adds them in one AddPages call;
    // the base names are what pageOrder reports.
    QStringList addPictures(int count, const QString &prefix = QStringLiteral("page"));
    void selectRows(const QList<int> &rows);
    // Page base names in the list's current order, so reorderings can be compared as plain string
    // lists.
    QStringList pageOrder() const;

    // fHome is handed to the test environment once; fFiles holds pictures, projects and packages,
    // and both folders are removed when the test object is destroyed.
    QTemporaryDir fHome;
    QTemporaryDir fFiles;
    // Held by pointer so init can build a new window per test and windowStateRemembered can
    // replace it mid-test.
    std::unique_ptr<TfrmMain> fWindow;
    TScriptedPrompter fPrompter;
    TScriptedDialogs fDialogs;
    TScriptedPageSources fSources;
};

void TestMainWindow::initTestCase()
{
    SetUpUiTestEnvironment(fHome);
}

void TestMainWindow::init()
{
    // Cleared so answers left unused by one test, and questions it recorded, do not leak into the
    // next test's comparisons of asked.
    fPrompter = {};
    fDialogs = {};
    fWindow = std::make_unique<TfrmMain>();
    // The scripted helpers are attached before the window is shown, so no action can reach a real
    // dialog.
    fWindow->setPrompter(&fPrompter);
    fWindow->setDialogs(&fDialogs);
    fWindow->setPageSourceDialogs(&fSources);
    fWindow->show();
    // Mouse, key and visibility checks need a window that is really on screen, so a window that
    // never gets exposed fails here, before the test body runs.
    QVERIFY(QTest::qWaitForWindowExposed(fWindow.get()));
}

void TestMainWindow::cleanup()
{
    // A modified magazine makes closing ask a question (see closeAsksWhenModified); clearing the
    // flag first keeps cleanup from needing a scripted answer.
    fWindow->magazine().setModified(false);
    fWindow->close();
    // Destroys the window here, so the next init always starts with a new one.
    fWindow.reset();
}

QStringList TestMainWindow::addPictures(int count, const QString &prefix)
{
    QStringList files;
    // Counting from 1 makes the names page1, page2 and so on, which the expected orders in the
    // tests spell out.
    for (int i = 1; i <= count; ++i)
        files.append(MakePicture(fFiles.filePath(QStringLiteral("%1%2.png").arg(prefix).arg(i))));
    // Returns the paths in the order they were added, so a test can compare files.at(i) with the
    // page in row i.
    fWindow->AddPages(files, PageTypeImage, {});
    return files;
}

void TestMainWindow::selectRows(const QList<int> &rows)
{
    // Each following call adds one row with Select, so several rows accumulate; the current index
    // ends on the last row listed.
    list()->clearSelection();
    for (int row : rows)
        list()->selectionModel()->setCurrentIndex(fWindow->pageModel().index(row), QItemSelectionModel::Select);
}

QStringList TestMainWindow::pageOrder() const
{
    QStringList names;
    // completeBaseName drops only the last extension, e.g. ".../page3.png" gives "page3".
    for (TImageInfo *page : fWindow->PagesInListOrder())
        names.append(QFileInfo(page->resourceImage()).completeBaseName());
    return names;
}

void TestMainWindow::addPagesMarksModified()
{
    // With no pages, there is nothing to save or export.
    QVERIFY(!action("actSaveProject")->isEnabled());
    QVERIFY(!action("actExportProject")->isEnabled());
    const QStringList files = addPictures(3);
    QCOMPARE(fWindow->magazine().pageCount(), 3);
    QVERIFY(fWindow->magazine().isModified());
    QVERIFY(action("actSaveProject")->isEnabled());
    QVERIFY(action("actExportProject")->isEnabled());
    QVERIFY(action("actClear")->isEnabled());
    QVERIFY(!action("actRemove")->isEnabled()); // nothing selected yet
    TImageInfo *first = fWindow->magazine().page(0);
    // For an image page, the added path serves as both resourceImage and resourceFile.
    QCOMPARE(first->resourceImage(), files.first());
    QCOMPARE(first->resourceFile(), files.first());
    // The list shows the base name without the folder or the extension.
    QCOMPARE(fWindow->pageModel().data(fWindow->pageModel().index(0), Qt::DisplayRole).toString(),
             QStringLiteral("page1"));
}

void TestMainWindow::addingNothingChangesNothing()
{
    // An empty list must leave the window as it was, including the busy state it enters while
    // adding.
    fWindow->AddPages({}, PageTypeImage, {});
    QVERIFY(!fWindow->magazine().isModified());
    QCOMPARE(fWindow->magazine().pageCount(), 0);
    QVERIFY(action("actAddImageFiles")->isEnabled()); // the busy state was left
    // The Add command with a cancelled file dialog adds nothing either.
    fSources.imageFiles = {};
    action("actAddImageFiles")->trigger();
    QCOMPARE(fWindow->magazine().pageCount(), 0);
}

void TestMainWindow::droppedFiles_data()
{
    // names are files created in fFiles; expected is the base names the window keeps, in page
    // order.
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("text file ignored") << QStringList{"notes.txt"} << QStringList{};
    QTest::newRow("capital extension") << QStringList{"scan.JPG"} << QStringList{"scan"};
    // a.bmp is skipped while the GIF and JPEG are taken, in the order given.
    QTest::newRow("bmp is no web picture") << QStringList{"a.bmp", "b.gif", "c.jpeg"} << QStringList{"b", "c"};
}

void TestMainWindow::droppedFiles()
{
    QFETCH(QStringList, names);
    QFETCH(QStringList, expected);
    QStringList paths;
    for (const QString &name : names) {
        const QString path = fFiles.filePath(name);
        // The text file gets real content, so it exists on disk and is refused for its type rather
        // than for being missing.
        if (name.endsWith(QLatin1String(".txt"))) {
            QFile text(path);
            QVERIFY(text.open(QIODevice::WriteOnly));
            text.write("hello");
        } else if (name.endsWith(QLatin1String(".gif"))) {
            // Qt writes no GIF: a one-pixel one by hand, as dropped files are real files.
            QFile gif(path);
            QVERIFY(gif.open(QIODevice::WriteOnly));
            gif.write(QByteArray::fromHex("474946383961010001008000000000"
                                          "00ffffff21f90400000000002c0000"
                                          "0000010001000002024401003b"));
        } else {
            // Every other name is saved by Qt in the format taken from the text after the last
            // dot, e.g. "scan.JPG" gives "JPG".
            QImage(10, 10, QImage::Format_RGB32).save(path, name.section(QLatin1Char('.'), -1).toLatin1());
        }
        paths.append(path);
    }
    fWindow->AddDroppedFiles(paths);
    QCOMPARE(pageOrder(), expected);
    // Only a drop that added at least one page marks the magazine modified, so the "text file
    // ignored" row expects false.
    QCOMPARE(fWindow->magazine().isModified(), !expected.isEmpty());
}

void TestMainWindow::statusTexts()
{
    const QStringList files = addPictures(4);
    list()->clearSelection();
    // Without a selection, the status bar shows the page count.
    QCOMPARE(fWindow->statusText(), Msg(WindowMessages::PageCount, 4));
    selectRows({1});
    // One selected row shows that page's full path.
    QCOMPARE(fWindow->statusText(), Msg(WindowMessages::SelectedPicture, files.at(1)));
    selectRows({1, 2});
    QCOMPARE(fWindow->statusText(), Msg(WindowMessages::PagesSelected, 2));
    // Makes sure the message is not empty, so the comparison above could not pass with two empty
    // strings.
    QVERIFY(!Msg(WindowMessages::PagesSelected, 2).isEmpty());
}

// Traced for "first moves in steps": rows 2 and 4 (page3, page5) step up twice until page3 reaches
// row 0, giving page1 page3 page2 page5 page4 and then page3 page1 page5 page2 page4, with page5
// ending in row 2.
void TestMainWindow::moveCommands_data()
{
    QTest::addColumn<QList<int>>("selected");
    QTest::addColumn<QString>("command");
    QTest::addColumn<QStringList>("order");
    QTest::addColumn<QList<int>>("selectedAfter");
    // Rows 1 and 2 move down one step past page4, and the selection follows them to rows 2 and 3.
    QTest::newRow("down keeps two pages selected")
        << QList<int>{1, 2} << "actMovedown" << QStringList{"page1", "page4", "page2", "page3", "page5"}
        << QList<int>{2, 3};
    QTest::newRow("up") << QList<int>{3} << "actMoveup" << QStringList{"page1", "page2", "page4", "page3", "page5"}
                        << QList<int>{2};
    // The last command moves page2 from row 1 to row 4 and closes the gap behind it.
    QTest::newRow("last from second") << QList<int>{1} << "actMovelast"
                                      << QStringList{"page1", "page3", "page4", "page5", "page2"} << QList<int>{4};
    // Steps up until the first selected page is at the top; the others move as many steps.
    QTest::newRow("first moves in steps")
        << QList<int>{2, 4} << "actMovefirst" << QStringList{"page3", "page1", "page5", "page2", "page4"}
        << QList<int>{0, 2};
}

void TestMainWindow::moveCommands()
{
    QFETCH(QList<int>, selected);
    QFETCH(QString, command);
    QFETCH(QStringList, order);
    QFETCH(QList<int>, selectedAfter);
    addPictures(5);
    // The flag is cleared after adding, so the final check proves the move itself marks the
    // magazine modified.
    fWindow->magazine().setModified(false);
    selectRows(selected);
    // QAction::trigger does nothing on a disabled action, so checking first makes a wrongly
    // disabled command fail here rather than at the order comparison.
    QVERIFY(action(command.toLatin1())->isEnabled());
    action(command.toLatin1())->trigger();
    QCOMPARE(pageOrder(), order);
    // The moved pages stay selected at their new rows.
    QCOMPARE(list()->selectedRows(), selectedAfter);
    QVERIFY(fWindow->magazine().isModified());
}

void TestMainWindow::moveUpDisabledAtTop()
{
    addPictures(5);
    selectRows({0, 1});
    // With row 0 selected, nothing can move up, even though row 1 could.
    QVERIFY(!action("actMoveup")->isEnabled());
    QVERIFY(!action("actMovefirst")->isEnabled());
    QVERIFY(action("actMovedown")->isEnabled());
    selectRows({4});
    // Row 4 is the last of five pages, so down and last do not apply.
    QVERIFY(!action("actMovedown")->isEnabled());
    QVERIFY(!action("actMovelast")->isEnabled());
}

void TestMainWindow::dragReorderMarksModified()
{
    addPictures(4);
    fWindow->magazine().setModified(false);
    selectRows({0});
    // A drag of the first page below the third one.
    QVERIFY(fWindow->pageModel().moveRows({}, 0, 1, {}, 3));
    // moveRows counts the destination before the move: row 3 is where page4 sits now, so page1
    // lands ahead of it, in row 2 once row 0 is gone.
    QCOMPARE(pageOrder(), (QStringList{"page2", "page3", "page1", "page4"}));
    QVERIFY(fWindow->magazine().isModified());
    QCOMPARE(list()->selectedRows(), QList<int>{2}); // the dragged page stays selected
    QVERIFY(action("actSaveProject")->isEnabled());
}

void TestMainWindow::removeAsks_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<QStringList>("order");
    // The answer is kept as an int in the data table and cast back to TPrompter::Answer in the
    // test.
    QTest::newRow("yes") << int(TPrompter::Answer::Yes) << QStringList{"page1", "page3"};
    QTest::newRow("no") << int(TPrompter::Answer::No) << QStringList{"page1", "page2", "page3"};
}

void TestMainWindow::removeAsks()
{
    QFETCH(int, answer);
    QFETCH(QStringList, order);
    addPictures(3);
    fWindow->magazine().setModified(false);
    selectRows({1});
    // One scripted answer for the single question Remove asks.
    fPrompter.answers = {TPrompter::Answer(answer)};
    action("actRemove")->trigger();
    // Exactly one question is asked, and it is the remove message.
    QCOMPARE(fPrompter.asked, QStringList{Msg(WindowMessages::RemoveSelectedPages)});
    QCOMPARE(pageOrder(), order);
    // Only Yes changes the pages, so only Yes marks the magazine modified again after the flag was
    // cleared.
    QCOMPARE(fWindow->magazine().isModified(), answer == int(TPrompter::Answer::Yes));
}

void TestMainWindow::clearLeavesNothingToSave()
{
    addPictures(2);
    fPrompter.answers = {TPrompter::Answer::Yes};
    action("actClear")->trigger();
    // Clear asks its own question, different from the one Remove asks.
    QCOMPARE(fPrompter.asked, QStringList{Msg(WindowMessages::RemoveAllPages)});
    QCOMPARE(fWindow->magazine().pageCount(), 0);
    QVERIFY(!action("actSaveProject")->isEnabled());
    QVERIFY(!action("actClear")->isEnabled());
    QVERIFY(!action("actExportProject")->isEnabled());
    // With nothing to save, closing asks nothing.
    fWindow->close();
    // Still the single question from Clear: an empty magazine closes without asking.
    QVERIFY(fPrompter.asked.size() == 1);
}

void TestMainWindow::closeAsksWhenModified_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("closes");
    QTest::newRow("cancel keeps the window") << int(TPrompter::Answer::Cancel) << false;
    QTest::newRow("no closes without saving") << int(TPrompter::Answer::No) << true;
    // Yes starts a save for a magazine that has no file yet; saveAnswers stays empty as init left
    // it, and the window is expected to stay open.
    QTest::newRow("yes but save cancelled keeps the window") << int(TPrompter::Answer::Yes) << false;
}

void TestMainWindow::closeAsksWhenModified()
{
    QFETCH(int, answer);
    QFETCH(bool, closes);
    addPictures(1);
    fPrompter.answers = {TPrompter::Answer(answer)};
    // A QCloseEvent is constructed accepted; sending it directly lets the test read afterwards
    // whether the window ignored it.
    QCloseEvent event;
    QApplication::sendEvent(fWindow.get(), &event);
    // "New magazine" is the name shown for a magazine that has no project file yet.
    QCOMPARE(fPrompter.asked, QStringList{Msg(WindowMessages::SaveBeforeClosing, QStringLiteral("New magazine"))});
    QCOMPARE(event.isAccepted(), closes);
}

void TestMainWindow::newMagazineNeedsProjectFile()
{
    // A magazine that was never saved has no project to close.
    QVERIFY(!action("actCloseProject")->isEnabled());
    addPictures(2);
    // The save dialog takes this path, since the magazine has no file yet.
    fDialogs.saveAnswers = {fFiles.filePath(QStringLiteral("mag.xml"))};
    action("actSaveProject")->trigger();
    QVERIFY(!fWindow->magazine().isModified());
    QVERIFY(action("actCloseProject")->isEnabled());
    // The save just cleared the modified flag, so closing needs no answer.
    action("actCloseProject")->trigger(); // unmodified: no question
    QVERIFY(fPrompter.asked.isEmpty());
    QCOMPARE(fWindow->magazine().pageCount(), 0);
    // Closing returns to the empty new magazine under its default title.
    QCOMPARE(fWindow->windowTitle(), QStringLiteral("Quirell-New magazine"));
    QVERIFY(!action("actCloseProject")->isEnabled());
}

void TestMainWindow::saveLoadRoundTrip()
{
    addPictures(3);
    selectRows({2});
    // Moves page3 to the top, so the reload below must reproduce an order that differs from the
    // order the pages were added in.
    action("actMovefirst")->trigger();
    const QString project = fFiles.filePath(QStringLiteral("round.xml"));
    fDialogs.saveAnswers = {project};
    action("actSaveProject")->trigger();
    QVERIFY(QFile::exists(project));
    // Right after a save nothing is modified, so Save is off.
    QVERIFY(!action("actSaveProject")->isEnabled());
    // The save dialog was offered the magazine's current name as the file name.
    QCOMPARE(fDialogs.proposedNames, QStringList{QStringLiteral("New magazine")});

    // Saving under an existing name asks first; No keeps the file as it was.
    fDialogs.saveAnswers = {project};
    fPrompter.answers = {TPrompter::Answer::No};
    // Save As onto the file that already exists must ask first; the No answer declines overwriting
    // it.
    action("actSaveProjectAs")->trigger();
    QCOMPARE(fPrompter.asked, QStringList{Msg(WindowMessages::FileExists, project)});

    action("actCloseProject")->trigger();
    QCOMPARE(fWindow->magazine().pageCount(), 0);
    fDialogs.openAnswers = {project};
    action("actLoadProject")->trigger();
    // The reloaded order is the moved one, so the order is stored in the file.
    QCOMPARE(pageOrder(), (QStringList{"page3", "page1", "page2"}));
    QVERIFY(!fWindow->magazine().isModified());
    QVERIFY(action("actExportProject")->isEnabled());
    QCOMPARE(list()->currentIndex().row(), 0); // loading selects the first page
}

void TestMainWindow::loadCancelledAfterNoClearsModified()
{
    addPictures(2);
    // No declines saving; the empty open answer then cancels the file dialog.
    fPrompter.answers = {TPrompter::Answer::No};
    fDialogs.openAnswers = {QString()};
    action("actLoadProject")->trigger();
    QCOMPARE(fPrompter.asked, QStringList{Msg(WindowMessages::SaveBeforeOpening, QStringLiteral("New magazine"))});
    // The cancelled load leaves both pages in place, yet after the No the magazine is no longer
    // marked modified.
    QCOMPARE(fWindow->magazine().pageCount(), 2);
    QVERIFY(!fWindow->magazine().isModified());
}

void TestMainWindow::renameWithoutProjectFile()
{
    // Without a project file, the new name goes to the user settings and the title, not to a file.
    fDialogs.nameAnswers = {QStringLiteral("Spring issue")};
    action("actRenameProject")->trigger();
    // The rename dialog was shown the current name.
    QCOMPARE(fDialogs.namesShown, QStringList{QStringLiteral("New magazine")});
    QCOMPARE(UserSettings().ApplicationName, QStringLiteral("Spring issue"));
    QCOMPARE(fWindow->windowTitle(), QStringLiteral("Quirell-Spring issue"));
    // A rename of this kind does not mark the magazine modified.
    QVERIFY(!fWindow->magazine().isModified());
}

void TestMainWindow::unreadablePictureGetsMarkedThumbnail()
{
    const QString broken = fFiles.filePath(QStringLiteral("broken.jpg"));
    QFile file(broken);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // A .jpg whose content is plain text, so it fails when decoded rather than for its name or
    // type.
    file.write("this is not a picture");
    file.close();
    const QString good = MakePicture(fFiles.filePath(QStringLiteral("good.png")));
    fWindow->AddPages({broken, good}, PageTypeImage, {});
    TThumbnailLoader &loader = fWindow->thumbnailLoader();
    // Thumbnails load in the background; QTRY_VERIFY polls until the loader has finished both
    // files.
    QTRY_VERIFY(loader.isIdle());
    QCOMPARE(loader.state(broken), TThumbnailLoader::State::Unreadable);
    QCOMPARE(loader.state(good), TThumbnailLoader::State::Ready);
    QCOMPARE(fWindow->magazine().pageCount(), 2); // the page stays, only its picture is missing
    // Row 0 is the broken file, since it was added first, and the model reports its state through
    // ThumbnailStateRole.
    QCOMPARE(fWindow->pageModel().data(fWindow->pageModel().index(0), TPageListModel::ThumbnailStateRole).toInt(),
             int(TThumbnailLoader::State::Unreadable));
}

void TestMainWindow::progressWhileAdding()
{
    QStringList shown;
    // The connection is direct, so the lambda reads the status text at the moment of each progress
    // signal, while the pages are being added.
    connect(&fWindow->magazine(), &TMagazine::progress, this, [&] { shown.append(fWindow->statusText()); });
    addPictures(3);
    QCOMPARE(shown, (QStringList{Msg(WindowMessages::AddingPage, 1, 3), Msg(WindowMessages::AddingPage, 2, 3),
                                 Msg(WindowMessages::AddingPage, 3, 3)}));
    // After the last page, the status text goes back to the page count.
    QCOMPARE(fWindow->statusText(), Msg(WindowMessages::PageCount, 3)); // the refresh follows
}

void TestMainWindow::visibleThumbnailsFirst()
{
    QStringList files;
    for (int i = 0; i < 40; ++i)
        files.append(MakePicture(fFiles.filePath(QStringLiteral("big%1.jpg").arg(i)), QSize(600, 800)));
    TThumbnailLoader loader(QSize(150, 180), nullptr, 1); // one thread: the order is the queue's
    QStringList order;
    connect(&loader, &TThumbnailLoader::thumbnailReady, this, [&](const QString &file) { order.append(file); });
    // The visible files are set before the request, so they go to the front of the queue.
    loader.setVisibleFiles({files.at(35), files.at(36)});
    loader.request(files);
    QTRY_VERIFY(loader.isIdle());
    // Every one of the 40 requested files reports ready.
    QCOMPARE(order.size(), files.size());
    // Files 35 and 36 come first; after them the queue follows the request order, starting at file
    // 0.
    QCOMPARE(order.mid(0, 3), (QStringList{files.at(35), files.at(36), files.at(0)}));
}

void TestMainWindow::windowStateRemembered()
{
    auto *splitter = fWindow->findChild<QSplitter *>(QStringLiteral("spltMain"));
    fWindow->resize(900, 640);
    // The splitter may adjust the requested sizes to the space it has, so the sizes it actually
    // took are read back for the comparison.
    splitter->setSizes({300, 500});
    const QList<int> sizes = splitter->sizes();
    // Nothing was added, so closing asks nothing and succeeds; the window size and splitter sizes
    // are expected to be stored here.
    QVERIFY(fWindow->close());
    // A second window only needs to show itself to restore the state; no scripted helpers are
    // attached to it.
    fWindow = std::make_unique<TfrmMain>();
    fWindow->show();
    QVERIFY(QTest::qWaitForWindowExposed(fWindow.get()));
    QCOMPARE(fWindow->size(), QSize(900, 640));
    QCOMPARE(fWindow->findChild<QSplitter *>(QStringLiteral("spltMain"))->sizes(), sizes);
}

void TestMainWindow::dropOfDraggedRows()
{
    addPictures(5);
    fWindow->magazine().setModified(false);
    TPageListModel &model = fWindow->pageModel();
    // mimeData returns a new object that the caller owns, and unique_ptr deletes it.
    std::unique_ptr<QMimeData> dragged(model.mimeData({model.index(0), model.index(1)}));
    // Dropped between the fourth and the fifth page; false tells the view to remove nothing.
    QVERIFY(!model.dropMimeData(dragged.get(), Qt::MoveAction, 4, 0, {}));
    // Traced: without rows 0 and 1 the list is page3 page4 page5; drop row 4 counts from before
    // the move and lies ahead of page5, so page1 and page2 go in there.
    QCOMPARE(pageOrder(), (QStringList{"page3", "page4", "page1", "page2", "page5"}));
    QVERIFY(fWindow->magazine().isModified());
}

void TestMainWindow::exportImportRoundTrip()
{
    // The pkg prefix gives the pages names of their own, checked after the import.
    addPictures(3, QStringLiteral("pkg"));
    const QString package = fFiles.filePath(QStringLiteral("issue.amp"));
    fDialogs.saveAnswers = {package};
    action("actExportProject")->trigger();
    // On failure, the message shows whatever the window told the user, such as an export error.
    QVERIFY2(QFile::exists(package), qPrintable(fPrompter.told.join(QLatin1Char('\n'))));

    fPrompter.answers = {TPrompter::Answer::No}; // do not save before importing
    fDialogs.openAnswers = {package};
    action("actImportProject")->trigger();
    QCOMPARE(pageOrder(), (QStringList{"pkg1", "pkg2", "pkg3"}));
    QVERIFY(!fWindow->magazine().isModified());
    // The imported project gets a file of its own under the data folder's Magazines folder.
    QVERIFY(fWindow->magazine().projectPath().startsWith(DataFolder() + QStringLiteral("Magazines/")));
    QVERIFY(action("actCloseProject")->isEnabled()); // the imported project has its file
}

void TestMainWindow::busyDisablesChanges()
{
    addPictures(3);
    // With row 1 of 3 selected, remove and all four move commands apply, so each should be enabled
    // again once the window is no longer busy.
    selectRows({1});
    const QList<const char *> changing = {
        "actAddImageFiles", "actAddImageFolder", "actAddPDF",        "actLoadProject", "actConfig",
        "actSaveProject",   "actImportProject",  "actExportProject", "actClear",       "actSelectAll",
        "actRemove",        "actMoveup",         "actMovedown",      "actMovefirst",   "actMovelast"};
    fWindow->SetBusy(true);
    for (const char *name : changing)
        QVERIFY2(!action(name)->isEnabled(), name);
    // The add button on the form is switched off along with the actions.
    QVERIFY(!fWindow->findChild<QWidget *>(QStringLiteral("btnAddImages"))->isEnabled());
    fWindow->SetBusy(false);
    for (const char *name : changing)
        QVERIFY2(action(name)->isEnabled(), name);
}

// QTEST_MAIN creates the application and runs each private slot in turn; the .moc include compiles
// the Q_OBJECT class declared in this file.
QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
