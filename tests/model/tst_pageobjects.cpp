/*
 * Tests the page objects' disk-facing behaviour. Text objects draw themselves to PNG bytes, with
 * or without a filled background. Video objects merge a play button onto a preview picture and
 * store the result in the temporary work folder. GIF objects extract their frames into a folder of
 * their own. Each test slot gets a fresh sandbox from init and loses it in cleanup, so the files
 * one test writes never reach the next.
 */
#include "app/folders.h"
#include "model/gifembeddedinfo.h"
#include "model/textembeddedinfo.h"
#include "model/videoembeddedinfo.h"
#include "support/testfixtures.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QSignalSpy>
#include <QTest>

class TestPageObjects : public QObject {
    Q_OBJECT
    std::unique_ptr<fixtures::TSandbox> sandbox;

    // Counts the pixels that match accepts by visiting every row and column. An empty image gives
    // 0. The tests use it to check that a colour is present or absent without depending on exact
    // glyph shapes.
    static int countPixels(const QImage &image, const std::function<bool(QRgb)> &match)
    {
        int n = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                n += match(image.pixel(x, y)) ? 1 : 0;
        return n;
    }

private slots:
    // Qt Test calls init before every test function and cleanup after it, so each test starts with
    // its own sandbox.
    void init() { sandbox = std::make_unique<fixtures::TSandbox>(); }
    void cleanup() { sandbox.reset(); }

    void textWithoutFillIsTransparentAroundOpaqueLetters_data()
    {
        QTest::addColumn<int>("fontColor");
        QTest::newRow("white letters") << TTextEmbeddedInfo::White;
        QTest::newRow("black letters") << 0;
        QTest::newRow("red letters") << 0x0000ff;
    }
    void textWithoutFillIsTransparentAroundOpaqueLetters()
    {
        QFETCH(int, fontColor);
        TTextEmbeddedInfo text;
        text.setText("WWWW MMMM");
        text.setFontSize(20);
        text.setFontColor(fontColor);
        // drawText returns PNG bytes of the requested size. With no fill, the bottom-right corner
        // pixel must have alpha 0.
        const QImage image = QImage::fromData(text.drawText(200, 60), "PNG");
        QCOMPARE(image.size(), QSize(200, 60));
        QCOMPARE(qAlpha(image.pixel(199, 59)), 0);
        // Turns the blue-green-red int into a QRgb. For example, 0x0000ff becomes qRgb(255, 0, 0).
        const QRgb letter = qRgb(fontColor & 0xff, (fontColor >> 8) & 0xff, (fontColor >> 16) & 0xff);
        // More than 20 pixels must be fully opaque and exactly the font colour. Only the low 24
        // bits are compared, so alpha does not count twice.
        QVERIFY(countPixels(image, [&](QRgb p) { return qAlpha(p) == 255 && (p & 0xffffff) == (letter & 0xffffff); })
                > 20);
    }

    // Where the phone's fonts are not installed, each choice still shows in a face of its own kind.
    void eachFontTypeDrawsInItsOwnFace()
    {
        QList<QImage> drawn;
        // Types 0, 1 and 2 draw the same text at the same size. Comparing every pair proves the
        // three images differ in pixel content.
        for (int type = 0; type < 3; ++type) {
            TTextEmbeddedInfo text;
            text.setFontType(type);
            text.setFontSize(20);
            text.setText("Illegal minimum 1234");
            drawn.append(QImage::fromData(text.drawText(320, 40), "PNG"));
        }
        QVERIFY(drawn[0] != drawn[1]);
        QVERIFY(drawn[1] != drawn[2]);
        QVERIFY(drawn[0] != drawn[2]);
    }

    void textWithFillIsOpaqueAndWrapsWithinTheBox()
    {
        TTextEmbeddedInfo text;
        text.setFillBackground(true);
        text.setBackgroundColor(0x00ff00); // green
        text.setText(QString("word ").repeated(40));
        const QImage image = QImage::fromData(text.drawText(120, 200), "PNG");
        // With fill on, the top-right corner is the background green, and not one pixel anywhere
        // may be less than opaque.
        QCOMPARE(image.pixel(119, 0), qRgb(0, 255, 0));
        QCOMPARE(countPixels(image, [](QRgb p) { return qAlpha(p) != 255; }), 0);
        // Wrapped: dark pixels appear on more than one line band.
        int bandsWithInk = 0;
        // Four 20-pixel strips cover y 0 to 79. A pixel with green below 100 cannot be the green
        // fill, so at least three inked strips mean the 40 repeated words broke over several
        // lines.
        for (int band = 0; band < 4; ++band) {
            const QImage strip = image.copy(0, band * 20, 120, 20);
            bandsWithInk += countPixels(strip, [](QRgb p) { return qGreen(p) < 100; }) > 0 ? 1 : 0;
        }
        QVERIFY(bandsWithInk >= 3);
    }

