/*
 * Publishes a one-page book with a test keystore and presses Cancel from inside the progress
 * signal at each step in turn. Each run must end one of two ways: with the cancelled error and the
 * old destination bytes untouched, or with a finished APK. Either way, the run must leave no stray
 * file beside the APK, no folder in the work area and no process naming the keystore. initTestCase
 * makes the picture and keystore once for all rows. A separate case cancels before PublishBook is
 * even called.
 */
#include "app/apperror.h"
#include "app/folders.h"
#include "settings/user.h"
#include "publish/publish.h"
#include "../signing/support/runningprocesses.h"
#include "support/buildfixtures.h"
#include "support/pagefixtures.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

// Cancel during a build: until the signed APK has replaced the destination a Cancel ends the
// build as cancelled and leaves the destination as it was; after that the build has succeeded.
class TestPublishCancel : public QObject {
    Q_OBJECT

    QTemporaryDir fDir;
    // Set once in initTestCase and shared by every row, so the keystore is generated only once per
    // run.
    QString fKeystore;
    // Used both as the store password and as the key password.
    const QString fPassword = QStringLiteral("secret-store-1");

    QString path(const QString &name) const { return fDir.filePath(name); }

    // Gives an empty array when the file cannot be opened, so a missing destination fails both the
    // equality check and the "PK" check.
    static QByteArray contents(const QString &file)
    {
        QFile in(file);
        return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
    }

private slots:
    void initTestCase()
    {
        QVERIFY(fDir.isValid());
        PrepareBuildEnvironment(path(QStringLiteral("tmp")));
        QVERIFY(WritePicture(path(QStringLiteral("media/P.JPG")), 800, 1000, Qt::darkGreen));
        fKeystore = path(QStringLiteral("keys/demo.key"));
        QVERIFY(MakeBuildKeystore(fKeystore, fPassword));
    }

    void cancelBeforeStartStopsAtTheFirstStep()
    {
        QTemporaryDir dir;
        const TImageInfoList pages;
        const TCoverConfig cover;
        const TUser user(dir.filePath(QStringLiteral("UserConfig")));
        TPublish publish(pages, cover, user);
        QSignalSpy progress(&publish, &TPublish::progress);
        // The cancel comes before PublishBook; PublishBook still honours it rather than starting
        // afresh.
        publish.cancel();

        TPublishParams params;
        params.destPath = dir.filePath(QStringLiteral("out.apk"));
        QVERIFY_THROWS_EXCEPTION(TAppError, publish.PublishBook(params));
        // No progress signal at all shows the cancellation is seen before the first step is
        // reported, so nothing is written to destPath.
        QCOMPARE(progress.count(), 0);
        QVERIFY(!QFileInfo::exists(params.destPath));
    }

    void cancelAtEveryStep_data()
    {
        QTest::addColumn<int>("cancelAt"); // Cancel comes as this step's progress line is shown
        QTest::addColumn<bool>("beyondV1");
        QTest::addColumn<bool>("succeeds");
        // Every step gets a v1-only row, and steps from 10 on get a second row with v2 and v3
        // signing turned on as well.
        for (int step = 1; step <= TPublish::StepCount; ++step) {
            // Only the last step's row expects success; for every earlier step the build must
            // report the cancellation.
            const bool succeeds = step == TPublish::StepCount; // the APK is in place by then
            QTest::addRow("v1, step %d", step) << step << false << succeeds;
            if (step >= 10)
                QTest::addRow("v1+v2+v3, step %d", step) << step << true << succeeds;
        }
    }

    void cancelAtEveryStep()
    {
        QFETCH(int, cancelAt);
        QFETCH(bool, beyondV1);
        QFETCH(bool, succeeds);
        // The page list holds only the raw pointer, so the unique_ptr must outlive publish.
        auto page = std::make_unique<TImageInfo>();
        page->setResourceImage(path(QStringLiteral("media/P.JPG")));
        page->setResourceFile(path(QStringLiteral("media/P.JPG")));
        const TImageInfoList pages{page.get()};
        const TCoverConfig cover;
        TUser user(QString{});
        user.ApplicationName = QStringLiteral("Demo Mag");
        user.PackagePrefix = QStringLiteral("org.example");
        user.packageName = QStringLiteral("demomag");
        user.createThumbnail = 0;
        user.addCover = false;

        TPublishParams params;
        params.storeFile = fKeystore;
        params.storePassword = params.keyPassword = fPassword;
        params.keyName = QStringLiteral("demo");
        params.destPath = path(QStringLiteral("out/magazine.apk"));
        params.checkKeyFirst = true;
        params.schemes.v2 = params.schemes.v3 = beyondV1;
        // A known earlier file at the destination lets a cancelled build be shown to leave it byte
        // for byte as it was.
        const QByteArray before("the APK published earlier");
        QVERIFY(WriteBytes(params.destPath, before));

        TPublish publish(pages, cover, user);
        // Sender and receiver are one object in one thread, so the lambda runs during the emit,
        // and the cancel lands while that step is under way.
        connect(&publish, &TPublish::progress, &publish, [&](int step) {
            if (step == cancelAt)
                publish.cancel();
        });
        QString failure;
        // Only TAppError is caught; any other exception fails the test.
        try {
            (void)publish.PublishBook(params);
        } catch (const TAppError &e) {
            failure = e.text();
        }

        if (succeeds) {
            QVERIFY2(failure.isEmpty(), qPrintable(failure));
            // An APK is a zip archive, and zip data starts with the bytes "PK".
            QVERIFY(contents(params.destPath).startsWith("PK"));
        } else {
            QCOMPARE(failure, TPublish::CancelledText);
            QCOMPARE(contents(params.destPath), before);
        }
        // Hidden files are listed too, so a leftover partial or temporary file beside the APK
        // would fail this.
        QCOMPARE(QDir(path(QStringLiteral("out"))).entryList(QDir::Files | QDir::Hidden),
                 QStringList{QStringLiteral("magazine.apk")});
        QVERIFY(QDir(TempWorkFolder()).entryList(QDir::Dirs | QDir::NoDotAndDotDot).isEmpty());
        // A signing tool still running on the keystore after the call would show up here.
        QCOMPARE(RunningProcessesWith({fKeystore}), 0);
    }
};

QTEST_GUILESS_MAIN(TestPublishCancel)
#include "tst_publishcancel.moc"
