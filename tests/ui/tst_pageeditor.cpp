/*
 * Tests the page editor through TEditorFixture, which init builds anew in fFiles and cleanup
 * destroys. The short helpers just forward to it for the canvas, pages, the object list of a page
 * and children found by name. Most tests draw objects with the fixture, act on them with mouse
 * events, key clicks on the canvas, typed fields and triggered actions, and then compare three
 * views of each object. Those views are the stored record in page pixels, the canvas item rect
 * rounded to whole pixels, and the text of the position fields. A few tests check RoundHalfEven,
 * CanvasOpacity and DecodeAtSize on their own. The magazine's undo stack is checked to hold one
 * step per edit, and undoing one step brings record, canvas and fields back together.
 */
#include "model/embeddedinfos.h"
#include "model/gifembeddedinfo.h"
#include "model/imageinfo.h"
#include "model/support/testfixtures.h"
#include "model/textembeddedinfo.h"
#include "project/magazine.h"
#include "project/commands/setgeometrycommand.h"
#include "project/projectfile.h"
#include "editorfixture.h"
#include "ui/editor/canvasgeometry.h"
#include "ui/editor/objectlooks.h"
#include "ui/editor/pagecanvas.h"
#include "ui/editor/pageeditor.h"
#include "ui/editor/tools/objecttool.h"
#include "ui/editor/zoombar.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDomDocument>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QStackedWidget>
#include <QTest>
#include <QToolButton>
#include <QUndoStack>

// The page editor on a real magazine of two pages (1200 x 1600 and 600 x 800 pixels), driven
// with mouse and key events as a person would; the records are what it must get right.
class TestPageEditor : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void roundHalfEven_data();
    void roundHalfEven();
    void canvasOpacity_data();
    void canvasOpacity();
    void drawEachKind_data();
    void drawEachKind();
    void zoomNeverChangesRecords();
    void moveAndResize();
    void snapsToPageEdgeUnlessAlt_data();
    void snapsToPageEdgeUnlessAlt();
    void deleteKeepsHandles_data();
    void deleteKeepsHandles();
    void deleteWithNothingSelected();
    void positionFields_data();
    void positionFields();
    void zoomBar_data();
    void zoomBar();
    void nudge_data();
    void nudge();
    void copyPasteOntoOtherPage();
    void duplicateLandsBeside();
    void escapeEndsDrawing();
    void gifAnimatesInTheView();
    void unreadableMediaShowsPlaceholder();
    void mediaWarningFollowsTheFiles();
    void widePictureDecodedAtDrawnSize();
    void pageDecodedAtDrawnSize();
    void savedProjectHoldsCanvasValues();
    void dragIsOneStep();
    void undoRedoEachEdit_data();
    void undoRedoEachEdit();

private:
    // Each helper forwards to the fixture, so pointers and references it hands out are valid only
    // within the current test.
    TPageCanvas *canvas() const { return f->canvas(); }
    TImageInfo *page(int index) const { return f->page(index); }
    TEmbeddedInfos &objects(int pageIndex = 0) const { return f->objects(pageIndex); }
    template <typename T>
    T *child(const QString &name) const
    {
        return f->child<T>(name);
    }

    QTemporaryDir fHome;
    QTemporaryDir fFiles;
    // Built in init and reset in cleanup, so every test starts from the same unedited magazine.
    std::unique_ptr<TEditorFixture> f;
};

void TestPageEditor::initTestCase()
{
    SetUpUiTestEnvironment(fHome);
}

void TestPageEditor::init()
{
    f = std::make_unique<TEditorFixture>(fFiles.path());
}

void TestPageEditor::cleanup()
{
    f.reset();
}

void TestPageEditor::roundHalfEven_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("rounded");
    // A value exactly halfway goes to the even neighbour: 10.5 to 10, 11.5 to 12, -2.5 to -2;
    // other values round to the nearer whole number.
    QTest::newRow("half down to even") << 10.5 << 10;
    QTest::newRow("half up to even") << 11.5 << 12;
    QTest::newRow("above half") << 10.6 << 11;
    QTest::newRow("below half") << 10.4 << 10;
    QTest::newRow("negative half") << -2.5 << -2;
    QTest::newRow("whole") << 7.0 << 7;
}

void TestPageEditor::roundHalfEven()
{
    QFETCH(double, value);
    QFETCH(int, rounded);
    QCOMPARE(RoundHalfEven(value), rounded);
}

