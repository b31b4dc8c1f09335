/*
 * Runs a real main window through its page editor. Each test builds a fresh TfrmMain whose
 * prompter and dialogs answer from scripts, adds generated picture pages, and selects rows in the
 * page list. It then checks how the editor, the search tab, the page audio panel, the Edit menu,
 * the undo history and project loading follow that selection. The private helpers read and change
 * the magazine directly, so the window's view can be compared with the records behind it.
 */
#include "model/embeddedinfos.h"
#include "model/imageinfo.h"
#include "model/support/testfixtures.h"
#include "project/commands/setgeometrycommand.h"
#include "project/magazine.h"
#include "project/projectfile.h"
#include "support/uitestsupport.h"
#include "ui/editor/pagecanvas.h"
#include "ui/editor/canvasgeometry.h"
#include "ui/editor/pageeditor.h"
#include "ui/keyfilters.h"
#include "ui/mainwindow.h"
#include "ui/mainwindowfactory.h"
#include "ui/pagelistmodel.h"
#include "ui/pagelistview.h"
#include "ui/panels/pageaudiopanel.h"
#include "ui/thumbnaildelegate.h"

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QMediaPlayer>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QProgressDialog>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QUndoStack>

// The page editor inside the main window: it follows the page list, and the page audio,
// the search text tab and the Edit menu around it.
class TestPageEditorWindow : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void editorFollowsTheSelectedPage();
    void thumbnailCaptionsCarryPageNumbers();
    void searchTabOnlyForPicturePages_data();
    void searchTabOnlyForPicturePages();
    void searchTextTypedIntoThePage();
    void pageAudioSelectAndClear();
    void pageAudioRefusesFolderCharacters();
    void pageAudioRunAndStop();
    void editMenuHoldsTheObjectCommands();
    void undoRedoBackToTheSavedState_data();
    void undoRedoBackToTheSavedState();
    void undoShowsThePageItChanged();
    void typedPageAudioIsOneStep();
    void projectNamedAtStartOpens();
    void loadingLetsTheWindowRun_data();
    void loadingLetsTheWindowRun();

private:
    // Both lookups go by object name on every call; findChild gives nullptr when no child of that
    // name and type exists.
    TPageListView *list() const { return fWindow->findChild<TPageListView *>(QStringLiteral("iemFiles")); }
    QTabWidget *tabs() const { return fWindow->findChild<QTabWidget *>(QStringLiteral("pgcMain")); }
    template <typename T>
    T *child(const char *name) const
    {
        return fWindow->findChild<T *>(QLatin1String(name));
    }
    // Writes count PNGs into fFiles, with width 300 + 100 * i and height 400, and adds them as
    // picture pages: page1 is 400x400 and page2 is 500x400.
    void addPictures(int count);
    // Draws a link through the editor's edits, as the canvas does; its handle.
    int addLink(int pageIndex, const QRectF &box);
    // Sends only the first key combination of the sequence, and to the window, so shortcuts of
    // window actions such as Undo and Redo fire.
    void press(const QKeySequence &keys);
    // Geometry of the objects that still exist on a page, read straight from the magazine rather
    // than from the canvas.
    QList<QRectF> liveBoxes(int pageIndex) const;
    void selectRow(int row);

    // fHome feeds the UI test environment; fFiles holds the pictures, audio and project files a
    // test writes.
    QTemporaryDir fHome;
    QTemporaryDir fFiles;
    std::unique_ptr<TfrmMain> fWindow;
    TScriptedPrompter fPrompter;
    TScriptedDialogs fDialogs;
    // Messages from the key error handler, collected instead of shown; cleared before each test.
    QStringList fKeyErrors;
};

// Runs once for the whole class; the handler appends to the member list so tests can count refused
// keystrokes.
void TestPageEditorWindow::initTestCase()
{
    SetUpUiTestEnvironment(fHome);
    SetKeyErrorHandler([this](QWidget *, const QString &text) { fKeyErrors.append(text); });
}

