/*
 * Runs the built quirell and quirell-cli programs as child processes and checks start-up behaviour
 * from outside. It covers single-instance locking through a lock file in TMPDIR, recovery from a
 * lock left by a killed run, a one-line error when no display is usable, and command-line help.
 * TSandbox::prepare must be called on each QProcess before start, since it creates the sandbox
 * folders and sets the environment, working folder and program. A first run counts as started once
 * its lock file appears.
 */
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <unistd.h>

namespace {
// QUIRELL_PROGRAM_DIR is a macro expanding to a string literal, pasted in front of the program
// name.
const QString Program = QStringLiteral(QUIRELL_PROGRAM_DIR "/quirell");

// Parent folders are created first; QVERIFY here only returns from this helper, so a failed open
// does not stop the calling test.
void write(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// Empty when the file cannot be opened, so a lost file compares unequal to any non-empty
// expectation.
QByteArray read(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A private home, temporary folder and working folder, so runs neither see nor touch the
// real settings or a copy of the program someone is using.
struct TSandbox {
    QTemporaryDir root;
    QString home() const { return root.filePath("home"); }
    QString temp() const { return root.filePath("tmp"); }
    QString work() const { return root.filePath("work"); }
    QString dataFolder() const { return home() + "/Documents/varnu/Quirell/"; }
    // Expected lock path: Quirell-<uid>.lock inside the sandbox's TMPDIR.
    QString lockFile() const { return temp() + QStringLiteral("/Quirell-%1.lock").arg(getuid()); }

    void prepare(QProcess &p) const
    {
        QDir().mkpath(home());
        QDir().mkpath(temp());
        QDir().mkpath(work());
        // Starts from the real environment but replaces HOME and TMPDIR, forces the offscreen
        // platform so no display is needed, and drops variables that could send the program to
        // other documents, config or program folders.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("HOME", home());
        env.insert("TMPDIR", temp());
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.remove("XDG_DOCUMENTS_DIR");
        env.remove("XDG_CONFIG_HOME");
        env.remove("QUIRELL_PROGRAM_DIR");
        p.setProcessEnvironment(env);
        p.setWorkingDirectory(work());
        p.setProgram(Program);
    }
};
} // namespace

class TestStartup : public QObject {
    Q_OBJECT
private slots:
    // The first run keeps going whatever its files hold; a second run ends at once, quietly.
    void secondInstanceEndsQuietly_data()
    {
        QTest::addColumn<QByteArray>("settingsXml");
        QTest::addColumn<QByteArray>("settingsIni");
        QTest::addColumn<QByteArray>("catalogue");
        // Only non-empty columns are written, so "no files" starts with an empty data folder; the
        // hostile row carries a DOCTYPE with an entity declaration.
        QTest::newRow("no files") << QByteArray() << QByteArray() << QByteArray();
        QTest::newRow("broken files") << QByteArray("<Configs><VersionCode>3</Vers") << QByteArray("\x01[[=\n")
                                      << QByteArray("\xFF\xFE\x00[broken");
        QTest::newRow("hostile settings") << QByteArray("<!DOCTYPE c [<!ENTITY a \"a\">]><Configs>&a;</Configs>")
                                          << QByteArray() << QByteArray("[Strings]\n");
    }
    void secondInstanceEndsQuietly()
    {
        QFETCH(QByteArray, settingsXml);
        QFETCH(QByteArray, settingsIni);
        QFETCH(QByteArray, catalogue);
        TSandbox box;
        QProcess first;
        box.prepare(first);
        if (!settingsXml.isEmpty())
            write(box.dataFolder() + "UserConfig.xml", settingsXml);
        if (!settingsIni.isEmpty())
            write(box.dataFolder() + "UserConfig.ini", settingsIni);
        if (!catalogue.isEmpty()) // a working-directory copy wins over the program's
            write(box.work() + "/Language/English.lng", catalogue);

        first.start();
        QVERIFY(first.waitForStarted());
        // Waits up to 10 s for the lock or for the process to stop; the next check separates a
        // crash at start-up from a slow start.
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(box.lockFile()) || first.state() != QProcess::Running, 10000);
        // Still running here means the first run got past whatever its files held.
        QCOMPARE(first.state(), QProcess::Running);

        QProcess second;
        box.prepare(second);
        QElapsedTimer clock;
        clock.start();
        second.start();
        // The second run must end by itself within 10 s, normally, with exit code 0, while the
        // first keeps running.
        QVERIFY(second.waitForFinished(10000));
        QCOMPARE(second.exitStatus(), QProcess::NormalExit);
        QCOMPARE(second.exitCode(), 0);
        QCOMPARE(first.state(), QProcess::Running);

        first.terminate();
        QVERIFY(first.waitForFinished(10000));
        if (!settingsXml.isEmpty()) {
            const QString path = box.dataFolder() + "UserConfig.xml";
            // An unreadable settings file may stay as it is or be moved to the .unreadable name;
            // either way its bytes must survive.
            QVERIFY2(read(path) == settingsXml || read(path + ".unreadable") == settingsXml,
                     "the unreadable file was lost");
        }
        if (!settingsIni.isEmpty())
            QCOMPARE(read(box.dataFolder() + "UserConfig.ini"), settingsIni);
    }

    // A run that was killed leaves its lock file behind; the next run takes it over.
    void aStaleLockDoesNotBlock()
    {
        TSandbox box;
        QProcess killed;
        box.prepare(killed);
        killed.start();
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(box.lockFile()), 10000);
        // kill sends SIGKILL, so the program cannot remove its lock, and the next check confirms
        // the lock was left.
        killed.kill();
        QVERIFY(killed.waitForFinished(10000));
        QVERIFY(QFile::exists(box.lockFile()));

        QProcess next;
        box.prepare(next);
        next.start();
        QVERIFY(next.waitForStarted());
        // A run that treated the lock as held would end, as the second run does above; still
        // running after 1.5 s shows it took the stale lock over.
        QTest::qWait(1500);
        QCOMPARE(next.state(), QProcess::Running);
        next.terminate();
        QVERIFY(next.waitForFinished(10000));
    }