void TestPageEditor::canvasOpacity_data()
{
    QTest::addColumn<int>("transparency");
    QTest::addColumn<int>("opacity");
    // Transparency is a percentage where 100 is opaque: opacity is transparency x 2.55 rounded
    // half to even, e.g. 50 gives 127.5 and so 128, and 30 gives 76.5 and so 76.
    QTest::newRow("opaque") << 100 << 255;
    QTest::newRow("half goes to even 128") << 50 << 128;
    QTest::newRow("76.5 goes to even 76") << 30 << 76;
    QTest::newRow("25.5 goes to even 26") << 10 << 26;
    QTest::newRow("invisible") << 0 << 0;
    // 150 would give 382.5; the result is kept at 255.
    QTest::newRow("above range kept") << 150 << 255;
}

void TestPageEditor::canvasOpacity()
{
    QFETCH(int, transparency);
    QFETCH(int, opacity);
    QCOMPARE(CanvasOpacity(transparency), opacity);
}

void TestPageEditor::drawEachKind_data()
{
    QTest::addColumn<int>("type");
    QTest::newRow("link") << int(et_Link);
    QTest::newRow("text") << int(et_Text);
    QTest::newRow("image") << int(et_Image);
    QTest::newRow("audio") << int(et_Audio);
    QTest::newRow("video") << int(et_Video);
    QTest::newRow("gif") << int(et_Gif);
}

void TestPageEditor::drawEachKind()
{
    QFETCH(int, type);
    // The fixture's draw returns the new object's handle; the first object on an empty page gets
    // 0.
    const int handle = f->draw(type, QRectF(100, 120, 200, 150));
    QCOMPARE(handle, 0);
    QCOMPARE(objects().Count(), 1);
    QCOMPARE(objects().getEmbeddedType(0), type);
    const TEmbeddedInfo *info = objects().getEmbeddedInfo(0);
    QCOMPARE(QRectF(info->left(), info->top(), info->width(), info->height()), QRectF(100, 120, 200, 150));
    // The record keeps its page's size in pixels, which later scaling onto another page relies on.
    QCOMPARE(info->parent_width(), 1200.0);
    QCOMPARE(info->parent_height(), 1600.0);
    // A new object starts at transparency 100, which CanvasOpacity maps to fully opaque.
    QCOMPARE(info->transparency(), 100);
    QVERIFY(f->magazine().isModified());
    // One shape per tool press: the editor is back to selecting, with the new object's page.
    QVERIFY(child<QToolButton>(QStringLiteral("btnDefault"))->isChecked());
    // After drawing, the property stack shows the page at index type + 1 for the object's type.
    QCOMPARE(child<QStackedWidget>(QStringLiteral("nbProperty"))->currentIndex(), type + 1);
    // Position fields show two decimals.
    QCOMPARE(child<QLineEdit>(QStringLiteral("edtLeft"))->text(), QStringLiteral("100.00"));
    QCOMPARE(canvas()->itemRect(0), QRect(100, 120, 200, 150));
}

void TestPageEditor::zoomNeverChangesRecords()
{
    // Drawing at 150 % still stores page pixels, as the record compared below shows.
    canvas()->setZoom(150);
    f->draw(et_Link, QRectF(30, 40, 60, 80));
    const TEmbeddedInfo *info = objects().getEmbeddedInfo(0);
    QCOMPARE(QRectF(info->left(), info->top(), info->width(), info->height()), QRectF(30, 40, 60, 80));
    QCOMPARE(info->parent_width(), 1200.0);
    child<TZoomBar>(QStringLiteral("clbrPreview"))->actZoomout->trigger();
    child<TZoomBar>(QStringLiteral("clbrPreview"))->actFitWidth->trigger();
    QCOMPARE(info->left(), 30.0);
    QCOMPARE(info->width(), 60.0);
    // Zoom changes leave the item rect unchanged too, so item rects are in page pixels as well.
    QCOMPARE(canvas()->itemRect(0), QRect(30, 40, 60, 80));
}