void TestPageEditorWindow::init()
{
    // Resets the scripted answers so a test never consumes answers left by an earlier one.
    fPrompter = TScriptedPrompter();
    fDialogs = TScriptedDialogs();
    fKeyErrors.clear();
    fWindow = std::make_unique<TfrmMain>();
    fWindow->setPrompter(&fPrompter);
    fWindow->setDialogs(&fDialogs);
    fWindow->show();
    // Key clicks and visibility checks need a shown, exposed window.
    QVERIFY(QTest::qWaitForWindowExposed(fWindow.get()));
}

void TestPageEditorWindow::cleanup()
{
    // Clears the modified flag first, so the close meets a magazine with no pending changes.
    fWindow->magazine().setModified(false);
    fWindow->close();
    fWindow.reset();
}

void TestPageEditorWindow::addPictures(int count)
{
    QStringList files;
    for (int i = 1; i <= count; ++i)
        files.append(MakePicture(fFiles.filePath(QStringLiteral("page%1.png").arg(i)), QSize(300 + 100 * i, 400)));
    fWindow->AddPages(files, PageTypeImage, {});
}

int TestPageEditorWindow::addLink(int pageIndex, const QRectF &box)
{
    // Builds the record and its box, then hands ownership to the edits; addObject returns the
    // handle and records the step on the undo stack.
    std::unique_ptr<TEmbeddedInfo> link = CreateEmbeddedInfo(et_Link);
    SetRecordBox(*link, box);
    return fWindow->pageEditor().context().edits.addObject(fWindow->magazine().page(pageIndex), std::move(link),
                                                           et_Link, QStringLiteral("Add link"));
}

void TestPageEditorWindow::press(const QKeySequence &keys)
{
    // Takes combination 0 only; a multi-chord sequence would lose its later chords.
    const QKeyCombination key = keys[0];
    QTest::keyClick(fWindow.get(), key.key(), key.keyboardModifiers());
}

QList<QRectF> TestPageEditorWindow::liveBoxes(int pageIndex) const
{
    QList<QRectF> boxes;
    const TEmbeddedInfos &objects = fWindow->magazine().page(pageIndex)->embeddedInfos();
    // Slots where Exists is false are skipped, so a deleted object does not appear even if it
    // keeps its index; undoing an add therefore gives an empty list.
    for (int i = 0; i < objects.Count(); ++i)
        if (objects.Exists(i))
            boxes.append(TSetGeometryCommand::GeometryOf(*objects.getEmbeddedInfo(i)));
    return boxes;
}

void TestPageEditorWindow::selectRow(int row)
{
    // Setting the current index is what drives the editor, search tab and audio panel to the new
    // page.
    list()->setCurrentIndex(fWindow->pageModel().index(row));
}

void TestPageEditorWindow::editorFollowsTheSelectedPage()
{
    addPictures(2);
    TPageEditor &editor = fWindow->pageEditor();
    selectRow(1);
    QCOMPARE(editor.page(), fWindow->magazine().page(1));
    // Row 1 is page2.png, 300 + 100 * 2 = 500 wide and 400 high.
    QCOMPARE(editor.canvas()->pageSize(), QSize(500, 400));
    QVERIFY(editor.isVisible());
    QVERIFY(child<QWidget>("btnAddLink")->isEnabled());
    // Removing the shown page never leaves the editor on the removed record.
    TImageInfo *removed = fWindow->magazine().page(1);
    // The removal asks for confirmation; the scripted Yes lets actRemove delete the shown page.
    fPrompter.answers = {TPrompter::Answer::Yes};
    fWindow->findChild<QAction *>(QStringLiteral("actRemove"))->trigger();
    QCOMPARE(fWindow->magazine().pageCount(), 1);
    QVERIFY(editor.page() != removed);
}

