/*
 * Exercises the editor's property pages through a TEditorFixture that init() builds fresh for each
 * test and cleanup() destroys. A test draws one object on the canvas, works the page's widgets by
 * object name, and then reads the outcome straight from the embedded object. object() looks up
 * handle 0 by default, which is the first object drawn. Data-driven slots cover page numbers,
 * transparency limits, every object kind and the double-click file dialog.
 */
#include "editorfixture.h"
#include "model/embeddedinfos.h"
#include "model/textembeddedinfo.h"
#include "model/videoembeddedinfo.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QStackedWidget>

// The property pages write each change into the selected object at once, and filling a page
// never changes the object.
class TestPropertyPanels : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void pageIndexCountsFromOne_data();
    void pageIndexCountsFromOne();
    void linkTypeKeepsDestination();
    void transparencyKeptInRange_data();
    void transparencyKeptInRange();
    void clickEventOnAndOff();
    void textPropertiesRedrawOnlyWhenChanged();
    void cancelledColourStillMarksModified();
    void fillingChangesNothing_data();
    void fillingChangesNothing();
    void mediaFromTheWebHidesTheFileButton();
    void previewMakesTheMergedPicture();
    void doubleClickOpensTheFileDialog_data();
    void doubleClickOpensTheFileDialog();

private:
    // Handle 0 is the first object drawn in the test. Handle 1 would be the second.
    TEmbeddedInfo *object(int handle = 0) const { return f->objects().getEmbeddedInfo(handle); }
    template <typename T>
    T *child(const char *name) const
    {
        return f->child<T>(QLatin1String(name));
    }

    QTemporaryDir fHome;
    QTemporaryDir fFiles;
    std::unique_ptr<TEditorFixture> f;
};

void TestPropertyPanels::initTestCase()
{
    SetUpUiTestEnvironment(fHome);
}

void TestPropertyPanels::init()
{
    // A new fixture per test means no objects, selection or modified flag carry over from one test
    // to the next.
    f = std::make_unique<TEditorFixture>(fFiles.path());
}

void TestPropertyPanels::cleanup()
{
    f.reset();
}

// Pages are typed counting from one and stored counting from zero, so "3" is stored as "2". In
// "010" the leading 0 keystroke is refused, which leaves "10"; that is stored as "9" and shown
// again as "10".
void TestPropertyPanels::pageIndexCountsFromOne_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("shownAgain");
    QTest::newRow("link page 3") << int(et_Link) << "edtPageIndex"
                                 << "3"
                                 << "2"
                                 << "3";
    QTest::newRow("a leading 0 is refused") << int(et_Link) << "edtPageIndex"
                                            << "010"
                                            << "9"
                                            << "10";
    QTest::newRow("picture click page 12") << int(et_Image) << "edtImagePageIndex"
                                           << "12"
                                           << "11"
                                           << "12";
}

void TestPropertyPanels::pageIndexCountsFromOne()
{
    QFETCH(int, type);
    QFETCH(QString, field);
    QFETCH(QString, typed);
    QFETCH(QString, stored);
    QFETCH(QString, shownAgain);
    f->draw(type, QRectF(100, 100, 200, 100));
    // A link only needs its go-to-page radio. A picture must first have its click event switched
    // on.
    if (type == et_Link) {
        child<QRadioButton>("rbGoToPage")->click();
    } else {
        child<QCheckBox>("chkClickEvent")->click();
        child<QRadioButton>("rbImageGoToPage")->click();
    }
    auto *edit = f->child<QLineEdit>(field);
    // keyClicks sends one keystroke at a time, so every character passes the field's input checks.
    QTest::keyClicks(edit, typed);
    const QString destination = type == et_Link ? static_cast<TLinkEmbeddedInfo *>(object())->linkDest()
                                                : static_cast<TImageEmbeddedInfo *>(object())->clickDesc();
    QCOMPARE(destination, stored);
    // Deselecting and then reselecting makes the page refill from the object, which proves the
    // stored value reads back the same.
    f->canvas()->select(-1);
    f->canvas()->select(0);
    QCOMPARE(edit->text(), shownAgain);
}

void TestPropertyPanels::linkTypeKeepsDestination()
{
    f->draw(et_Link, QRectF(100, 100, 200, 100));
    child<QRadioButton>("rbGoToPage")->click();
    QTest::keyClicks(child<QLineEdit>("edtPageIndex"), QStringLiteral("4"));
    // Switching the link to a web address keeps the stored page destination, "3", until an address
    // is typed. The typed address then becomes the whole destination.
    child<QRadioButton>("rbOpenLink")->click();
    const auto *link = static_cast<TLinkEmbeddedInfo *>(object());
    QCOMPARE(link->linkType(), elk_web);
    QCOMPARE(link->linkDest(), QStringLiteral("3"));
    QVERIFY(child<QLineEdit>("edtUrl")->isVisible());
    QVERIFY(!child<QLineEdit>("edtPageIndex")->isVisible());
    QTest::keyClicks(child<QLineEdit>("edtUrl"), QStringLiteral("https://example.org/"));
    QCOMPARE(link->linkDest(), QStringLiteral("https://example.org/"));
}

