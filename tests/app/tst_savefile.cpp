/*
 * Exercises TSaveFile and TPartFile, which write a save into a hidden part file beside the target
 * and replace the target only at CommitSaveFile or place(). Each test works in its own
 * QTemporaryDir, so entries() shows exactly what a save left behind. The tests check several
 * rules. The target keeps its old bytes until commit. The part file is 0600 and named after the
 * target and ScratchStamp(). The saved file's mode follows the umask, the old file's mode or
 * setOwnerOnly. Cancelling, abandoning or targeting a folder leaves no trace. Part files of an
 * ended process are swept by the next save in that folder.
 */
#include "app/partfile.h"
#include "app/savefile.h"
#include "app/scratch.h"
#include "support/endedpid.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

namespace {
// Permission and special bits (07777) of the path itself, since lstat does not follow a link; 0
// when the path is missing, so a missing file never matches an expected mode.
unsigned modeOf(const QString &path)
{
    struct stat info {};
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_mode & 07777 : 0;
}

// Every name in the folder, hidden and system entries included but not . and .., so a leftover
// dotted part file shows up in comparisons.
QStringList entries(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

// True only when the file opened and every byte was written; WriteOnly truncates an existing file
// first.
bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Empty when the file cannot be opened, so a missing target compares unequal to any non-empty
// expectation.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Sets the umask for one test and puts the old one back.
class TUmask {
public:
    // umask returns the previous mask, which is kept so the destructor restores it even when a
    // QVERIFY returns from the test early.
    explicit TUmask(mode_t mask) : fOld(::umask(mask)) {}
    ~TUmask() { ::umask(fOld); }

private:
    mode_t fOld;
};
} // namespace

class TestSaveFile : public QObject {
    Q_OBJECT
private slots:
    void saveLeavesOnlyTheTarget()
    {
        QTemporaryDir dir;
        const QString target = dir.filePath(QStringLiteral("magazine.xml"));
        QVERIFY(writeFile(target, "old"));
        // The target already exists, so commit must replace it rather than create it.
        TSaveFile file(target);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // Larger than one gathered write, so the part file is written before the commit.
        const QByteArray bytes(200 * 1024, 'x');
        QCOMPARE(file.write(bytes), bytes.size());
        // Still the old bytes after a large write, so nothing reaches the target before commit.
        QCOMPARE(readFile(target), QByteArray("old"));
        QString reason;
        // reason receives the failure text, which is printed if the commit fails.
        QVERIFY2(CommitSaveFile(file, &reason), qPrintable(reason));
        QCOMPARE(readFile(target), bytes);
        // Only the target remains, so the part file was renamed over it rather than copied and
        // left.
        QCOMPARE(entries(dir.path()), QStringList{QStringLiteral("magazine.xml")});
    }

    // The part file is named with this process's stamp and is private from its first byte,
    // whatever the umask says.
    void partFileIsStampedAndOwnerOnly()
    {
        // With umask 0 a plainly created file would get 0666, so the 0600 checked below must come
        // from TSaveFile itself.
        const TUmask open(0);
        QTemporaryDir dir;
        const QString target = dir.filePath(QStringLiteral("UserConfig.xml"));
        TSaveFile file(target);
        QVERIFY(file.open(QIODevice::WriteOnly));
        const QStringList names = entries(dir.path());
        // Exactly one entry: open alone creates the part file, before any write, and does not
        // create the target.
        QCOMPARE(names.size(), 1);
        QVERIFY2(names.first().startsWith(QStringLiteral(".UserConfig.xml.") + ScratchStamp()),
                 qPrintable(names.first()));
        QVERIFY(names.first().endsWith(QStringLiteral(".part")));
        QCOMPARE(modeOf(dir.filePath(names.first())), 0600u);
        // The part file of this running process must not be judged stale, or a sweep by another
        // save could remove a save in progress.
        QVERIFY(!IsStaleScratch(names.first()));
    }

    // Worked rows: a new file gets 0666 minus the umask, so 0644 under 022 and 0600 under 077. An
    // existing 0640 file stays 0640 despite umask 022. ownerOnly gives 0600 even under umask 0 or
    // over an existing 0644 file.
    void modeOfTheSavedFile_data()
    {
        QTest::addColumn<int>("umask");
        QTest::addColumn<int>("oldMode"); // 0 = no file yet
        QTest::addColumn<bool>("ownerOnly");
        QTest::addColumn<int>("expected");
        QTest::newRow("new file, umask 022") << 022 << 0 << false << 0644;
        QTest::newRow("new file, umask 077") << 077 << 0 << false << 0600;
        QTest::newRow("keeps the old file's mode") << 022 << 0640 << false << 0640;
        QTest::newRow("owner-only new file, umask 0") << 0 << 0 << true << 0600;
        QTest::newRow("owner-only over a readable file") << 0 << 0644 << true << 0600;
    }

    void modeOfTheSavedFile()
    {
        QFETCH(int, umask);
        QFETCH(int, oldMode);
        QFETCH(bool, ownerOnly);
        QFETCH(int, expected);
        const TUmask mask{mode_t(umask)};
        QTemporaryDir dir;
        const QString target = dir.filePath(QStringLiteral("file"));
        // The file is written first and then chmod sets the exact old mode, because the umask
        // applied at creation could otherwise change it.
        if (oldMode != 0) {
            QVERIFY(writeFile(target, "old"));
            QCOMPARE(::chmod(QFile::encodeName(target).constData(), mode_t(oldMode)), 0);
        }
        TSaveFile file(target);
        file.setOwnerOnly(ownerOnly);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("new");
        QVERIFY(CommitSaveFile(file));
        QCOMPARE(modeOf(target), unsigned(expected));
    }