    void mergedPreviewHasTheButtonInTheMiddle()
    {
        const QString preview = fixtures::writePng(sandbox->path("media/preview.png"), 90, 60, Qt::white);
        TVideoEmbeddedInfo video;
        video.ChoosePreviewImage(preview);
        const QString merged = video.mergedImage();
        // The merged file lives in the temporary work folder. Its name is a braced, upper-case
        // GUID: 36 hex digits and dashes between braces, followed by .png.
        QVERIFY(merged.startsWith(sandbox->tempWorkFolder()));
        QVERIFY(QFileInfo(merged).fileName().contains(QRegularExpression("^\\{[0-9A-F-]{36}\\}\\.png$")));
        const QImage image(merged);
        QCOMPARE(image.size(), QSize(90, 60));
        QCOMPARE(image.pixel(0, 0) & 0xffffff, 0xffffffu);
        // The 20 x 20 button (60 div 3) sits at (35, 20): half-transparent blue over white.
        QVERIFY(qBlue(image.pixel(45, 30)) > 200 && qRed(image.pixel(45, 30)) < 200);
        // The button spans x 35 to 54 and y 20 to 39. Column 34 lies just left of it and row 19
        // just above it, so both must still show the plain white preview.
        QCOMPARE(image.pixel(34, 30) & 0xffffff, 0xffffffu);
        QCOMPARE(image.pixel(45, 19) & 0xffffff, 0xffffffu);
    }

    void mergedPreviewIsMadeOnceAndRemadeUnderTheSamePath()
    {
        const QString preview = fixtures::writePng(sandbox->path("media/preview.png"), 30, 30);
        TVideoEmbeddedInfo video;
        video.ChoosePreviewImage(preview);
        // storedMergedImage returns the remembered path without making anything. mergedImage
        // remakes the file when it is missing, using the same path.
        const QString merged = video.storedMergedImage();
        QVERIFY(QFile::remove(merged));
        video.ChoosePreviewImage(preview); // same value: nothing is made
        QVERIFY(!QFileInfo::exists(merged));
        QCOMPARE(video.mergedImage(), merged); // asked for: made again, same path
        QVERIFY(QFileInfo::exists(merged));

        TVideoEmbeddedInfo other;
        // A missing preview file is still stored as the preview. No merged path is kept, and
        // mergedImage falls back to the program's own player bitmap.
        other.ChoosePreviewImage(sandbox->path("media/missing.png"));
        QCOMPARE(other.previewImage(), sandbox->path("media/missing.png"));
        QVERIFY(other.storedMergedImage().isEmpty());
        QCOMPARE(other.mergedImage(), ProgramFolder() + "Resources/videoPlayer.bmp");
    }

    void unreadablePreviewIsReportedAndLeavesTheFields()
    {
        const QString good = fixtures::writePng(sandbox->path("media/good.png"), 30, 30);
        const QString bad = sandbox->path("media/bad.png");
        fixtures::writeFile(bad, "not a picture");
        TVideoEmbeddedInfo video;
        video.ChoosePreviewImage(good);
        const QString merged = video.storedMergedImage();
        // A file that cannot be read as a picture throws TAppError. Both the previous preview and
        // its merged path survive.
        QVERIFY_THROWS_EXCEPTION(TAppError, video.ChoosePreviewImage(bad));
        QCOMPARE(video.previewImage(), good);
        QCOMPARE(video.storedMergedImage(), merged);
    }

    void gifFramesReplaceTheExtractFolder()
    {
        const QString gifFile = fixtures::writeGif(sandbox->path("media/a.gif"), 3);
        const QString folder = TGifEmbeddedInfo::ExtractFolder(gifFile);
        // The extract folder for a.gif sits under gifExtract in the temporary work folder and
        // starts with the base name. Only the prefix is checked.
        QVERIFY(folder.startsWith(sandbox->tempWorkFolder() + "gifExtract/a"));
        fixtures::writeFile(folder + "stale.png", "old");
        TGifEmbeddedInfo gif;
        gif.setResourceFile(gifFile);
        // RefreshFrames empties the folder first, so stale.png is gone. The frames are named base
        // name plus index: a0.png, a1.png, a2.png.
        QVERIFY(gif.RefreshFrames());
        QCOMPARE(gif.frames(), (QStringList{folder + "a0.png", folder + "a1.png", folder + "a2.png"}));
        QCOMPARE(QDir(folder).entryList(QDir::Files, QDir::Name), (QStringList{"a0.png", "a1.png", "a2.png"}));
        QCOMPARE(QImage(folder + "a1.png").pixel(0, 0), qRgb(0, 255, 0));

        gif.setResourceFile(sandbox->path("media/missing.gif"));
        // A missing GIF makes RefreshFrames return false and keeps the three frames from before.
        QVERIFY(!gif.RefreshFrames());
        QCOMPARE(gif.frameCount(), 3);

        // A GIF without a base name keeps out of the other GIFs' folders.
        TGifEmbeddedInfo nameless;
        // The file name .gif has an empty base name. Extracting it must leave a2.png of a.gif in
        // place.
        nameless.setResourceFile(fixtures::writeGif(sandbox->path("media/.gif"), 2));
        QVERIFY(nameless.RefreshFrames());
        QCOMPARE(nameless.frameCount(), 2);
        QVERIFY(QFileInfo::exists(folder + "a2.png"));
    }