void TestPageEditorWindow::thumbnailCaptionsCarryPageNumbers()
{
    addPictures(3);
    QCOMPARE(TThumbnailDelegate::CaptionText(fWindow->pageModel().index(2)), QStringLiteral("3. page3"));
    fWindow->magazine().MovePages({fWindow->magazine().page(2)}, 0);
    // After moving page3 to the front, the number follows the new position, not the file name.
    QCOMPARE(TThumbnailDelegate::CaptionText(fWindow->pageModel().index(0)), QStringLiteral("1. page3"));
}

void TestPageEditorWindow::searchTabOnlyForPicturePages_data()
{
    // Only a picture page with no PDF origin shows the search tab; a PDF page or a picture
    // rendered from a PDF hides it.
    QTest::addColumn<int>("resourceType");
    QTest::addColumn<QString>("origin");
    QTest::addColumn<bool>("shown");
    QTest::newRow("picture page") << int(PageTypeImage) << QString() << true;
    QTest::newRow("page kept as PDF") << int(PageTypePdf) << QStringLiteral("book.pdf") << false;
    QTest::newRow("picture rendered from a PDF") << int(PageTypeImage) << QStringLiteral("book.pdf") << false;
}

void TestPageEditorWindow::searchTabOnlyForPicturePages()
{
    QFETCH(int, resourceType);
    QFETCH(QString, origin);
    QFETCH(bool, shown);
    addPictures(1);
    const QString picture = MakePicture(fFiles.filePath(QStringLiteral("other.png")));
    // An empty origin passes a null path; otherwise the origin names a file in fFiles, which the
    // test never creates.
    fWindow->AddPages({picture}, resourceType, origin.isEmpty() ? QString() : fFiles.filePath(origin));
    QWidget *search = child<QWidget>("tsSearch");
    selectRow(0);
    // Row 0 is a plain picture, so the tab starts visible and can be made current.
    QVERIFY(tabs()->isTabVisible(tabs()->indexOf(search)));
    tabs()->setCurrentWidget(search);
    selectRow(1);
    QCOMPARE(tabs()->isTabVisible(tabs()->indexOf(search)), shown);
    // When the tab hides, the current tab moves off the search widget.
    QCOMPARE(tabs()->currentWidget() == search, shown); // hidden: back to "Page view"
}

void TestPageEditorWindow::searchTextTypedIntoThePage()
{
    addPictures(2);
    fWindow->magazine().page(1)->setSearchText(QStringLiteral("second"));
    selectRow(0);
    tabs()->setCurrentWidget(child<QWidget>("tsSearch"));
    // Cleared so the check below proves typing alone marks the magazine modified.
    fWindow->magazine().setModified(false);
    auto *memo = child<QPlainTextEdit>("mmoSearchText");
    QTest::keyClicks(memo, QStringLiteral("sea"));
    // Each keystroke writes through to the shown page's record.
    QCOMPARE(fWindow->magazine().page(0)->searchText(), QStringLiteral("sea"));
    QVERIFY(fWindow->magazine().isModified());
    selectRow(1);
    // Switching pages loads page 1's text into the memo, and that load does not write back into
    // page 0.
    QCOMPARE(memo->toPlainText(), QStringLiteral("second"));
    QCOMPARE(fWindow->magazine().page(0)->searchText(), QStringLiteral("sea"));
}

void TestPageEditorWindow::pageAudioSelectAndClear()
{
    addPictures(1);
    selectRow(0);
    const QString audio = fFiles.filePath(QStringLiteral("song.mp3"));
    // Creates an empty file so the chosen path exists on disk.
    QFile(audio).open(QIODevice::WriteOnly);
    fWindow->magazine().setModified(false);
    // The next open-file dialog answers with this path.
    fDialogs.openAnswers = {audio};
    child<QAction>("actSelectAudio")->trigger();
    QCOMPARE(fWindow->magazine().page(0)->audioFile(), audio);
    QCOMPARE(child<QLineEdit>("edtAudio")->text(), audio);
    QVERIFY(fWindow->magazine().isModified());
    // Run is enabled only while the page has an audio file; clearing it disables Run again.
    QVERIFY(child<QAction>("actRunAudio")->isEnabled());
    child<QAction>("actClearAudio")->trigger();
    QCOMPARE(fWindow->magazine().page(0)->audioFile(), QString());
    QVERIFY(!child<QAction>("actRunAudio")->isEnabled());
}

