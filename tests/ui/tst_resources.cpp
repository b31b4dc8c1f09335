/*
 * Checks that the pictures and the help document the program needs are present in the program
 * folder. placeholderPictures runs once for each row of placeholderPictures_data. For each file it
 * checks that the picture decodes, is at least 32 by 32, and has a see-through top-left pixel
 * exactly when the row says so. helpDocumentExists loads the English message file. It then
 * requires the help-page message to be set and to name a file that exists under the program
 * folder.
 */
#include "app/messages.h"
#include "ui/windowmessages.h"

#include <QFileInfo>
#include <QImage>
#include <QTest>

// The pictures and documents that sit beside the program, as the build copies them there.
class TestResources : public QObject {
    Q_OBJECT

private slots:
    void placeholderPictures_data();
    void placeholderPictures();
    void helpDocumentExists();
};

void TestResources::placeholderPictures_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<bool>("transparent");
    // Paths are relative to the program folder; the bool says whether pixel (0, 0) must have alpha
    // below 255.
    QTest::newRow("picture object") << "Resources/image.bmp" << false;
    QTest::newRow("audio object") << "Resources/audioPlayer.png" << true;
    QTest::newRow("video object") << "Resources/videoPlayer.bmp" << false;
    QTest::newRow("GIF object") << "Resources/gif.png" << true;
    QTest::newRow("play button") << "Resources/playButton.png" << true;
    QTest::newRow("cover") << "default_cover.png" << false;
}

void TestResources::placeholderPictures()
{
    QFETCH(QString, file);
    QFETCH(bool, transparent);
    const QImage image(QStringLiteral(QUIRELL_PROGRAM_DIR "/") + file);
    // The file name is put into the failure text, so a missing or undecodable picture is named.
    QVERIFY2(!image.isNull(), qPrintable(file));
    QVERIFY(image.width() >= 32 && image.height() >= 32);
    // Corners of the player and button pictures are see-through, so the page shows around them.
    QCOMPARE(qAlpha(image.pixel(0, 0)) < 255, transparent);
}

void TestResources::helpDocumentExists()
{
    LoadMessages(Messages, MessageCount - 1, QStringLiteral(QUIRELL_PROGRAM_DIR "/Language/English.lng"),
                 QStringLiteral("Strings"));
    QVERIFY(!Messages.value(WindowMessages::HelpPage).isEmpty());
    QVERIFY(QFileInfo::exists(QStringLiteral(QUIRELL_PROGRAM_DIR "/") + Messages.value(WindowMessages::HelpPage)));
}

QTEST_MAIN(TestResources)
#include "tst_resources.moc"
