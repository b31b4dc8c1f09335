// Locating Ghostscript in folder trees made by the test.
#include "import/ghostscript.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {
// Makes each path (relative to base) as a folder, or as an executable file when it ends in a name
// with a dot or is called "gs" inside "bin".
void makeTree(const QString &base, const QStringList &paths)
{
    // A path ending in '/' becomes a folder. Every other path becomes a small shell-script file
    // with owner execute added, after its parent folders are made.
    for (const QString &path : paths) {
        const QString full = base + QLatin1Char('/') + path;
        if (path.endsWith(QLatin1Char('/'))) {
            QDir().mkpath(full);
            continue;
        }
        QDir().mkpath(QFileInfo(full).path());
        QFile file(full);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("#!/bin/sh\n");
        file.close();
        file.setPermissions(file.permissions() | QFile::ExeOwner);
    }
}
} // namespace

// Each row builds its own tree in a fresh temporary folder, so rows never see each other's
// entries.
class TestGhostscript : public QObject {
    Q_OBJECT
private slots:
    void scanPicksHighestVersion_data()
    {
        QTest::addColumn<QStringList>("tree");
        QTest::addColumn<QString>("expected"); // relative to the base; empty: nothing

        // gsview is not a number and drops out; of 8.71 and 9.05 the higher wins.
        QTest::newRow("8.71, 9.05 and gsview") << QStringList{"gs/gs8.71/", "gs/gs9.05/", "gs/gsview/"} << "gs/gs9.05";
        // As text "gs10.00" would sort before "gs9.05"; the versions must be compared as numbers.
        QTest::newRow("numbers, not text: 10.00 beats 9.05")
            << QStringList{"gs/gs9.05/", "gs/gs10.00/"} << "gs/gs10.00";
        QTest::newRow("only names that are no number") << QStringList{"gs/gsview/", "gs/gs/"} << "";
        // Only names that begin with "gs" followed by a number count; "ghostscript9.05" and "v10"
        // do not.
        QTest::newRow("entries without gs are ignored") << QStringList{"gs/ghostscript9.05/", "gs/v10/"} << "";
        QTest::newRow("no gs folder") << QStringList{"other/gs9.05/"} << "";
        // Upper-case "GS" is accepted, and the path is returned with the folder's own spelling.
        QTest::newRow("the name keeps its case") << QStringList{"gs/GS9.50/"} << "gs/GS9.50";
    }
    void scanPicksHighestVersion()
    {
        QFETCH(QStringList, tree);
        QFETCH(QString, expected);
        QTemporaryDir base;
        makeTree(base.path(), tree);
        // The same answer is expected with or without a trailing '/' on the base, so no "//" may
        // appear in the result.
        QCOMPARE(ScanGhostscriptFolder(base.path()), expected.isEmpty() ? QString() : base.path() + '/' + expected);
        QCOMPARE(ScanGhostscriptFolder(base.path() + '/'),
                 expected.isEmpty() ? QString() : base.path() + '/' + expected);
    }

    void executableIn_data()
    {
        QTest::addColumn<QStringList>("tree");
        QTest::addColumn<QString>("expected");
        // Only the file name is returned. The Windows 32-bit console program wins over the 64-bit
        // one, which wins over plain "gs".
        QTest::newRow("32-bit first") << QStringList{"bin/gswin64c.exe", "bin/gswin32c.exe", "bin/gs"}
                                      << "gswin32c.exe";
        QTest::newRow("64-bit only") << QStringList{"bin/gswin64c.exe"} << "gswin64c.exe";
        QTest::newRow("this platform's program") << QStringList{"bin/gs"} << "gs";
        // A gs at the root or in lib does not count; only root/bin is searched.
        QTest::newRow("not in bin") << QStringList{"gs", "lib/gs"} << "";
        // A folder that happens to be named gs is not a program.
        QTest::newRow("a folder named gs") << QStringList{"bin/gs/"} << "";
    }
    void executableIn()
    {
        QFETCH(QStringList, tree);
        QFETCH(QString, expected);
        QTemporaryDir root;
        makeTree(root.path(), tree);
        QCOMPARE(GsExecutableIn(root.path()), expected);
        QCOMPARE(GsExecutableIn(root.path() + '/'), expected);
    }