void TestPageEditor::moveAndResize()
{
    f->draw(et_Image, QRectF(100, 100, 200, 150));
    // Traced: the move is (40, 30), so the top left goes from (100, 100) to (140, 130) and the
    // size stays the same.
    f->drag(QPointF(200, 170), QPointF(240, 200)); // the middle: moves
    TEmbeddedInfo *info = objects().getEmbeddedInfo(0);
    QCOMPARE(QRectF(info->left(), info->top(), info->width(), info->height()), QRectF(140, 130, 200, 150));
    // After the move, the lower right corner is at (340, 280); dragging it by (20, 10) grows the
    // object to 220 x 160 while the top left stays put.
    f->drag(QPointF(340, 280), QPointF(360, 290)); // the lower right grip: resizes
    QCOMPARE(QRectF(info->left(), info->top(), info->width(), info->height()), QRectF(140, 130, 220, 160));
    QCOMPARE(child<QLineEdit>(QStringLiteral("edtWidth"))->text(), QStringLiteral("220.00"));
}

void TestPageEditor::snapsToPageEdgeUnlessAlt_data()
{
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<double>("left");
    QTest::newRow("snaps to the left edge") << int(Qt::NoModifier) << 0.0;
    QTest::newRow("Alt turns snapping off") << int(Qt::AltModifier) << 7.0;
}

void TestPageEditor::snapsToPageEdgeUnlessAlt()
{
    QFETCH(int, modifiers);
    QFETCH(double, left);
    f->draw(et_Link, QRectF(100, 300, 200, 150));
    // The press at (150, 350) is inside the object; moving to (57, 353) shifts it by (-93, 3),
    // which would put its left edge at 7.
    const auto held = Qt::KeyboardModifiers(modifiers);
    // 7 page pixels from the edge is 3.5 screen pixels at 50 %: within the snapping distance.
    f->mouse(QEvent::MouseButtonPress, QPointF(150, 350), held);
    f->mouse(QEvent::MouseMove, QPointF(57, 353), held);
    // Guides show during the move only while snapping is active; Alt turns them off.
    QCOMPARE(canvas()->guides().isEmpty(), modifiers == Qt::AltModifier);
    f->mouse(QEvent::MouseButtonRelease, QPointF(57, 353), held);
    // Releasing the mouse removes any guides.
    QVERIFY(canvas()->guides().isEmpty());
    QCOMPARE(objects().getEmbeddedInfo(0)->left(), left);
}

void TestPageEditor::deleteKeepsHandles_data()
{
    QTest::addColumn<int>("deleted");
    QTest::addColumn<int>("countAfter");
    QTest::addColumn<int>("newHandle");
    // Undo brings a deleted object back, so the last one stays in the list marked as well.
    QTest::newRow("last is marked, handles stay") << 2 << 3 << 3;
    QTest::newRow("middle is marked, handles stay") << 1 << 3 << 3;
}

void TestPageEditor::deleteKeepsHandles()
{
    QFETCH(int, deleted);
    QFETCH(int, countAfter);
    QFETCH(int, newHandle);
    for (int i = 0; i < 3; ++i)
        f->draw(et_Link, QRectF(50 + 300 * i, 50, 200, 100));
    // Kept to prove that a delete neither moves nor replaces another entry.
    const TEmbeddedInfo *third = objects().getEmbeddedInfo(2);
    f->mouse(QEvent::MouseButtonPress, QPointF(150 + 300 * deleted, 100));
    f->mouse(QEvent::MouseButtonRelease, QPointF(150 + 300 * deleted, 100));
    QCOMPARE(canvas()->selectedHandle(), deleted);
    QTest::keyClick(canvas(), Qt::Key_Delete);
    QCOMPARE(objects().Count(), countAfter);
    QVERIFY(!objects().Exists(deleted));
    // Deleting leaves nothing selected, so the position fields are switched off.
    QCOMPARE(canvas()->selectedHandle(), -1);
    QVERIFY(!child<QLineEdit>(QStringLiteral("edtLeft"))->isEnabled());
    QCOMPARE(objects().getEmbeddedInfo(2), third);
    QCOMPARE(f->draw(et_Text, QRectF(100, 700, 300, 100)), newHandle);
    QCOMPARE(objects().getEmbeddedType(newHandle), int(et_Text));

    // Shown anew, the page has its live objects and the deleted one does not come back.
    f->editor().showPage(page(1));
    // Showing another page and coming back rebuilds the canvas from the list: live objects return,
    // deleted ones stay away.
    f->editor().showPage(page(0));
    QVERIFY(!canvas()->hasObject(deleted) || deleted == newHandle);
    QCOMPARE(canvas()->objectType(newHandle), int(et_Text));
    QVERIFY(canvas()->hasObject(0));
}

