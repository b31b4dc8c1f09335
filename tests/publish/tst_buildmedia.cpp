// What the build takes into an APK from a hostile project: only plain files, pictures that
// are pictures, never the system's live files.
#include "app/apperror.h"
#include "app/mediamessages.h"
#include "app/messages.h"
#include "model/videoembeddedinfo.h"
#include "publish/assetfiles.h"
#include "publish/pageassets.h"
#include "settings/user.h"
#include "support/pagefixtures.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

class TestBuildMedia : public QObject {
    Q_OBJECT

    QTemporaryDir fDir;
    QString path(const QString &name) const { return fDir.filePath(name); }

private slots:
    void initTestCase()
    {
        qputenv("QUIRELL_PROGRAM_DIR", QUIRELL_PROGRAM_DIR);
        LoadMessages(Messages, MessageCount - 1, QStringLiteral(QUIRELL_SOURCE_DIR "/resources/Language/English.lng"),
                     QStringLiteral("Strings"));
        QVERIFY(WritePicture(path("src/page.png"), 20, 20, Qt::green));
        QVERIFY(WriteBytes(path("src/id_rsa.jpg"), "-----BEGIN OPENSSH PRIVATE KEY-----\n"));
        QVERIFY(QFile::link("/proc/self/environ", path("src/environ.mp3")));
    }

    void refusesWhatIsNoPlainMediaFile_data()
    {
        QTest::addColumn<QString>("page");    // page picture
        QTest::addColumn<QString>("audio");   // page audio
        QTest::addColumn<QString>("picture"); // a picture object's file
        QTest::addColumn<QString>("video");   // a video object's file
        QTest::addColumn<QString>("culprit");
        const QString page = path("src/page.png");
        QTest::newRow("page picture that is a key") << path("src/id_rsa.jpg") << ""
                                                    << ""
                                                    << "" << path("src/id_rsa.jpg");
        QTest::newRow("page audio: process environment") << page << "/proc/self/environ"
                                                         << ""
                                                         << ""
                                                         << "/proc/self/environ";
        QTest::newRow("page audio: link into /proc") << page << path("src/environ.mp3") << ""
                                                     << "" << path("src/environ.mp3");
        QTest::newRow("picture object: process environment") << page << ""
                                                             << "/proc/self/environ"
                                                             << ""
                                                             << "/proc/self/environ";
        QTest::newRow("video object: a kernel file") << page << ""
                                                     << ""
                                                     << "/sys/kernel/uevent_seqnum"
                                                     << "/sys/kernel/uevent_seqnum";
    }
    void refusesWhatIsNoPlainMediaFile()
    {
        QFETCH(QString, page);
        QFETCH(QString, audio);
        QFETCH(QString, picture);
        QFETCH(QString, video);
        QFETCH(QString, culprit);
        TImageInfo record;
        record.setResourceImage(page);
        record.setAudioFile(audio);
        if (!picture.isEmpty()) {
            auto object = std::make_unique<TImageEmbeddedInfo>();
            object->setResourceFile(picture);
            record.embeddedInfos().Add(std::move(object), et_Image);
        }
        if (!video.isEmpty()) {
            auto object = std::make_unique<TVideoEmbeddedInfo>();
            object->setResourceFile(video);
            record.embeddedInfos().Add(std::move(object), et_Video);
        }
        TUser user(QString{});
        user.createThumbnail = 0;
        const QString assets = path(QStringLiteral("build-%1/assets/").arg(QTest::currentDataTag()));
        QVERIFY(QDir().mkpath(assets));
        std::atomic_bool cancelled{false};
        try {
            (void)TPageAssetWriter({&record}, user, assets, [](const QString &) {}).write(cancelled);
            QFAIL("the build took the file");
        } catch (const TAppError &e) {
            QVERIFY2(e.text().contains(culprit), qPrintable(e.text()));
        }
        for (const QString &name : QDir(assets).entryList(QDir::Files)) {
            QFile copied(assets + name);
            QVERIFY(copied.open(QIODevice::ReadOnly));
            const QByteArray bytes = copied.readAll();
            QVERIFY2(!bytes.contains("PRIVATE KEY") && !bytes.contains("PATH="), qPrintable(name));
        }
    }

    // A page is the magazine: one that does not read as a picture stops the build, named
    // like a missing one.
    void undecodablePagePictureIsNamed()
    {
        try {
            RequirePicture(path("src/id_rsa.jpg"));
            QFAIL("a key passed for a picture");
        } catch (const TAppError &e) {
            QCOMPARE(e.text(), Msg(MediaMessages::NotAPicture, path("src/id_rsa.jpg")));
        }
    }
};

QTEST_GUILESS_MAIN(TestBuildMedia)
#include "tst_buildmedia.moc"
