// quirell-cli writing onto a disk with no room left: a real small tmpfs, mounted in a mount
// namespace of the test's own (unshare), so no privilege and nothing outside the test is touched.
// Every write must fail naming its file and saying the disk is full, and leave what was there.
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

// Runs the CLI inside a shell started by unshare, so the tmpfs mount exists only for that process
// tree. fDir holds home, tmp, the mount point and the source pages.
class TestFullDisk : public QObject {
    Q_OBJECT

    QTemporaryDir fDir;
    // Outside the private namespace, this stays an ordinary empty folder; only the shell's listing
    // shows the mounted contents.
    QString fFull; // the mount point

    QString path(const QString &name) const { return fDir.filePath(name); }

    struct TRun {
        int exitCode = -1;
        QString err;
        QString listing; // the full disk's entries and the kept file's bytes, after the command
    };

    // Mounts a 256 KB tmpfs at fFull, writes keep (when not empty) as "kept.xml" there, fills
    // the rest, runs quirell-cli with arguments, and reports what the disk holds afterwards.
    TRun runOnFullDisk(const QStringList &arguments, const QByteArray &keep) const
    {
        // Exit code 90 reports a failed mount. dd without a count writes until the disk is full:
        // first in 4 KB blocks, then in 64-byte blocks to take up leftover space smaller than a
        // block. The listing goes to stderr after a marker line.
        const QString script =
            QStringLiteral("set -u\n"
                           "mount -t tmpfs -o size=256k tmpfs \"$FULL\" || exit 90\n"
                           "if [ -n \"$KEEP\" ]; then printf %s \"$KEEP\" > \"$FULL/kept.xml\"; fi\n"
                           "dd if=/dev/zero of=\"$FULL/filler\" bs=4k 2>/dev/null\n"
                           "dd if=/dev/zero of=\"$FULL/filler2\" bs=64 2>/dev/null\n"
                           "\"$CLI\" \"$@\"; rc=$?\n"
                           "echo '--listing' >&2; ls -A \"$FULL\" >&2\n"
                           "if [ -f \"$FULL/kept.xml\" ]; then echo \"--kept $(cat \"$FULL/kept.xml\")\" >&2; fi\n"
                           "exit $rc\n");
        QProcess process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QUIRELL_PROGRAM_DIR"), QStringLiteral(QUIRELL_PROGRAM_DIR));
        env.insert(QStringLiteral("HOME"), path(QStringLiteral("home")));
        env.insert(QStringLiteral("TMPDIR"), path(QStringLiteral("tmp")));
        env.insert(QStringLiteral("FULL"), fFull);
        env.insert(QStringLiteral("KEEP"), QString::fromUtf8(keep));
        env.insert(QStringLiteral("CLI"), QStringLiteral(QUIRELL_PROGRAM_DIR "/quirell-cli"));
        process.setProcessEnvironment(env);
        // -r maps the user to root in a new user namespace, and -m gives a new mount namespace.
        // The "sh" after the script becomes $0, so the CLI arguments become "$@".
        process.start(QStringLiteral("unshare"), QStringList{QStringLiteral("-rm"), QStringLiteral("sh"),
                                                             QStringLiteral("-c"), script, QStringLiteral("sh")}
                                                     + arguments);
        TRun run;
        // A timeout or a crash returns exitCode -1, which initTestCase treats as no usable
        // namespace.
        if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit)
            return run;
        run.exitCode = process.exitCode();
        const QString err = QString::fromUtf8(process.readAllStandardError());
        // Text before the marker is the CLI's own stderr; text after it is the directory listing
        // and the optional "--kept" line.
        run.err = err.section(QStringLiteral("--listing"), 0, 0);
        run.listing = err.section(QStringLiteral("--listing"), 1);
        return run;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(fDir.isValid());
        for (const char *folder : {"home", "tmp", "full", "pages"})
            QVERIFY(QDir().mkpath(path(QString::fromLatin1(folder))));
        fFull = path(QStringLiteral("full"));
        QImage page(300, 400, QImage::Format_RGB32);
        page.fill(Qt::darkBlue);
        QVERIFY(page.save(path(QStringLiteral("pages/page1.png"))));
        if (QStandardPaths::findExecutable(QStringLiteral("unshare")).isEmpty())
            QSKIP("unshare is missing: no private mount for a small disk");
        // A --help run checks both the mount and whether the CLI starts: 90 means the mount
        // failed, and -1 means the run failed.
        const TRun probe = runOnFullDisk({QStringLiteral("--help")}, {});
        if (probe.exitCode == 90 || probe.exitCode == -1)
            QSKIP("this system gives no private mount namespace for a small disk");
        QCOMPARE(probe.exitCode, 0);
        QProcess make;
        make.setProcessEnvironment([this] {
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert(QStringLiteral("QUIRELL_PROGRAM_DIR"), QStringLiteral(QUIRELL_PROGRAM_DIR));
            env.insert(QStringLiteral("HOME"), path(QStringLiteral("home")));
            env.insert(QStringLiteral("TMPDIR"), path(QStringLiteral("tmp")));
            return env;
        }());
        // Builds pages/magazine.xml on the normal disk, as the source for the export and web rows.
        make.start(QStringLiteral(QUIRELL_PROGRAM_DIR "/quirell-cli"),
                   {QStringLiteral("images"), path(QStringLiteral("pages/page1.png")), QStringLiteral("--project"),
                    path(QStringLiteral("pages/magazine.xml"))});
        QVERIFY(make.waitForFinished(60000));
        QCOMPARE(make.exitCode(), 0);
    }

    void writesFailNamingTheFileAndKeepWhatWasThere_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QByteArray>("keep");
        QTest::addColumn<QString>("error");
        const QString pages = path(QStringLiteral("pages/"));
        QTest::newRow("new project")
            << QStringList{"images", pages + "page1.png", "--project", fFull + "/new.xml"} << QByteArray()
            << QStringLiteral("Cannot write the project file \"%1/new.xml\": the disk is full").arg(fFull);
        // "<older/>" is written before the disk is filled, and must still be there, unchanged,
        // after the failed save.
        QTest::newRow("project saved over an older one")
            << QStringList{"images", pages + "page1.png", "--project", fFull + "/kept.xml"} << QByteArray("<older/>")
            << QStringLiteral("Cannot write the project file \"%1/kept.xml\": the disk is full").arg(fFull);
        QTest::newRow("package") << QStringList{"export", pages + "magazine.xml", "--out", fFull + "/m.amp", "--yes"}
                                 << QByteArray() << QStringLiteral("\"%1/magazine.xml\": the disk is full").arg(fFull);
        QTest::newRow("web site") << QStringList{"web", pages + "magazine.xml", "--out", fFull + "/site"}
                                  << QByteArray() << QStringLiteral("The disk is full.");
    }

    void writesFailNamingTheFileAndKeepWhatWasThere()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QByteArray, keep);
        QFETCH(QString, error);
        const TRun run = runOnFullDisk(arguments, keep);
        QVERIFY2(run.exitCode == 1, qPrintable(run.err));
        QVERIFY2(run.err.contains(error), qPrintable(run.err));
        QVERIFY2(!run.err.contains(QStringLiteral("Unknown error")), qPrintable(run.err));
        QVERIFY2(run.err.contains(fFull), qPrintable(run.err)); // the file is named
        // Nothing new stays on the disk (an empty site folder at most), and an older file is as it was.
        QStringList left = run.listing.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        // The filler files come from the script itself, and an empty site folder is allowed to
        // stay.
        left.removeAll(QStringLiteral("filler"));
        left.removeAll(QStringLiteral("filler2"));
        left.removeAll(QStringLiteral("site"));
        if (!keep.isEmpty()) {
            // For this row the listing must contain the exact line "--kept <older/>".
            QVERIFY2(left.contains(QStringLiteral("--kept ") + QString::fromUtf8(keep)), qPrintable(run.listing));
            left.removeAll(QStringLiteral("kept.xml"));
            left.removeAll(QStringLiteral("--kept ") + QString::fromUtf8(keep));
        }
        // Any entry left after these removals is a file the failed command left behind.
        QVERIFY2(left.isEmpty(), qPrintable(left.join(' ')));
    }
};

QTEST_GUILESS_MAIN(TestFullDisk)
#include "tst_fulldisk.moc"