    void withoutDisplayItSaysSoInOneLine_data()
    {
        QTest::addColumn<QString>("platform");
        QTest::addColumn<QString>("display");
        // Rows cover no platform named, an explicit xcb or wayland request with no display, and a
        // DISPLAY naming a server that does not answer.
        QTest::newRow("nothing set") << ""
                                     << "";
        QTest::newRow("x11 asked, no display") << "xcb"
                                               << "";
        QTest::newRow("wayland asked, no display") << "wayland"
                                                   << "";
        QTest::newRow("display that answers nowhere") << "xcb"
                                                      << ":93";
    }
    void withoutDisplayItSaysSoInOneLine()
    {
        QFETCH(QString, platform);
        QFETCH(QString, display);
        TSandbox box;
        QProcess run;
        box.prepare(run);
        // prepare set QT_QPA_PLATFORM=offscreen, which is removed here so only the row's values
        // decide the platform.
        QProcessEnvironment env = run.processEnvironment();
        env.remove("DISPLAY");
        env.remove("WAYLAND_DISPLAY");
        env.remove("QT_QPA_PLATFORM");
        if (!platform.isEmpty())
            env.insert("QT_QPA_PLATFORM", platform);
        if (!display.isEmpty())
            env.insert("DISPLAY", display);
        run.setProcessEnvironment(env);
        run.start();
        QVERIFY(run.waitForFinished(10000));
        QCOMPARE(run.exitStatus(), QProcess::NormalExit);
        // A normal exit with a non-zero code, a single stderr line that mentions quirell-cli, and
        // no lock file left behind.
        QVERIFY(run.exitCode() != 0);
        const QString err = QString::fromLocal8Bit(run.readAllStandardError()).trimmed();
        QVERIFY2(err.contains("quirell-cli") && !err.contains('\n'), qPrintable(err));
        QVERIFY(!QFile::exists(box.lockFile()));
    }

    void commandLineHelp()
    {
        QProcess cli;
        // Runs outside the sandbox; the usage text is expected on standard output with exit code
        // 0.
        cli.start(QUIRELL_PROGRAM_DIR "/quirell-cli", {"--help"});
        QVERIFY(cli.waitForFinished(10000));
        QCOMPARE(cli.exitCode(), 0);
        QVERIFY(cli.readAllStandardOutput().contains("Usage: quirell-cli"));
    }
};

QTEST_GUILESS_MAIN(TestStartup)
#include "tst_startup.moc"
