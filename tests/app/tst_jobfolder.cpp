#include "app/folders.h"
#include "app/jobfolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

// A job's private folder: nobody else reads it, no other job shares it, and it goes with the job.
class TestJobFolder : public QObject {
    Q_OBJECT

    QTemporaryDir fTemp;

private slots:
    void initTestCase()
    {
        QVERIFY(fTemp.isValid());
        qputenv("TMPDIR", QFile::encodeName(fTemp.path()));
    }

    void privateStampedAndRemovedWithItsFiles()
    {
        const mode_t oldMask = umask(0); // a careless umask must not open it to others
        QString first;
        {
            const TJobFolder job(QStringLiteral("build-"));
            const TJobFolder other(QStringLiteral("build-"));
            umask(oldMask);
            QVERIFY(job.isValid());
            first = job.path();
            QVERIFY(first.startsWith(TempWorkFolder() + QStringLiteral("build-") + ScratchStamp()));
            QVERIFY(first.endsWith(QLatin1Char('/')));
            QVERIFY(other.path() != first);
            QCOMPARE(QFileInfo(first).permissions() & ~(QFile::ReadUser | QFile::WriteUser | QFile::ExeUser),
                     QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
            const QString deep = job.subfolder(QStringLiteral("links"));
            QCOMPARE(deep, first + QStringLiteral("links/"));
            QFile file(deep + QStringLiteral("request.xml"));
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        umask(oldMask);
        QVERIFY(!QFileInfo::exists(first));
        QVERIFY(QDir(TempWorkFolder()).isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestJobFolder)
#include "tst_jobfolder.moc"
