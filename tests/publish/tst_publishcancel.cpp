#include "app/apperror.h"
#include "settings/user.h"
#include "publish/publish.h"

#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

// A Cancel pressed between starting a build and the worker reaching it must not be lost.
class TestPublishCancel : public QObject {
    Q_OBJECT
private slots:
    void cancelBeforeStartStopsAtTheFirstStep()
    {
        QTemporaryDir dir;
        const TImageInfoList pages;
        const TCoverConfig cover;
        const TUser user(dir.filePath(QStringLiteral("UserConfig")));
        TPublish publish(pages, cover, user);
        QSignalSpy progress(&publish, &TPublish::progress);
        publish.cancel();

        TPublishParams params;
        params.destPath = dir.filePath(QStringLiteral("out.apk"));
        QVERIFY_THROWS_EXCEPTION(TAppError, publish.PublishBook(params));
        QCOMPARE(progress.count(), 0);
        QVERIFY(!QFileInfo::exists(params.destPath));
    }
};

QTEST_GUILESS_MAIN(TestPublishCancel)
#include "tst_publishcancel.moc"