    void emptyRootHasNoProgram()
    {
        // An empty root must not turn into "/bin/" and find the system's gs.
        QCOMPARE(GsExecutableIn(QString()), QString());
    }

    void findOrder_data()
    {
        QTest::addColumn<QStringList>("tree");
        QTest::addColumn<QStringList>("pathFolders"); // relative to the temporary folder
        QTest::addColumn<QStringList>("scanBases");
        QTest::addColumn<QString>("expected");

        // One gs on a PATH-style folder and two versioned installations under opt/gs.
        const QStringList installed{"usr/bin/gs", "opt/gs/gs9.05/bin/gs", "opt/gs/gs10.01/bin/gs"};
        // The root is the parent of the bin folder that holds gs: usr/bin/gs gives "usr".
        QTest::newRow("program on PATH wins") << installed << QStringList{"usr/bin"} << QStringList{"opt"} << "usr";
        QTest::newRow("PATH without gs: scan")
            << installed << QStringList{"home/bin"} << QStringList{"opt"} << "opt/gs/gs10.01";
        // tools/gs is not inside a bin folder, so the scan is used; the scanned folder is returned
        // even though it holds no program.
        QTest::newRow("gs outside a bin folder is skipped")
            << QStringList{"tools/gs", "opt/gs/gs9.05/"} << QStringList{"tools"} << QStringList{"opt"}
            << "opt/gs/gs9.05";
        // x/bin does not exist and is passed over; b/bin comes before a/bin in the list, so "b"
        // wins.
        QTest::newRow("first PATH folder with gs")
            << QStringList{"a/bin/gs", "b/bin/gs"} << QStringList{"x/bin", "b/bin", "a/bin"} << QStringList{} << "b";
        // The first base with a match wins, even though opt holds the higher version.
        QTest::newRow("scan bases in order") << QStringList{"local/gs/gs8.71/", "opt/gs/gs9.05/"} << QStringList{}
                                             << QStringList{"local", "opt"} << "local/gs/gs8.71";
        QTest::newRow("nothing installed")
            << QStringList{"usr/lib/"} << QStringList{"usr/bin"} << QStringList{"usr", "opt"} << "";
    }
    void findOrder()
    {
        QFETCH(QStringList, tree);
        QFETCH(QStringList, pathFolders);
        QFETCH(QStringList, scanBases);
        QFETCH(QString, expected);
        QTemporaryDir base;
        makeTree(base.path(), tree);
        // Both lists are filled with absolute paths inside the temporary folder.
        TGsSearchPlaces places;
        for (const QString &folder : pathFolders)
            places.pathFolders << base.path() + '/' + folder;
        for (const QString &folder : scanBases)
            places.scanBases << base.path() + '/' + folder;
        QCOMPARE(FindGhostscript(places), expected.isEmpty() ? QString() : base.path() + '/' + expected);
    }

    void rootFollowsPathType()
    {
        QTemporaryDir base;
        makeTree(base.path(), {"auto/bin/gs", "hand/bin/gs"});
        TGsSearchPlaces places;
        places.pathFolders << base.path() + "/auto/bin";
        // Type 0 searches the places and finds "auto"; the hand-set folder is ignored.
        QCOMPARE(GhostscriptRoot(0, base.path() + "/hand/", places), base.path() + "/auto");
        // Type 1 takes the hand-set folder, with its trailing '/' dropped.
        QCOMPARE(GhostscriptRoot(1, base.path() + "/hand/", places), base.path() + "/hand");
        // Type 1 with no folder set gives an empty root rather than a search.
        QCOMPARE(GhostscriptRoot(1, QString(), places), QString());
    }

    void findsTheInstalledGhostscript()
    {
        // The machine's own installation is found the way the product finds it.
        const QString root = FindGhostscript();
        QVERIFY2(!root.isEmpty(), "Ghostscript is installed on the test machine");
        // On this platform the program found under the root must be plain "gs".
        QCOMPARE(GsExecutableIn(root), QStringLiteral("gs"));
    }
};

QTEST_GUILESS_MAIN(TestGhostscript)
#include "tst_ghostscript.moc"
