#include "app/process.h"
#include "device/adbtool.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

// Debian's own adb where no phone is needed. Its server runs on a port of this test's own and
// keeps its keys in a home folder of its own, and is ended at the end.
class TestRealAdb : public QObject {
    Q_OBJECT
    QTemporaryDir programFolder; // without Tools/adb: the one on the PATH runs
    QTemporaryDir home;

private slots:
    void initTestCase()
    {
        if (QStandardPaths::findExecutable("adb").isEmpty())
            QFAIL("adb is not installed (Debian package adb, listed in scripts/setup)");
        qputenv("QUIRELL_PROGRAM_DIR", programFolder.path().toLocal8Bit());
        qputenv("HOME", home.path().toLocal8Bit());
        qputenv("ANDROID_ADB_SERVER_PORT", QByteArray::number(20000 + QCoreApplication::applicationPid() % 20000));
        QCOMPARE(TAdbTool::Program(), QString("adb"));
    }
    void cleanupTestCase()
    {
        QString output;
        TAdbTool::Run({"kill-server"}, output, {});
    }

    void version()
    {
        QString output;
        QCOMPARE(TAdbTool::Run({"version"}, output, {}), 0);
        QVERIFY2(output.startsWith("Android Debug Bridge version "), qPrintable(output));
    }

    void noDeviceListsNothing()
    {
        TAdbTool adb;
        QCOMPARE(adb.listDevices().size(), 0);

        QProcess cli;
        cli.start(QStringLiteral(QUIRELL_PROGRAM_DIR "/quirell-cli"), {"devices"});
        QVERIFY(cli.waitForFinished(60000));
        QCOMPARE(cli.exitCode(), 0);
        QCOMPARE(cli.readAllStandardOutput(), QByteArray());
        QCOMPARE(cli.readAllStandardError().count('\n'), 1);
    }
};

QTEST_GUILESS_MAIN(TestRealAdb)
#include "tst_realadb.moc"
