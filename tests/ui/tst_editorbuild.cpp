/*
 * Drives the page editor as a user would, then checks the built package. A picture page is opened,
 * two objects are dragged out on the canvas, the project is saved with build settings, a signing
 * key is made, and the command-line builder runs as a separate process. The build reads the saved
 * project and the new key, so the steps must run in this order. The package's images.xml is then
 * read as a zip entry, and each object must carry its type and its box divided by the page size.
 */
#include "model/imageinfo.h"
#include "project/magazine.h"
#include "project/newmagazine.h"
#include "project/projectfile.h"
#include "settings/user.h"
#include "signing/javalocator.h"
#include "signing/keytool.h"
#include "support/uitestsupport.h"
#include "ui/editor/pagecanvas.h"
#include "ui/editor/pageeditor.h"
#include "ui/editor/tools/objecttool.h"

#include <QApplication>
#include <QDomDocument>
#include <QMouseEvent>
#include <QProcess>
#include <QTest>
#include <QToolButton>

#include <zip.h>

// Objects drawn on the canvas, saved by the editor's magazine and built by quirell-cli: the
// APK's images.xml holds them at the fractions of the page the canvas showed.
class TestEditorBuild : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void drawnObjectsReachTheApp();

private:
    void drawOn(TPageEditor &editor, int type, const QRectF &box);
    static QByteArray readEntry(const QString &apk, const char *name);

    QTemporaryDir fHome;
    // Working folder for the picture, the project file, the keystore and the built package.
    QTemporaryDir fDir;
};

void TestEditorBuild::initTestCase()
{
    SetUpUiTestEnvironment(fHome);
    LocateJava();
}

// Clicks the toolbar button of the tool for type, then drags on the viewport from the box's
// top-left corner to its bottom-right. box is in page pixels and toView maps it to viewport
// coordinates, so the drag covers the same page area at any zoom.
void TestEditorBuild::drawOn(TPageEditor &editor, int type, const QRectF &box)
{
    TPageCanvas *canvas = editor.canvas();
    QTest::mouseClick(editor.findChild<QToolButton *>(canvas->kindTool(type)->buttonName()), Qt::LeftButton);
    QWidget *target = canvas->viewport();
    const QRectF view = canvas->toView(box);
    // sendEvent delivers each event at once, so press, move and release need no event loop turn
    // between them. A move has NoButton as its button with LeftButton held, and the release has
    // LeftButton as its button with nothing held.
    const auto send = [&](QEvent::Type kind, const QPointF &at, Qt::MouseButtons held) {
        QMouseEvent event(kind, at, target->mapToGlobal(at), kind == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                          held, Qt::NoModifier);
        QApplication::sendEvent(target, &event);
    };
    send(QEvent::MouseButtonPress, view.topLeft(), Qt::LeftButton);
    send(QEvent::MouseMove, view.bottomRight(), Qt::LeftButton);
    send(QEvent::MouseButtonRelease, view.bottomRight(), Qt::NoButton);
}

// Returns an empty array when the package will not open, when the entry is missing, or when fewer
// bytes than its stat size are read. In each case the caller's XML parse then fails.
QByteArray TestEditorBuild::readEntry(const QString &apk, const char *name)
{
    int error = 0;
    zip_t *archive = zip_open(QFile::encodeName(apk).constData(), ZIP_RDONLY, &error);
    if (!archive)
        return {};
    QByteArray bytes;
    zip_stat_t stat;
    if (zip_stat(archive, name, 0, &stat) == 0) {
        if (zip_file_t *file = zip_fopen(archive, name, 0)) {
            bytes.resize(qsizetype(stat.size));
            if (zip_fread(file, bytes.data(), stat.size) != zip_int64_t(stat.size))
                bytes.clear();
            zip_fclose(file);
        }
    }
    zip_close(archive);
    return bytes;
}