    void cancelledOrAbandonedSaveChangesNothing_data()
    {
        QTest::addColumn<bool>("cancel");
        QTest::newRow("cancelWriting") << true;
        QTest::newRow("destroyed without commit") << false;
    }

    // Both cancelWriting and leaving scope without CommitSaveFile must keep the old bytes and
    // remove the part file; the inner block makes the TSaveFile destructor run before the checks.
    void cancelledOrAbandonedSaveChangesNothing()
    {
        QFETCH(bool, cancel);
        QTemporaryDir dir;
        const QString target = dir.filePath(QStringLiteral("magazine.xml"));
        QVERIFY(writeFile(target, "old"));
        {
            TSaveFile file(target);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(QByteArray(100 * 1024, 'n'));
            if (cancel)
                file.cancelWriting();
        }
        QCOMPARE(readFile(target), QByteArray("old"));
        QCOMPARE(entries(dir.path()), QStringList{QStringLiteral("magazine.xml")});
    }

    // A link is saved through, as before: the file it names gets the new bytes.
    void linkKeepsPointingAtTheSavedFile()
    {
        QTemporaryDir dir;
        QVERIFY(QDir().mkpath(dir.filePath(QStringLiteral("real"))));
        const QString real = dir.filePath(QStringLiteral("real/settings.xml"));
        const QString link = dir.filePath(QStringLiteral("settings.xml"));
        QVERIFY(writeFile(real, "old"));
        // QFile::link makes a symbolic link named link that points at real.
        QVERIFY(QFile::link(real, link));
        TSaveFile file(link);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("new");
        QVERIFY(CommitSaveFile(file));
        // Still a link after commit, so the new bytes went to the file it names instead of a new
        // file replacing the link.
        QVERIFY(QFileInfo(link).isSymLink());
        QCOMPARE(readFile(real), QByteArray("new"));
    }

    void folderAsTargetIsRefused()
    {
        QTemporaryDir dir;
        TSaveFile file(dir.path());
        // Opening a folder as the target fails with an error text and creates nothing inside that
        // folder.
        QVERIFY(!file.open(QIODevice::WriteOnly));
        QVERIFY(!file.errorString().isEmpty());
        QCOMPARE(entries(dir.path()), QStringList());
    }

    // What a killed save left beside its target goes at the next save in that folder; a live
    // process's part files and every file that only looks similar stay.
    void deadOwnersPartFilesGoAtTheNextSave_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("removed");
        // EndedPid gives a process id the rows treat as ended. Hidden
        // .name.quirell-pid-n-xxxxxx.part names with it go, even when they belong to another
        // target or carry a further libzip suffix. A live stamp stays, as does a name that is not
        // hidden, ends in .tmp, or only contains the quirell-pid piece.
        const qint64 dead = EndedPid();
        QTest::newRow("dead save") << QStringLiteral(".magazine.xml.quirell-%1-4242-aB3dE9.part").arg(dead) << true;
        QTest::newRow("dead save of another file")
            << QStringLiteral(".other.json.quirell-%1-1-zzzzzz.part").arg(dead) << true;
        QTest::newRow("dead package's libzip file")
            << QStringLiteral(".m.amp.quirell-%1-7-abcdef.part.Q1w2E3").arg(dead) << true;
        // Built from this process's ScratchStamp, so its owner is the running test.
        QTest::newRow("live save") << QStringLiteral(".magazine.xml.") + ScratchStamp() + QStringLiteral("abcdef.part")
                                   << false;
        QTest::newRow("user's file with a similar name")
            << QStringLiteral("quirell-%1-12-notes.txt").arg(dead) << false;
        QTest::newRow("not a part file") << QStringLiteral(".x.quirell-%1-12-abcdef.tmp").arg(dead) << false;
        QTest::newRow("visible") << QStringLiteral("x.quirell-%1-12-abcdef.part").arg(dead) << false;
    }

    void deadOwnersPartFilesGoAtTheNextSave()
    {
        QFETCH(QString, name);
        QFETCH(bool, removed);
        QTemporaryDir dir;
        const QString planted = dir.filePath(name);
        QVERIFY(writeFile(planted, "left by a kill"));
        // The save targets magazine.xml, yet planted files for other targets are swept too, so the
        // sweep covers the folder, not one target's names.
        TSaveFile file(dir.filePath(QStringLiteral("magazine.xml")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("saved");
        QVERIFY(CommitSaveFile(file));
        // The planted file is gone after the save exactly when the row says it should be removed.
        QCOMPARE(!QFileInfo::exists(planted), removed);
    }

    // Programs that write the part file by its name (zipalign, the APK signer): the file they
    // made is what is placed, with the destination's mode.
    void partFileWrittenByNameIsPlaced()
    {
        // With umask 022 a new destination is expected to get mode 0644.
        const TUmask mask(022);
        QTemporaryDir dir;
        const QString destination = dir.filePath(QStringLiteral("app.apk"));
        TPartFile part(destination);
        QVERIFY(part.isValid());
        // The handle is closed and the part file removed so a fresh file can be made under
        // part.path(), as an outside program writing by name would; place must move that new file,
        // not the one TPartFile opened.
        part.closeHandle();
        QVERIFY(QFile::remove(part.path()));
        QVERIFY(writeFile(part.path(), "signed"));
        QVERIFY2(part.place(DefaultFileMode(destination)), qPrintable(part.errorString()));
        QCOMPARE(readFile(destination), QByteArray("signed"));
        QCOMPARE(modeOf(destination), 0644u);
        // Placing renames the part file, so only the destination is left in the folder.
        QCOMPARE(entries(dir.path()), QStringList{QStringLiteral("app.apk")});
    }
};

QTEST_GUILESS_MAIN(TestSaveFile)
#include "tst_savefile.moc"