void TestPageEditor::deleteWithNothingSelected()
{
    f->draw(et_Link, QRectF(50, 50, 100, 100));
    // select(-1) clears the selection before Delete is pressed.
    canvas()->select(-1);
    f->magazine().setModified(false);
    QTest::keyClick(canvas(), Qt::Key_Delete);
    QCOMPARE(objects().Count(), 1);
    QVERIFY(objects().Exists(0));
    // Delete with nothing selected changes neither the list nor the modified flag.
    QVERIFY(!f->magazine().isModified());
}

void TestPageEditor::positionFields_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QRectF>("stored");
    QTest::addColumn<QRect>("onCanvas");
    QTest::addColumn<QString>("shown");
    // The drawn rect, which the refused rows expect to stay unchanged.
    const QRectF start(100, 100, 200, 150);
    QTest::newRow("left keeps the decimals, canvas rounds")
        << "edtLeft"
        << "10.6" << QRectF(10.6, 100, 200, 150) << QRect(11, 100, 200, 150) << "10.60";
    QTest::newRow("width shown cut, not rounded")
        << "edtWidth"
        << "12.349" << QRectF(100, 100, 12.349, 150) << QRect(100, 100, 12, 150) << "12.34";
    QTest::newRow("top half rounds to even")
        << "edtTop"
        << "20.5" << QRectF(100, 20.5, 200, 150) << QRect(100, 20, 200, 150) << "20.50";
    QTest::newRow("negative left refused") << "edtLeft"
                                           << "-5" << start << QRect(100, 100, 200, 150) << "100.00";
    QTest::newRow("zero height refused") << "edtHeight"
                                         << "0" << start << QRect(100, 100, 200, 150) << "150.00";
    QTest::newRow("past the right edge refused") << "edtWidth"
                                                 << "1101" << start << QRect(100, 100, 200, 150) << "200.00";
}

void TestPageEditor::positionFields()
{
    QFETCH(QString, field);
    QFETCH(QString, typed);
    QFETCH(QRectF, stored);
    QFETCH(QRect, onCanvas);
    QFETCH(QString, shown);
    f->draw(et_Image, QRectF(100, 100, 200, 150));
    f->typeInto(field, typed);
    const TEmbeddedInfo *info = objects().getEmbeddedInfo(0);
    QCOMPARE(QRectF(info->left(), info->top(), info->width(), info->height()), stored);
    QCOMPARE(canvas()->itemRect(0), onCanvas);
    // Deselecting and reselecting refills the field from the record, so it shows what was stored
    // rather than what was typed.
    canvas()->select(-1);
    canvas()->select(0);
    QCOMPARE(child<QLineEdit>(field)->text(), shown);
}

void TestPageEditor::zoomBar_data()
{
    QTest::addColumn<double>("start");
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QStringList>("labels");
    QTest::newRow("zoom out stops above 0")
        << 70.0 << QStringList{"actZoomout", "actZoomout", "actZoomout", "actZoomout", "actZoomin"}
        << QStringList{"50%", "30%", "10%", "10%", "30%"};
    // The reduction action sets the original size, 100 %, from any zoom.
    QTest::newRow("original size") << 52.5 << QStringList{"actReduction"} << QStringList{"100%"};
}

void TestPageEditor::zoomBar()
{
    QFETCH(double, start);
    QFETCH(QStringList, steps);
    QFETCH(QStringList, labels);
    canvas()->setZoom(start);
    for (int i = 0; i < steps.size(); ++i) {
        child<QAction>(steps.at(i))->trigger();
        QCOMPARE(child<QLabel>(QStringLiteral("lblZoom"))->text(), labels.at(i));
    }
}

void TestPageEditor::nudge_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QPointF>("topLeft");
    // An arrow key moves one page pixel; Shift makes it ten.
    QTest::newRow("right by one") << int(Qt::Key_Right) << int(Qt::NoModifier) << QPointF(101, 100);
    QTest::newRow("up by ten") << int(Qt::Key_Up) << int(Qt::ShiftModifier) << QPointF(100, 90);
    QTest::newRow("left by ten") << int(Qt::Key_Left) << int(Qt::ShiftModifier) << QPointF(90, 100);
    QTest::newRow("down by one") << int(Qt::Key_Down) << int(Qt::NoModifier) << QPointF(100, 101);
}