void TestEditorBuild::drawnObjectsReachTheApp()
{
    TMagazine magazine;
    // One 800 by 1000 page; these two numbers are the divisors in the fraction checks at the end.
    magazine.AddPages({MakePicture(fDir.filePath(QStringLiteral("media/page.png")), QSize(800, 1000))});
    TPageEditor editor(magazine);
    editor.resize(1000, 800);
    editor.show();
    QVERIFY(QTest::qWaitForWindowExposed(&editor));
    editor.showPage(magazine.page(0));
    // At zoom 60 the link box (200,100,400,250) becomes (120,60,240,150) in viewport pixels. These
    // are whole numbers with no rounding, so the box reads back exactly.
    editor.canvas()->setZoom(60);
    drawOn(editor, et_Link, QRectF(200, 100, 400, 250));
    drawOn(editor, et_Text, QRectF(0, 500, 800, 100));
    const TEmbeddedInfos &objects = magazine.page(0)->embeddedInfos();
    QCOMPARE(objects.Count(), 2);
    // What the canvas shows, as fractions of the page.
    const QRect link = editor.canvas()->itemRect(0);
    // Hence the fractions below: left 200/800 = 0.25, top 100/1000 = 0.1, width 400/800 = 0.5 and
    // height 250/1000 = 0.25.
    QCOMPARE(link, QRect(200, 100, 400, 250));

    TUser &user = UserSettings();
    SetNewMagazineDefaults(user); // the default cover among them
    user.ApplicationName = QStringLiteral("Drawn Mag");
    user.PackagePrefix = QStringLiteral("org.example");
    user.packageName = QStringLiteral("drawnmag");
    user.VersionCode = 1;
    user.VersionName = QStringLiteral("1.0");
    const QString project = fDir.filePath(QStringLiteral("drawn.xml"));
    // The settings are set on the magazine before saving, so the saved file holds the name,
    // package and version that the build uses.
    magazine.setProjectSettings(user);
    SaveProjectToFile(magazine, project);

    const QString password = QStringLiteral("secret-store-1");
    const QString keystore = fDir.filePath(QStringLiteral("keys/Drawn.key"));
    // The fresh working folder has no keys folder yet.
    QDir().mkpath(fDir.filePath(QStringLiteral("keys")));
    TKeyTool keyTool;
    keyTool.setKeyPath(keystore);
    keyTool.setKeyPassword(password);
    keyTool.setCreatorName(QStringLiteral("Drawn Maker"));
    keyTool.CreateKey();

    const QString apk = fDir.filePath(QStringLiteral("out/drawn.apk"));
    QProcess cli;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The password goes into an environment variable. The --storepass argument names that variable
    // in its env: form rather than putting the password itself on the command line.
    environment.insert(QStringLiteral("QUIRELL_TEST_STOREPASS"), password);
    cli.setProcessEnvironment(environment);
    cli.start(QStringLiteral(QUIRELL_PROGRAM_DIR "/quirell-cli"),
              {QStringLiteral("build"), project, QStringLiteral("--out"), apk, QStringLiteral("--keystore"), keystore,
               QStringLiteral("--storepass"), QStringLiteral("env:QUIRELL_TEST_STOREPASS")});
    // The build is given up to 240000 ms. On a non-zero exit, its error output becomes the failure
    // message.
    QVERIFY(cli.waitForFinished(240000));
    QVERIFY2(cli.exitCode() == 0, cli.readAllStandardError().constData());

    QDomDocument images;
    QVERIFY(images.setContent(readEntry(apk, "assets/images.xml")));
    const QDomNodeList embedded = images.elementsByTagName(QStringLiteral("embedded"));
    QCOMPARE(embedded.size(), 2);
    // Elements follow drawing order: the link with type 0 first, then the text box with type 1.
    const QDomElement first = embedded.at(0).toElement();
    QCOMPARE(first.attribute(QStringLiteral("embeddedType")), QStringLiteral("0"));
    QCOMPARE(first.attribute(QStringLiteral("left")).toDouble(), link.left() / 800.0);
    QCOMPARE(first.attribute(QStringLiteral("top")).toDouble(), link.top() / 1000.0);
    QCOMPARE(first.attribute(QStringLiteral("width")).toDouble(), link.width() / 800.0);
    QCOMPARE(first.attribute(QStringLiteral("height")).toDouble(), link.height() / 1000.0);
    const QDomElement second = embedded.at(1).toElement();
    QCOMPARE(second.attribute(QStringLiteral("embeddedType")), QStringLiteral("1"));
    // The text box (0,500,800,100) gives top 500/1000 = 0.5 and width 800/800 = 1.0.
    QCOMPARE(second.attribute(QStringLiteral("top")).toDouble(), 0.5);
    QCOMPARE(second.attribute(QStringLiteral("width")).toDouble(), 1.0);
    magazine.setModified(false);
}

QTEST_MAIN(TestEditorBuild)
#include "tst_editorbuild.moc"