// Transparency is held between 0 and 100. Typing 150 stores 100, and "12.5", which is not a whole
// number, stores 0.
void TestPropertyPanels::transparencyKeptInRange_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("stored");
    QTest::newRow("text 150 kept at 100") << int(et_Text) << "edtTextTransparency"
                                          << "150" << 100;
    QTest::newRow("picture 40") << int(et_Image) << "edtImageTransparency"
                                << "40" << 40;
    QTest::newRow("gif 12.5 reads as 0") << int(et_Gif) << "edtGifTransparency"
                                         << "12.5" << 0;
}

void TestPropertyPanels::transparencyKeptInRange()
{
    QFETCH(int, type);
    QFETCH(QString, field);
    QFETCH(QString, typed);
    QFETCH(int, stored);
    f->draw(type, QRectF(100, 100, 200, 100));
    if (type == et_Text)
        child<QCheckBox>("chkFillBackground")->click();
    auto *edit = f->child<QLineEdit>(field);
    edit->selectAll();
    // QLineEdit emits textEdited only for user edits, never for insert(). The signal is emitted by
    // hand so that the page's edit handler runs once on the full text.
    edit->insert(typed); // as if pasted: the whole text at once
    emit edit->textEdited(edit->text());
    QCOMPARE(object()->transparency(), stored);
    // The edit is rewritten to the stored value, so the typed "150" reads "100" afterwards.
    QCOMPARE(edit->text(), QString::number(stored));
}

void TestPropertyPanels::clickEventOnAndOff()
{
    f->draw(et_Image, QRectF(100, 100, 200, 100));
    auto *image = static_cast<TImageEmbeddedInfo *>(object());
    QCOMPARE(image->clickType(), TImageEmbeddedInfo::NoClick);
    child<QCheckBox>("chkClickEvent")->click();
    child<QRadioButton>("rbImageOpenLink")->click();
    QTest::keyClicks(child<QLineEdit>("edtImagePageAddress"), QStringLiteral("https://a.example/"));
    // Turning the click event on with "Open a link" chosen gives click type 1.
    QCOMPARE(image->clickType(), quint8(1));
    // Turning the click event off resets the type to NoClick and empties the address field. The
    // chosen radio is kept, so turning it on again gives 1.
    child<QCheckBox>("chkClickEvent")->click();
    QCOMPARE(image->clickType(), TImageEmbeddedInfo::NoClick);
    QCOMPARE(child<QLineEdit>("edtImagePageAddress")->text(), QString());
    child<QCheckBox>("chkClickEvent")->click();
    QCOMPARE(image->clickType(), quint8(1)); // "Open a link" is still chosen
}

void TestPropertyPanels::textPropertiesRedrawOnlyWhenChanged()
{
    f->draw(et_Text, QRectF(100, 100, 400, 200));
    auto *text = static_cast<TTextEmbeddedInfo *>(object());
    auto *memo = child<QPlainTextEdit>("mmoText");
    // Selecting all first makes the typed "Hello" replace the memo's starting text rather than add
    // to it.
    memo->selectAll();
    QTest::keyClicks(memo, QStringLiteral("Hello"));
    QCOMPARE(text->text(), QStringLiteral("Hello"));
    child<QComboBox>("cbbFontSize")->setCurrentText(QStringLiteral("24"));
    QCOMPARE(text->fontSize(), 24);
    // A size that does not parse as a whole number is ignored, so the font size stays 24.
    child<QComboBox>("cbbFontSize")->setCurrentText(QStringLiteral("2x")); // not a whole number
    QCOMPARE(text->fontSize(), 24);
    child<QCheckBox>("chkBold")->click();
    QVERIFY(text->Bold());
    child<QCheckBox>("chkFillBackground")->click();
    QVERIFY(text->fillBackground());
    QVERIFY(child<QWidget>("shpBkColor")->isEnabled());
}

void TestPropertyPanels::cancelledColourStillMarksModified()
{
    f->draw(et_Text, QRectF(100, 100, 400, 200));
    f->magazine().setModified(false);
    QColor offered;
    // The hook stands in for the colour dialog. Returning the offered colour unchanged is how
    // Cancel looks, yet the magazine is still marked modified.
    f->editor().context().chooseColor = [&](QWidget *, const QColor &current) {
        offered = current;
        return current; // Cancel
    };
    QTest::mouseClick(child<QWidget>("shpFontColor"), Qt::LeftButton);
    QCOMPARE(offered, QColor(Qt::black));
    QCOMPARE(static_cast<TTextEmbeddedInfo *>(object())->fontColor(), 0);
    QVERIFY(f->magazine().isModified());
    // The colour is stored as a number with red in the low byte, so pure red QColor(255, 0, 0) is
    // stored as 255.
    f->editor().context().chooseColor = [](QWidget *, const QColor &) { return QColor(255, 0, 0); };
    QTest::mouseClick(child<QWidget>("shpFontColor"), Qt::LeftButton);
    QCOMPARE(static_cast<TTextEmbeddedInfo *>(object())->fontColor(), 255); // red in the low byte
}