void TestPageEditorWindow::pageAudioRefusesFolderCharacters()
{
    addPictures(1);
    selectRow(0);
    auto *edit = child<QLineEdit>("edtAudio");
    // The "?" is refused: the edit keeps "ab", one error is reported, and the page still takes the
    // rest of the text.
    QTest::keyClicks(edit, QStringLiteral("a?b"));
    QCOMPARE(edit->text(), QStringLiteral("ab"));
    QCOMPARE(fKeyErrors.size(), 1);
    QCOMPARE(fWindow->magazine().page(0)->audioFile(), QStringLiteral("ab"));
}

void TestPageEditorWindow::pageAudioRunAndStop()
{
    addPictures(2);
    selectRow(0);
    const QString audio = fixtures::writeWav(fFiles.filePath(QStringLiteral("tone.wav")), 3000);
    fDialogs.openAnswers = {audio};
    child<QAction>("actSelectAudio")->trigger();
    auto *panel = child<TPageAudioPanel>("pnlPageAudio");
    // Run 0 stops through actStopAudio, run 1 by selecting another page; both must leave the panel
    // in the same stopped state.
    for (int run = 0; run < 2; ++run) {
        child<QAction>("actRunAudio")->trigger();
        QVERIFY(panel->isPlaying());
        // While it plays, the file cannot change under the player.
        QVERIFY(child<QLineEdit>("edtAudio")->isReadOnly());
        QVERIFY(!child<QAction>("actSelectAudio")->isEnabled());
        QVERIFY(!child<QAction>("actClearAudio")->isEnabled());
        // The real player opens the file and plays it.
        auto *player = panel->findChild<QMediaPlayer *>(QStringLiteral("mpAudio"));
        QVERIFY(player);
        // Polls until the player's position advances, which shows it really opened and started the
        // file.
        QTRY_VERIFY(player->position() > 0);
        QCOMPARE(player->playbackState(), QMediaPlayer::PlayingState);
        if (run == 0)
            child<QAction>("actStopAudio")->trigger();
        else
            selectRow(1); // another page stops the sound of this one
        QVERIFY(!panel->isPlaying());
        QVERIFY(!child<QLineEdit>("edtAudio")->isReadOnly());
        QVERIFY(child<QAction>("actSelectAudio")->isEnabled());
        QCOMPARE(player->playbackState(), QMediaPlayer::StoppedState);
    }
    // After the move to row 1 the edit shows page 1's empty audio, while page 0 keeps its file.
    QCOMPARE(child<QLineEdit>("edtAudio")->text(), QString());
    QCOMPARE(fWindow->magazine().page(0)->audioFile(), audio);
}

void TestPageEditorWindow::editMenuHoldsTheObjectCommands()
{
    auto *menu = child<QMenu>("miEdit");
    QVERIFY(menu);
    QStringList names;
    // Separators are skipped so only named actions are compared.
    for (QAction *action : menu->actions())
        if (!action->isSeparator())
            names.append(action->objectName());
    for (const char *name :
         {"actCutObject", "actCopyObject", "actPasteObject", "actDuplicateObject", "actDeleteObject"})
        QVERIFY2(names.contains(QLatin1String(name)), name);
    // With no object selected, the object commands start disabled.
    QVERIFY(!child<QAction>("actCopyObject")->isEnabled()); // nothing selected
}

void TestPageEditorWindow::undoRedoBackToTheSavedState_data()
{
    QTest::addColumn<QKeySequence>("redoKeys");
    QTest::newRow("redo with Ctrl+Shift+Z") << QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z);
    QTest::newRow("redo with Ctrl+Y") << QKeySequence(Qt::CTRL | Qt::Key_Y);
}

