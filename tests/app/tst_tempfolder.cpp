/*
 * Checks TempWorkFolder, which picks the folder for jobs' working files under
 * TMPDIR/varnu/Quirell. plant() builds one situation in a fresh temporary folder, and the test
 * then points TMPDIR at it. The row's reason decides the expected outcome. An empty reason means
 * the shared folder is returned. Otherwise a warning containing the reason is expected, and the
 * result must be a private 0700 work-<stamp> folder directly under TMPDIR. The folder a planted
 * link points to must stay empty, so nothing is created through a link.
 */
#include "app/folders.h"
#include "app/scratch.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

// The shared parent of the jobs' private folders is used only when it is a real folder of ours
// that nobody else can write into; anything planted there makes the run use a private one.
namespace {
// Mode bits of the path itself via lstat, so a link is not followed; 0 when the path is missing.
unsigned modeOf(const QString &path)
{
    struct stat info {};
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_mode & 07777 : 0;
}

// Situations plant() can build before TempWorkFolder runs; each is used by one data row.
enum class TPlanted {
    Nothing,
    OwnReadable,
    ParentLink,
    FolderLink,
    FolderIsFile,
    ParentWritable,
    FolderWritable,
    ForeignOwner
};
} // namespace

// Lets TPlanted be stored in a QTest data column and read back with QFETCH.
Q_DECLARE_METATYPE(TPlanted)

class TestTempFolder : public QObject {
    Q_OBJECT

    // Prepares temp as planted says; false with a skip message when this user cannot.
    static bool plant(TPlanted planted, const QString &temp, const QString &elsewhere)
    {
        const QString parent = temp + QStringLiteral("/varnu");
        const QString shared = parent + QStringLiteral("/Quirell");
        const QByteArray parentPath = QFile::encodeName(parent);
        const QByteArray sharedPath = QFile::encodeName(shared);
        // Each case returns false when a step fails, and the test then skips the row.
        switch (planted) {
        case TPlanted::Nothing:
            return true;
        case TPlanted::OwnReadable: // as earlier versions made it
            return ::mkdir(parentPath, 0755) == 0 && ::mkdir(sharedPath, 0755) == 0;
        case TPlanted::ParentLink:
            return QFile::link(elsewhere, parent);
        case TPlanted::FolderLink:
            return ::mkdir(parentPath, 0755) == 0 && QFile::link(elsewhere, shared);
        case TPlanted::FolderIsFile: {
            QFile file(shared);
            return ::mkdir(parentPath, 0755) == 0 && file.open(QIODevice::WriteOnly);
        }
        case TPlanted::ParentWritable:
            // Made with mode 0 and then chmod'ed, because the umask would strip bits from the mode
            // passed to mkdir but chmod sets them exactly.
            return ::mkdir(parentPath, 0) == 0 && ::chmod(parentPath, 0777) == 0;
        case TPlanted::FolderWritable:
            return ::mkdir(parentPath, 0755) == 0 && ::mkdir(sharedPath, 0) == 0 && ::chmod(sharedPath, 0775) == 0;
        case TPlanted::ForeignOwner:
            // Giving a folder to another owner normally needs privilege, so for an ordinary user
            // this fails and the row is skipped.
            return ::mkdir(parentPath, 0755) == 0 && ::mkdir(sharedPath, 0755) == 0
                   && ::chown(sharedPath, 65534, 65534) == 0;
        }
        // Reached only for a value outside the enumerators.
        return false;
    }

private slots:
    void sharedFolderOnlyWhenItIsOurs_data()
    {
        QTest::addColumn<TPlanted>("planted");
        QTest::addColumn<QString>("reason"); // empty: the shared folder is used
        QTest::newRow("nothing there yet") << TPlanted::Nothing << QString();
        QTest::newRow("ours, readable by others") << TPlanted::OwnReadable << QString();
        QTest::newRow("parent is a link") << TPlanted::ParentLink << QStringLiteral("it is a symbolic link");
        QTest::newRow("folder is a link") << TPlanted::FolderLink << QStringLiteral("it is a symbolic link");
        QTest::newRow("folder is a file") << TPlanted::FolderIsFile << QStringLiteral("it is not a folder");
        QTest::newRow("parent writable by all")
            << TPlanted::ParentWritable << QStringLiteral("others can write into it");
        QTest::newRow("folder writable by the group")
            << TPlanted::FolderWritable << QStringLiteral("others can write into it");
        QTest::newRow("folder of another user")
            << TPlanted::ForeignOwner << QStringLiteral("it belongs to another user");
    }

    void sharedFolderOnlyWhenItIsOurs()
    {
        QFETCH(TPlanted, planted);
        QFETCH(QString, reason);
        QTemporaryDir temp;
        QTemporaryDir elsewhere; // where a planted link leads
        QVERIFY(temp.isValid() && elsewhere.isValid());
        if (!plant(planted, temp.path(), elsewhere.path()))
            QSKIP("this user cannot plant that here");
        // TempWorkFolder reads TMPDIR; the variable is unset right after the call rather than
        // restored to any earlier value.
        qputenv("TMPDIR", QFile::encodeName(temp.path()));
        const QString shared = temp.path() + QStringLiteral("/varnu/Quirell/");

        if (!reason.isEmpty())
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QRegularExpression::escape(reason)));
        const QString work = TempWorkFolder();
        qunsetenv("TMPDIR");

        if (reason.isEmpty()) {
            // The shared folder is returned with its trailing slash.
            QCOMPARE(work, shared);
            QVERIFY(QFileInfo(work).isDir());
            // Only a folder made from nothing is checked for 0700 on both levels; the OwnReadable
            // row keeps its 0755 folders and is still used.
            if (planted == TPlanted::Nothing) {
                QCOMPARE(modeOf(temp.path() + QStringLiteral("/varnu")), 0700u);
                QCOMPARE(modeOf(work), 0700u);
            }
            return;
        }
        // The private fallback lies directly in TMPDIR and is named work- followed by this
        // process's stamp.
        QVERIFY2(work.startsWith(temp.path() + QStringLiteral("/work-") + ScratchStamp()), qPrintable(work));
        QVERIFY(work.endsWith(QLatin1Char('/')));
        // The trailing separator is stripped before isSymLink so the check looks at the entry
        // itself.
        QVERIFY(QFileInfo(work).isDir() && !QFileInfo(RemoveTrailingBackslash(work)).isSymLink());
        QCOMPARE(modeOf(work), 0700u);
        // Nothing was created in the folder a planted link leads to.
        QVERIFY(QDir(elsewhere.path()).isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestTempFolder)
#include "tst_tempfolder.moc"