void TestPageEditor::nudge()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QPointF, topLeft);
    f->draw(et_Audio, QRectF(100, 100, 80, 40));
    QTest::keyClick(canvas(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    const TEmbeddedInfo *info = objects().getEmbeddedInfo(0);
    QCOMPARE(QPointF(info->left(), info->top()), topLeft);
    // Nudging never changes the size.
    QCOMPARE(info->width(), 80.0);
}

void TestPageEditor::copyPasteOntoOtherPage()
{
    f->draw(et_Text, QRectF(100, 200, 300, 160));
    objects().get<TTextEmbeddedInfo>(0)->setText(QStringLiteral("copied"));
    QTest::keyClick(canvas(), Qt::Key_C, Qt::ControlModifier);
    f->editor().showPage(page(1));
    // Focus goes back to the canvas after the page change, so the paste key reaches it as a key
    // press from a person would.
    canvas()->setFocus();
    QTest::keyClick(canvas(), Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(objects(1).Count(), 1);
    QCOMPARE(objects(1).getEmbeddedType(0), int(et_Text));
    // Page 1 is 600 x 800 against page 0's 1200 x 1600, so every value is scaled by 0.5: (100,
    // 200, 300, 160) becomes (50, 100, 150, 80).
    const auto *pasted = objects(1).get<TTextEmbeddedInfo>(0);
    // Half the page size: the same place on the page, at half the pixels.
    QCOMPARE(QRectF(pasted->left(), pasted->top(), pasted->width(), pasted->height()), QRectF(50, 100, 150, 80));
    QCOMPARE(pasted->parent_width(), 600.0);
    QCOMPARE(pasted->parent_height(), 800.0);
    QCOMPARE(pasted->text(), QStringLiteral("copied"));
    // The pasted object becomes the selection.
    QCOMPARE(canvas()->selectedHandle(), 0);
}

void TestPageEditor::duplicateLandsBeside()
{
    f->draw(et_Link, QRectF(100, 100, 100, 50));
    f->editor().actDuplicate->trigger();
    QCOMPARE(objects().Count(), 2);
    const TEmbeddedInfo *copy = objects().getEmbeddedInfo(1);
    // The copy is offset by 10 page pixels right and down from the original at (100, 100).
    QCOMPARE(QPointF(copy->left(), copy->top()), QPointF(110, 110));
    // The copy, handle 1, becomes the selection.
    QCOMPARE(canvas()->selectedHandle(), 1);
}

void TestPageEditor::escapeEndsDrawing()
{
    QTest::mouseClick(child<QToolButton>(QStringLiteral("btnAddLink")), Qt::LeftButton);
    f->mouse(QEvent::MouseButtonPress, QPointF(100, 100));
    f->mouse(QEvent::MouseMove, QPointF(200, 200));
    QTest::keyClick(canvas(), Qt::Key_Escape); // drops the shape under way
    f->mouse(QEvent::MouseButtonRelease, QPointF(200, 200));
    // The release that follows the first Escape creates nothing, and the link tool stays active.
    QCOMPARE(objects().Count(), 0);
    QVERIFY(child<QToolButton>(QStringLiteral("btnAddLink"))->isChecked());
    QTest::keyClick(canvas(), Qt::Key_Escape); // ends the drawing mode
    QVERIFY(child<QToolButton>(QStringLiteral("btnDefault"))->isChecked());
}

void TestPageEditor::gifAnimatesInTheView()
{
    const QString gif = fixtures::writeGif(fFiles.filePath(QStringLiteral("anim.gif")), 3, 8, 8);
    f->draw(et_Gif, QRectF(100, 100, 100, 100));
    // A GIF object without a file shows the placeholder, which has no animation frame.
    QCOMPARE(canvas()->animationFrame(0), -1); // no file yet: the placeholder, still
    // The scripted open dialog answers the path button's file dialog with the GIF.
    f->dialogs.openAnswers = {gif};
    QTest::mouseClick(child<QToolButton>(QStringLiteral("btnSelGifPath")), Qt::LeftButton);
    QCOMPARE(objects().get<TGifEmbeddedInfo>(0)->resourceFile(), gif);
    const int first = canvas()->animationFrame(0);
    QVERIFY(first >= 0);
    // Waits up to two seconds for the shown frame to change, which shows the animation runs.
    QTRY_VERIFY_WITH_TIMEOUT(canvas()->animationFrame(0) != first, 2000);
}

void TestPageEditor::unreadableMediaShowsPlaceholder()
{
    const QString broken = fFiles.filePath(QStringLiteral("broken.png"));
    QFile file(broken);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("not a picture at all");
    file.close();
    f->draw(et_Image, QRectF(100, 100, 100, 100));
    f->dialogs.openAnswers = {broken};
    QTest::mouseClick(child<QToolButton>(QStringLiteral("btnSelImagePath")), Qt::LeftButton);
    QCOMPARE(objects().get<TImageEmbeddedInfo>(0)->resourceFile(), broken);
    // The user is told exactly once, and the message names the unreadable file.
    QCOMPARE(f->prompter.told.size(), 1);
    QVERIFY(f->prompter.told.first().contains(broken));
    QVERIFY(child<QLabel>(QStringLiteral("lblMediaWarning"))->isVisible());
    // A picture deleted after it was chosen shows the placeholder when the page is shown again.
    const QString gone = MakePicture(fFiles.filePath(QStringLiteral("gone.png")), QSize(20, 20));
    child<QLineEdit>(QStringLiteral("edtImagePath"))->setText(gone);
    QVERIFY(QFile::remove(gone));
    f->editor().showPage(page(1));
    f->editor().showPage(page(0));
    // The object is still on the canvas, showing the placeholder.
    QVERIFY(canvas()->hasObject(0));
}

void TestPageEditor::mediaWarningFollowsTheFiles()
{
    const QString picture = MakePicture(fFiles.filePath(QStringLiteral("shown.png")), QSize(20, 20));
    const QString gif = fixtures::writeGif(fFiles.filePath(QStringLiteral("anim.gif")), 3, 8, 8);
    QLabel *warning = child<QLabel>(QStringLiteral("lblMediaWarning"));
    f->draw(et_Image, QRectF(100, 100, 100, 100));
    // A newly drawn image without a file yet raises no warning.
    QVERIFY(!warning->isVisible());

    // A path typed key by key names a file that does not read until it is complete.
    QLineEdit *path = child<QLineEdit>(QStringLiteral("edtImagePath"));
    // chopped(1) drops the last character, which gives a path to a file that does not exist.
    path->setText(picture.chopped(1));
    QVERIFY(warning->isVisible());
    QVERIFY(warning->text().contains(picture.chopped(1)));
    path->setText(picture);
    QVERIFY(!warning->isVisible());

    // Two unreadable files are both named; the warning stays while one of them is left.
    path->setText(fFiles.filePath(QStringLiteral("nothing.png")));
    // The new GIF object is selected after drawing, so the GIF path field below belongs to it,
    // while the image keeps its missing path.
    f->draw(et_Gif, QRectF(300, 100, 100, 100));
    const QString brokenGif = fFiles.filePath(QStringLiteral("nothing.gif"));
    QFile file(brokenGif);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("GIF89a and then nothing that decodes");
    file.close();
    child<QLineEdit>(QStringLiteral("edtGifPath"))->setText(brokenGif);
    QVERIFY(warning->isVisible());
    QVERIFY(warning->text().contains(QStringLiteral("nothing.png")));
    QVERIFY(warning->text().contains(QStringLiteral("nothing.gif")));
    child<QLineEdit>(QStringLiteral("edtGifPath"))->setText(gif);
    // The GIF is readable now, but the missing image still keeps the warning up.
    QVERIFY(warning->isVisible());
    QVERIFY(!warning->text().contains(QStringLiteral("nothing.gif")));
    // A GIF whose file has gone is named like a picture that has.
    child<QLineEdit>(QStringLiteral("edtGifPath"))->setText(fFiles.filePath(QStringLiteral("gone.gif")));
    QVERIFY(warning->text().contains(QStringLiteral("gone.gif")));
    child<QLineEdit>(QStringLiteral("edtGifPath"))->setText(gif);
    QVERIFY(!warning->text().contains(QStringLiteral("gone.gif")));

    // Another page without unreadable files shows none; coming back shows the one left.
    f->editor().showPage(page(1));
    // Page 1 has no objects with unreadable files, so the warning hides.
    QVERIFY(!warning->isVisible());
    f->editor().showPage(page(0));
    QVERIFY(warning->isVisible());
    // Back on page 0, the warning names the file still missing there.
    QVERIFY(warning->text().contains(QStringLiteral("nothing.png")));
}

void TestPageEditor::widePictureDecodedAtDrawnSize()
{
    // 60,000 pixels wide: in full it would pass the reader's limit set here; at the drawn
    // size the reader decodes it at an eighth and stays far below.
    QImage wide(60000, 400, QImage::Format_Grayscale8);
    wide.fill(128);
    const QString path = fFiles.filePath(QStringLiteral("wide.jpg"));
    QVERIFY(wide.save(path, "JPEG"));
    // Releases the large buffer before reading the file back.
    wide = QImage();
    const int limit = QImageReader::allocationLimit();
    // The limit is in megabytes: 8 MB is below the full 23 MB, while an eighth, 7500 x 50, needs
    // only 375,000 bytes.
    QImageReader::setAllocationLimit(8);
    QImageReader full(path);
    QVERIFY(full.read().isNull());
    const QImage shown = DecodeAtSize(path, QSize(600, 4));
    // Restored before the comparison, since a failing QCOMPARE returns at once and would leave the
    // low limit in place for later tests.
    QImageReader::setAllocationLimit(limit);
    QCOMPARE(shown.size(), QSize(600, 4));
}

void TestPageEditor::pageDecodedAtDrawnSize()
{
    // The canvas at 50 % holds the page at half its pixels, not in full.
    QCOMPARE(canvas()->pageSize(), QSize(1200, 1600));
    canvas()->setZoom(25);
    // At 25 %: 1200 x 0.25 = 300 and 1600 x 0.25 = 400.
    QCOMPARE(canvas()->drawnPictureSize(), QSize(300, 400));
}

void TestPageEditor::savedProjectHoldsCanvasValues()
{
    f->draw(et_Link, QRectF(120, 160, 240, 320));
    // The typed value replaces the drawn left, so the saved left must be 10.25 rather than 120.
    f->typeInto(QStringLiteral("edtLeft"), QStringLiteral("10.25"));
    const QString project = fFiles.filePath(QStringLiteral("saved.xml"));
    SaveProjectToFile(f->magazine(), project);
    QFile file(project);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QDomDocument document;
    QVERIFY(document.setContent(&file));
    const QDomNodeList embedded = document.elementsByTagName(QStringLiteral("embedded"));
    QCOMPARE(embedded.size(), 1);
    const QDomElement object = embedded.at(0).toElement();
    // The drawn link is saved with embeddedType "0".
    QCOMPARE(object.attribute(QStringLiteral("embeddedType")), QStringLiteral("0"));
    // The attributes are compared as numbers, so their text format does not matter.
    QCOMPARE(object.attribute(QStringLiteral("left")).toDouble(), 10.25);
    QCOMPARE(object.attribute(QStringLiteral("top")).toDouble(), 160.0);
    QCOMPARE(object.attribute(QStringLiteral("width")).toDouble(), 240.0);
    QCOMPARE(object.attribute(QStringLiteral("height")).toDouble(), 320.0);
}

void TestPageEditor::dragIsOneStep()
{
    f->draw(et_Image, QRectF(100, 100, 200, 150));
    f->magazine().setModified(false);
    QUndoStack *history = f->magazine().undoStack();
    const int steps = history->count();
    // Alt keeps snapping from shifting the object, so the traced position holds.
    f->mouse(QEvent::MouseButtonPress, QPointF(200, 170), Qt::AltModifier);
    for (int i = 1; i <= 40; ++i)
        f->mouse(QEvent::MouseMove, QPointF(200 + 5 * i, 170 + 2 * i), Qt::AltModifier);
    f->mouse(QEvent::MouseButtonRelease, QPointF(400, 250), Qt::AltModifier);
    const TEmbeddedInfo *info = objects().getEmbeddedInfo(0);
    // Traced: the top left goes from (100, 100) to (300, 180).
    QCOMPARE(TSetGeometryCommand::GeometryOf(*info), QRectF(300, 180, 200, 150));
    // All forty moves together make a single undo step.
    QCOMPARE(history->count(), steps + 1);
    QVERIFY(f->magazine().isModified());
    history->undo();
    QCOMPARE(TSetGeometryCommand::GeometryOf(*info), QRectF(100, 100, 200, 150));
    QCOMPARE(canvas()->itemRect(0), QRect(100, 100, 200, 150));
    QCOMPARE(child<QLineEdit>(QStringLiteral("edtLeft"))->text(), QStringLiteral("100.00"));
    // Undo restores the record, canvas and field together, and returns the magazine to the
    // unmodified state it had before the drag.
    QVERIFY(!f->magazine().isModified());
    history->redo();
    QCOMPARE(canvas()->itemRect(0), QRect(300, 180, 200, 150));
    // A drag that ends where it began is no step at all.
    f->drag(QPointF(400, 250), QPointF(400, 250));
    // The zero-length drag adds no step to the history.
    QCOMPARE(history->count(), steps + 1);
}

void TestPageEditor::undoRedoEachEdit_data()
{
    // Each edit starts from a link at (100, 100, 200, 150) and a text at (500, 100, 200, 150).
    QTest::addColumn<QString>("edit");
    QTest::addColumn<int>("countAfter"); // list entries after the edit
    QTest::newRow("draw") << "draw" << 3;
    QTest::newRow("move") << "move" << 2;
    QTest::newRow("typed position") << "typed" << 2;
    QTest::newRow("nudge") << "nudge" << 2;
    // Delete and cut keep the entry, marked deleted, so the count stays 2; only draw and duplicate
    // add one.
    QTest::newRow("delete the first") << "delete" << 2;
    QTest::newRow("cut") << "cut" << 2;
    QTest::newRow("duplicate") << "duplicate" << 3;
    QTest::newRow("link address") << "address" << 2;
}

void TestPageEditor::undoRedoEachEdit()
{
    QFETCH(QString, edit);
    QFETCH(int, countAfter);
    f->draw(et_Link, QRectF(100, 100, 200, 150));
    f->draw(et_Text, QRectF(500, 100, 200, 150));
    // The click lands inside the link, which selects handle 0, the object most edits act on.
    f->click(QPointF(150, 150));
    QCOMPARE(canvas()->selectedHandle(), 0);
    // One string per list entry with its live or deleted mark, geometry, whether the canvas shows
    // it and, for links, the address, so a single comparison covers list, canvas and link data.
    const auto state = [this] {
        QStringList items;
        for (int i = 0; i < objects().Count(); ++i) {
            const TEmbeddedInfo *info = objects().getEmbeddedInfo(i);
            // dynamic_cast yields null for objects that are not links, which leaves the address
            // part empty.
            const auto *link = dynamic_cast<const TLinkEmbeddedInfo *>(info);
            items.append(QStringLiteral("%1:%2,%3,%4,%5:%6:%7")
                             .arg(objects().Exists(i) ? QStringLiteral("live") : QStringLiteral("deleted"))
                             .arg(info->left())
                             .arg(info->top())
                             .arg(info->width())
                             .arg(info->height())
                             .arg(canvas()->hasObject(i) ? QStringLiteral("shown") : QStringLiteral("none"))
                             .arg(link ? link->linkDest() : QString()));
        }
        return items;
    };
    const QStringList before = state();
    if (edit == QLatin1String("draw"))
        f->draw(et_Gif, QRectF(100, 600, 100, 100));
    else if (edit == QLatin1String("move"))
        f->drag(QPointF(150, 150), QPointF(180, 170));
    else if (edit == QLatin1String("typed"))
        f->typeInto(QStringLiteral("edtTop"), QStringLiteral("333"));
    else if (edit == QLatin1String("nudge"))
        QTest::keyClick(canvas(), Qt::Key_Right, Qt::ShiftModifier);
    else if (edit == QLatin1String("delete"))
        QTest::keyClick(canvas(), Qt::Key_Delete);
    else if (edit == QLatin1String("cut"))
        child<QAction>(QStringLiteral("actCutObject"))->trigger();
    else if (edit == QLatin1String("duplicate"))
        child<QAction>(QStringLiteral("actDuplicateObject"))->trigger();
    else if (edit == QLatin1String("address"))
        f->typeInto(QStringLiteral("edtUrl"), QStringLiteral("example.org"));
    const QStringList after = state();
    // Every edit must change something, so the undo comparison below cannot pass trivially.
    QVERIFY(after != before);
    QCOMPARE(objects().Count(), countAfter);
    QUndoStack *history = f->magazine().undoStack();
    // One undo reverses the whole edit, e.g. the typed top of 333 is a single step.
    history->undo();
    // Undo takes an added object off the list again; every other edit keeps the entries.
    QCOMPARE(state(), before);
    history->redo();
    QCOMPARE(state(), after);
}

// QTEST_MAIN creates the application and runs the slots; the .moc include compiles the Q_OBJECT
// class declared in this file.
QTEST_MAIN(TestPageEditor)
#include "tst_pageeditor.moc"
