#include "app/mediapolicy.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>

class TestMediaPolicy : public QObject {
    Q_OBJECT
private:
    QTemporaryDir fDir;

    QString write(const QString &name, const QByteArray &bytes)
    {
        QFile file(fDir.filePath(name));
        if (file.open(QIODevice::WriteOnly))
            file.write(bytes);
        return file.fileName();
    }

private slots:
    void initTestCase()
    {
        QVERIFY(fDir.isValid());
        QImage picture(8, 6, QImage::Format_RGB32);
        picture.fill(Qt::red);
        QVERIFY(picture.save(fDir.filePath(QStringLiteral("page.png"))));
        write(QStringLiteral("notes.txt"), "secret");
        QVERIFY(QFile::link(QStringLiteral("/proc/self/environ"), fDir.filePath(QStringLiteral("environ.jpg"))));
        QVERIFY(QFile::link(fDir.filePath(QStringLiteral("page.png")), fDir.filePath(QStringLiteral("link.png"))));
        QVERIFY(QDir().mkpath(fDir.filePath(QStringLiteral("folder.jpg"))));
    }

    void refusesWhatIsNotAPlainFile_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("refused");
        QTest::newRow("picture in the folder") << fDir.filePath(QStringLiteral("page.png")) << false;
        QTest::newRow("any regular file") << fDir.filePath(QStringLiteral("notes.txt")) << false;
        QTest::newRow("link to a regular file") << fDir.filePath(QStringLiteral("link.png")) << false;
        QTest::newRow("process environment") << QStringLiteral("/proc/self/environ") << true;
        QTest::newRow("standard input") << QStringLiteral("/proc/self/fd/0") << true;
        QTest::newRow("path through /proc/..") << QStringLiteral("/proc/../proc/self/environ") << true;
        QTest::newRow("link into /proc") << fDir.filePath(QStringLiteral("environ.jpg")) << true;
        QTest::newRow("kernel file") << QStringLiteral("/sys/kernel/uevent_seqnum") << true;
        QTest::newRow("device") << QStringLiteral("/dev/zero") << true;
        QTest::newRow("folder") << fDir.filePath(QStringLiteral("folder.jpg")) << true;
        QTest::newRow("missing: the caller's case") << fDir.filePath(QStringLiteral("gone.jpg")) << false;
    }
    void refusesWhatIsNotAPlainFile()
    {
        QFETCH(QString, path);
        QFETCH(bool, refused);
        QCOMPARE(!MediaRefusal(path).isEmpty(), refused);
    }

    void decodesOnlyPictures_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("decodable");
        QTest::newRow("png") << fDir.filePath(QStringLiteral("page.png")) << true;
        QTest::newRow("text named like a picture")
            << write(QStringLiteral("id_rsa.jpg"), "-----BEGIN OPENSSH PRIVATE KEY-----\n") << false;
        QTest::newRow("empty file") << write(QStringLiteral("empty.png"), {}) << false;
        QTest::newRow("picture header only") << write(QStringLiteral("cut.png"), "\x89PNG\r\n\x1a\n") << false;
        QTest::newRow("missing") << fDir.filePath(QStringLiteral("gone.png")) << false;
    }
    void decodesOnlyPictures()
    {
        QFETCH(QString, path);
        QFETCH(bool, decodable);
        QCOMPARE(IsDecodablePicture(path), decodable);
    }

    void tellsWhatLiesInsideAFolder_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("inside");
        QTest::newRow("file in it") << "/data/mag/page.jpg" << true;
        QTest::newRow("file deeper") << "/data/mag/sub/page.jpg" << true;
        QTest::newRow("climbing out") << "/data/mag/../other/page.jpg" << false;
        QTest::newRow("sibling with the same start") << "/data/magazine/page.jpg" << false;
        QTest::newRow("elsewhere") << "/etc/shadow" << false;
    }
    void tellsWhatLiesInsideAFolder()
    {
        QFETCH(QString, path);
        QFETCH(bool, inside);
        QCOMPARE(IsInsideFolder(path, QStringLiteral("/data/mag/")), inside);
    }
};

QTEST_GUILESS_MAIN(TestMediaPolicy)
#include "tst_mediapolicy.moc"