void TestPageEditorWindow::undoRedoBackToTheSavedState()
{
    QFETCH(QKeySequence, redoKeys);
    const QKeySequence undoKeys(Qt::CTRL | Qt::Key_Z);
    addPictures(1);
    selectRow(0);
    TMagazine &magazine = fWindow->magazine();
    TImageInfo *page = magazine.page(0);
    TPageEdits &edits = fWindow->pageEditor().context().edits;
    auto *undo = child<QAction>("actUndo");
    auto *save = child<QAction>("actSaveProject");
    // History built below: Add link, save, Move object, Delete object; the clean point sits right
    // after the add.
    const QRectF saved(10, 20, 100, 50), moved(40, 60, 100, 50);
    addLink(0, saved);
    const QString project = fFiles.filePath(QStringLiteral("undo.xml"));
    magazine.setProjectPath(project);
    // With a project path set, saving marks the stack clean and disables Save until the next
    // change.
    save->trigger();
    QVERIFY(!magazine.isModified());
    QVERIFY(!save->isEnabled());

    edits.setBox(page, 0, moved);
    edits.deleteObject(page, 0);
    QVERIFY(magazine.isModified());
    // The undo action's text is "&Undo " followed by the top command's text.
    QCOMPARE(undo->text(), QStringLiteral("&Undo Delete object"));
    press(undoKeys);
    QCOMPARE(liveBoxes(0), QList<QRectF>{moved});
    // The canvas follows the undo too, not just the record.
    QCOMPARE(fWindow->pageEditor().canvas()->itemRect(0), moved.toRect());
    QCOMPARE(undo->text(), QStringLiteral("&Undo Move object"));
    QVERIFY(magazine.isModified());
    press(undoKeys);
    QCOMPARE(liveBoxes(0), QList<QRectF>{saved});
    // Two undos land exactly on the clean point, so modified drops and Save disables again.
    QVERIFY(!magazine.isModified());
    QVERIFY(!save->isEnabled());
    // One step before the saved state is a change again.
    press(undoKeys);
    QCOMPARE(liveBoxes(0), QList<QRectF>{});
    QVERIFY(magazine.isModified());
    QVERIFY(save->isEnabled());
    // Three redos reapply add, move and delete: the boxes are empty again and the index sits two
    // steps past the clean point.
    for (int i = 0; i < 3; ++i)
        press(redoKeys);
    QCOMPARE(liveBoxes(0), QList<QRectF>{});
    QVERIFY(magazine.isModified());
    press(undoKeys);
    press(undoKeys);
    // Two undos bring the index back to the clean point, after Add link.
    QVERIFY(!magazine.isModified());

    // The file holds the saved state, and reloading it gives the records it showed.
    QVERIFY(fWindow->LoadProject(project));
    QCOMPARE(liveBoxes(0), QList<QRectF>{saved});
    QVERIFY(!magazine.isModified());
    // The loaded magazine starts with an empty history, so Undo is disabled.
    QVERIFY(!undo->isEnabled()); // a load starts a new history
}

void TestPageEditorWindow::undoShowsThePageItChanged()
{
    addPictures(2);
    selectRow(0);
    // The add is recorded while page 0 is shown; the undo below runs with page 1 shown.
    addLink(0, QRectF(10, 10, 50, 50));
    selectRow(1);
    QCOMPARE(fWindow->pageEditor().page(), fWindow->magazine().page(1));
    // Undoing a change to page 0 selects page 0 in the list and the editor, so the user sees what
    // changed.
    press(QKeySequence(Qt::CTRL | Qt::Key_Z));
    QCOMPARE(liveBoxes(0), QList<QRectF>{});
    QCOMPARE(list()->currentPage(), fWindow->magazine().page(0));
    QCOMPARE(fWindow->pageEditor().page(), fWindow->magazine().page(0));
    // A redo on the shown page stays there.
    press(QKeySequence(Qt::CTRL | Qt::Key_Y));
    // The redo re-adds the link on the page already shown, and the canvas shows it.
    QCOMPARE(fWindow->pageEditor().canvas()->objectCount(), 1);
    QCOMPARE(list()->currentPage(), fWindow->magazine().page(0));
}