    void gifsOfTheSameNameKeepTheirOwnFrames_data()
    {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::addColumn<bool>("samePicture");
        // When samePicture is true, the second file gets the same 3 frames of 4 by 4 pixels.
        // Otherwise it gets 2 frames of 6 by 6, so mixed-up folders show up in the frame count and
        // size.
        QTest::newRow("same name in two folders") << "a/anim.gif"
                                                  << "b/anim.gif" << false;
        QTest::newRow("extension differs in case") << "m/anim.gif"
                                                   << "m/anim.GIF" << false;
        QTest::newRow("same file spelled twice") << "m/anim.gif"
                                                 << "m/../m/anim.gif" << true;
        QTest::newRow("same picture copied elsewhere") << "a/anim.gif"
                                                       << "moved/anim.gif" << true;
    }
    void gifsOfTheSameNameKeepTheirOwnFrames()
    {
        QFETCH(QString, first);
        QFETCH(QString, second);
        QFETCH(bool, samePicture);
        fixtures::writeGif(sandbox->path("media/" + first), 3, 4, 4);
        if (samePicture)
            fixtures::writeGif(sandbox->path("media/" + second), 3, 4, 4);
        else
            fixtures::writeGif(sandbox->path("media/" + second), 2, 6, 6);

        TGifEmbeddedInfo one;
        one.setResourceFile(sandbox->path("media/" + first));
        QVERIFY(one.RefreshFrames());
        TGifEmbeddedInfo two;
        two.setResourceFile(sandbox->path("media/" + second));
        QVERIFY(two.RefreshFrames());

        // The first object still shows its own pictures after the second one extracted.
        const QList<QRgb> colours{qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 255)};
        QCOMPARE(one.frameCount(), 3);
        for (int i = 0; i < 3; ++i) {
            const QImage frame(one.getFrame(i));
            QCOMPARE(frame.size(), QSize(4, 4));
            QCOMPARE(frame.pixel(0, 0), colours[i]);
        }
        if (samePicture) {
            // Reused, wherever the picture lies, so a moved project keeps its frame paths.
            QCOMPARE(two.frames(), one.frames());
        } else {
            QCOMPARE(two.frameCount(), 2);
            QCOMPARE(QImage(two.getFrame(1)).size(), QSize(6, 6));
            // The frame names the package export packs stay <name><i>.png.
            QCOMPARE(QFileInfo(two.getFrame(1)).fileName(), "anim1.png");
            // GIFs with the same name but different content must extract into different folders,
            // or two would overwrite one's frames.
            QVERIFY(QFileInfo(two.getFrame(0)).absolutePath() != QFileInfo(one.getFrame(0)).absolutePath());
        }
    }

    void unreadableGifGivesNoFrames()
    {
        const QString file = sandbox->path("media/b.gif");
        fixtures::writeFile(file, "GIF89a but not really");
        TGifEmbeddedInfo gif;
        gif.setResourceFile(file);
        // Unlike the missing file above, a file that exists but does not decode still counts as
        // success. It gives zero frames, and its extract folder is made.
        QVERIFY(gif.RefreshFrames());
        QCOMPARE(gif.frameCount(), 0);
        QVERIFY(QFileInfo(TGifEmbeddedInfo::ExtractFolder(file)).isDir());
    }

    // Setting a field never touches the disk: frames and merged previews are made only when
    // asked for, so records can be filled on any thread and copied freely.
    void settersDoNoDiskWork()
    {
        const QString gifFile = fixtures::writeGif(sandbox->path("media/a.gif"), 3);
        TGifEmbeddedInfo gif;
        gif.addFrame("/kept.png");
        // setResourceFile neither clears the frames added by hand nor extracts anything, so the
        // list stays as it was and the extract folder never appears.
        gif.setResourceFile(gifFile);
        gif.setInterval(40);
        QCOMPARE(gif.frames(), QStringList{"/kept.png"});
        QVERIFY(!QFileInfo::exists(TGifEmbeddedInfo::ExtractFolder(gifFile)));

        TGifEmbeddedInfo copy;
        copy.addFrame("/old.png");
        // Copy takes over the frame list, the resource file and the interval from gif.
        copy.Copy(gif);
        QCOMPARE(copy.frames(), QStringList{"/kept.png"}); // replaced, not appended
        QCOMPARE(copy.resourceFile(), gifFile);
        QCOMPARE(copy.interval(), 40);

        const QString preview = fixtures::writePng(sandbox->path("media/preview.png"), 30, 30);
        TVideoEmbeddedInfo video;
        // setPreviewImage only stores the path. Unlike ChoosePreviewImage, it makes no merged
        // file, so the temporary work folder holds no PNG.
        video.setPreviewImage(preview);
        QCOMPARE(video.previewImage(), preview);
        QVERIFY(video.storedMergedImage().isEmpty());
        QVERIFY(QDir(sandbox->tempWorkFolder()).entryList({"*.png"}, QDir::Files).isEmpty());
    }
};

// QTEST_MAIN runs each private slot in the order declared, with init and cleanup around each one.
QTEST_MAIN(TestPageObjects)
#include "tst_pageobjects.moc"
