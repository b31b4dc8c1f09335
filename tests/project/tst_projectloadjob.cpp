#include "app/apperror.h"
#include "project/projectfile.h"
#include "project/projectloadjob.h"
#include "support/projectfixtures.h"

#include <QSignalSpy>
#include <QTest>

using namespace fixtures;

// Loading as a job: the worker reads from a snapshot, the caller applies the result; a
// failed or cancelled load leaves the open magazine and the settings as they were.
class TestProjectLoadJob : public QObject {
    Q_OBJECT
    std::unique_ptr<TSandbox> sandbox;

    QString savedProject(int extraPages = 0)
    {
        const QString folder = sandbox->path("project/");
        writeMedia(folder);
        TMagazine magazine;
        fillMagazine(magazine, folder);
        QStringList more;
        for (int i = 0; i < extraPages; ++i)
            more << folder + "a.png";
        magazine.AddPages(more);
        SaveProjectToFile(magazine, folder + "p.xml");
        return folder + "p.xml";
    }

    // A magazine with one page of its own, to see that a failed load leaves it alone.
    static void openOther(TMagazine &magazine)
    {
        magazine.AddPages({"/other.png"});
        magazine.setProjectPath("/other.xml");
        changeSettings(magazine, [](TProjectSettings &s) { s.ApplicationName = "Other"; });
    }

private slots:
    void init() { sandbox = std::make_unique<TSandbox>(); }
    void cleanup() { sandbox.reset(); }

    void loadsOnAWorkerAndAppliesOnTheCallersThread()
    {
        const QString path = savedProject();
        TMagazine magazine;
        openOther(magazine);
        TProjectLoadJob job(path, magazine.projectSettings());
        QSignalSpy finished(&job, &TProjectLoadJob::finished);
        job.start();
        QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 60000); // emitted on the worker, maybe before any wait
        // Nothing live was touched while the worker read.
        QCOMPARE(magazine.pageCount(), 1);
        QCOMPARE(magazine.projectSettings().ApplicationName, QString("Other"));

        const TProjectLoadResult result = ApplyProjectData(magazine, path, job.takeResult());
        QCOMPARE(result.pageCount, 2);
        QCOMPARE(magazine.pageCount(), 2);
        QCOMPARE(magazine.projectPath(), path);
        QCOMPARE(magazine.projectSettings().ApplicationName, QString("Round Trip"));
        QCOMPARE(magazine.page(0)->embeddedInfos().Count(), 7);
        QVERIFY(!magazine.isModified());
    }

    void failureOrCancelLeavesTheMagazine_data()
    {
        QTest::addColumn<bool>("cancel");
        QTest::addColumn<bool>("missingFile");
        QTest::addColumn<QString>("message");
        QTest::newRow("cancelled") << true << false << TProjectLoadJob::CancelledText;
        QTest::newRow("missing file") << false << true << "does not exist";
    }
    void failureOrCancelLeavesTheMagazine()
    {
        QFETCH(bool, cancel);
        QFETCH(bool, missingFile);
        QFETCH(QString, message);
        const QString path = missingFile ? sandbox->path("none.xml") : savedProject();
        TMagazine magazine;
        openOther(magazine);
        TProjectLoadJob job(path, magazine.projectSettings());
        QSignalSpy finished(&job, &TProjectLoadJob::finished);
        if (cancel)
            job.cancel(); // before the first page: the read stops there however fast it is
        job.start();
        QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 60000); // emitted on the worker, maybe before any wait
        QString failure;
        try {
            (void)job.takeResult();
        } catch (const TAppError &e) {
            failure = e.text();
        }
        QVERIFY2(failure.contains(message), qPrintable(failure));
        QCOMPARE(magazine.pageCount(), 1);
        QCOMPARE(magazine.projectPath(), QString("/other.xml"));
        QCOMPARE(magazine.projectSettings().ApplicationName, QString("Other"));
    }
};

QTEST_GUILESS_MAIN(TestProjectLoadJob)
#include "tst_projectloadjob.moc"