void TestPropertyPanels::fillingChangesNothing_data()
{
    // One row is made for each object kind, from 0 up to EmbeddedTypeCount - 1.
    QTest::addColumn<int>("type");
    for (int type = 0; type < EmbeddedTypeCount; ++type)
        QTest::newRow(qPrintable(QStringLiteral("kind %1").arg(type))) << type;
}

void TestPropertyPanels::fillingChangesNothing()
{
    QFETCH(int, type);
    f->draw(type, QRectF(100, 100, 200, 100));
    f->draw(type, QRectF(400, 100, 200, 100));
    // The modified flag is cleared only after both objects exist, so any later change can come
    // only from refilling the page.
    f->magazine().setModified(false);
    // Switching between two objects of the same kind refills the page from each.
    f->click(QPointF(150, 150));
    f->click(QPointF(450, 150));
    f->click(QPointF(150, 150));
    QCOMPARE(f->canvas()->selectedHandle(), 0);
    QVERIFY(!f->magazine().isModified());
    // The stacked page for kind n sits at index n + 1, so for example kind 0 shows page 1.
    QCOMPARE(child<QStackedWidget>("nbProperty")->currentIndex(), type + 1);
}

void TestPropertyPanels::mediaFromTheWebHidesTheFileButton()
{
    f->draw(et_Video, QRectF(100, 100, 200, 100));
    child<QCheckBox>("chkVideoFromNet")->click();
    QCOMPARE(static_cast<TVideoEmbeddedInfo *>(object())->resourceType(), ert_FromWeb);
    QVERIFY(!child<QWidget>("btnSelVideoFile")->isVisible());
    QVERIFY(child<QWidget>("mmoVideoExample")->isVisible());
    // setText emits textChanged but not textEdited. The path reaching the object shows that this
    // field reacts to textChanged.
    child<QLineEdit>("edtVideoPath")->setText(QStringLiteral("https://video.example/a.mp4"));
    QCOMPARE(static_cast<TVideoEmbeddedInfo *>(object())->resourceFile(),
             QStringLiteral("https://video.example/a.mp4"));
}

void TestPropertyPanels::previewMakesTheMergedPicture()
{
    f->draw(et_Video, QRectF(100, 100, 200, 150));
    const QString preview = MakePicture(fFiles.filePath(QStringLiteral("preview.png")), QSize(90, 60), Qt::red);
    // The next file-dialog answer is queued here, and clicking the preview button consumes it.
    f->dialogs.openAnswers = {preview};
    QTest::mouseClick(child<QWidget>("btnPreviewImage"), Qt::LeftButton);
    auto *video = static_cast<TVideoEmbeddedInfo *>(object());
    QCOMPARE(video->previewImage(), preview);
    const QImage merged(video->storedMergedImage());
    QCOMPARE(merged.size(), QSize(90, 60));
    // The merged picture keeps the preview's 90×60 size. Pixel (2, 2) lies near the corner, away
    // from the play button, so it stays red.
    QVERIFY(merged.pixelColor(2, 2) == QColor(Qt::red)); // the preview around the play button
}

void TestPropertyPanels::doubleClickOpensTheFileDialog_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<bool>("asks");
    QTest::newRow("picture") << int(et_Image) << true;
    QTest::newRow("audio file") << int(et_Audio) << true;
    QTest::newRow("video file") << int(et_Video) << true;
    QTest::newRow("gif") << int(et_Gif) << true;
    QTest::newRow("link") << int(et_Link) << false;
}

void TestPropertyPanels::doubleClickOpensTheFileDialog()
{
    QFETCH(int, type);
    QFETCH(bool, asks);
    f->draw(type, QRectF(100, 100, 200, 100));
    const QString file = fFiles.filePath(QStringLiteral("chosen.bin"));
    // The queued answer is used only if a file dialog opens. An emptied queue therefore means the
    // dialog was asked, and a link's double-click leaves the answer in place.
    f->dialogs.openAnswers = {file};
    f->mouse(QEvent::MouseButtonDblClick, QPointF(150, 150));
    QCOMPARE(f->dialogs.openAnswers.isEmpty(), asks);
}

QTEST_MAIN(TestPropertyPanels)
#include "tst_propertypanels.moc"