void TestPageEditorWindow::typedPageAudioIsOneStep()
{
    addPictures(1);
    selectRow(0);
    QUndoStack *history = fWindow->magazine().undoStack();
    // Counts from whatever the stack already holds after adding pages.
    const int steps = history->count();
    auto *edit = child<QLineEdit>("edtAudio");
    // Eight keystrokes give one undo step, not eight.
    QTest::keyClicks(edit, QStringLiteral("song.mp3"));
    QCOMPARE(history->count(), steps + 1);
    history->undo();
    QCOMPARE(fWindow->magazine().page(0)->audioFile(), QString());
    // Undo clears both the record and the edit; redo restores the whole typed text at once.
    QCOMPARE(edit->text(), QString());
    history->redo();
    QCOMPARE(edit->text(), QStringLiteral("song.mp3"));
}

void TestPageEditorWindow::projectNamedAtStartOpens()
{
    addPictures(2);
    const QString project = fFiles.filePath(QStringLiteral("start.xml"));
    // Saves the two-page magazine before the window is rebuilt.
    SaveProjectToFile(fWindow->magazine(), project);
    // Calling cleanup and init here replaces the window, as a fresh start would; the framework's
    // own cleanup later closes this new one.
    cleanup();
    init();
    openProjectAtStart(*fWindow, project);
    // QTRY_COMPARE waits because the start-up open may finish after openProjectAtStart returns.
    QTRY_COMPARE(fWindow->magazine().pageCount(), 2);
    QCOMPARE(fWindow->magazine().projectPath(), project);
    QVERIFY(!fWindow->magazine().isModified());
    // After opening, the editor shows the first page.
    QCOMPARE(fWindow->pageEditor().page(), fWindow->magazine().page(0));
}

void TestPageEditorWindow::loadingLetsTheWindowRun_data()
{
    QTest::addColumn<bool>("cancel");
    QTest::newRow("loaded") << false;
    QTest::newRow("cancelled") << true;
}

// The file is read on a worker while the window's events run; Cancel keeps the open magazine.
void TestPageEditorWindow::loadingLetsTheWindowRun()
{
    QFETCH(bool, cancel);
    addPictures(2);
    const QString project = fFiles.filePath(QStringLiteral("loaded.xml"));
    SaveProjectToFile(fWindow->magazine(), project);
    // A third page, added after the save, makes the open magazine differ from the file: 3 pages if
    // the load is cancelled, 2 if it succeeds.
    addPictures(1);
    fWindow->magazine().setModified(false);

    bool ranDuringLoad = false;
    // A zero-delay timer on the window fires only when its event loop runs, so ranDuringLoad
    // proves events ran during LoadProject.
    QTimer::singleShot(0, fWindow.get(), [&] {
        ranDuringLoad = true;
        // What would swap the magazine under the load waits for it.
        QVERIFY(!fWindow->findChild<QAction *>(QStringLiteral("actCloseProject"))->isEnabled());
        QVERIFY(!fWindow->findChild<QAction *>(QStringLiteral("actLoadProject"))->isEnabled());
        if (cancel)
            fWindow->findChild<QProgressDialog *>()->cancel();
    });
    QCOMPARE(fWindow->LoadProject(project), !cancel);
    QVERIFY(ranDuringLoad);
    QCOMPARE(fWindow->magazine().pageCount(), cancel ? 3 : 2);
    // Neither the load nor the cancel should tell the user anything through the prompter.
    QCOMPARE(fPrompter.told, QStringList());
    // Once the load ends, either way, loading is allowed again.
    QVERIFY(fWindow->findChild<QAction *>(QStringLiteral("actLoadProject"))->isEnabled());
}

// QTEST_MAIN provides main and the application object; the moc include is needed because the
// Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestPageEditorWindow)
#include "tst_pageeditorwindow.moc"
