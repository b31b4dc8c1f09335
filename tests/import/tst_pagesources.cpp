// The three page sources: which files become pages, and when the PDF source gives up.
#include "support/importfixtures.h"

#include "settings/user.h"
#include "import/pagesources.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {
void touch(const QString &path)
{
    // Parent folders are made first; the file is left empty, since only its name matters here.
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
}

// Takes a copy, so the caller's list keeps its order.
QStringList sorted(QStringList list)
{
    list.sort();
    return list;
}
} // namespace

class TestPageSources : public QObject {
    Q_OBJECT
private slots:
    void folderFilesThatCount_data()
    {
        QTest::addColumn<QStringList>("files");    // made in the folder; a trailing "/" makes a folder
        QTest::addColumn<QStringList>("expected"); // in any order: the listing's order is the platform's

        // Extensions match without regard to case (a.JPG). bmp is not taken, and a folder named
        // d.png is not a file.
        QTest::newRow("web pictures only, no subfolders")
            << QStringList{"a.JPG", "b.gif", "c.bmp", "d.png/"} << QStringList{"a.JPG", "b.gif"};
        QTest::newRow("hidden files count")
            << QStringList{".cover.png", "page.jpeg"} << QStringList{".cover.png", "page.jpeg"};
        // Neither tif nor a name without an extension counts.
        QTest::newRow("no pictures") << QStringList{"notes.txt", "scan.tif", "noextension"} << QStringList{};
        QTest::newRow("subfolders are not searched")
            << QStringList{"sub/inner.png", "top.png"} << QStringList{"top.png"};
    }
    void folderFilesThatCount()
    {
        QFETCH(QStringList, files);
        QFETCH(QStringList, expected);
        QTemporaryDir folder;
        for (const QString &name : files) {
            if (name.endsWith('/'))
                QDir().mkpath(folder.filePath(name));
            else
                touch(folder.filePath(name));
        }
        QStringList expectedPaths;
        for (const QString &name : expected)
            expectedPaths << folder.path() + '/' + name;
        // The bare function and the folder source must agree; both lists are sorted first, since
        // the platform decides listing order.
        QCOMPARE(sorted(ImagesInFolder(folder.path())), sorted(expectedPaths));

        TScriptedDialogs dialogs;
        // The scripted dialog answers with this folder as if the user had chosen it.
        dialogs.folder = folder.path();
        QCOMPARE(sorted(TImageFromFolder(dialogs).LoadImages()), sorted(expectedPaths));
    }

    // Disk order puts page09 before page04 on many file systems; pages come in reading order.
    void folderPagesComeInNaturalOrder()
    {
        QTemporaryDir folder;
        QStringList expected;
        for (int n : {3, 12, 1, 10, 2, 9, 11, 4}) // created out of order
            touch(folder.filePath(QStringLiteral("page%1.jpg").arg(n)));
        // Expected order is 1, 2, 3, 4, then 9 to 12. Sorting as text would put page10 before
        // page2.
        for (int n = 1; n <= 4; ++n)
            expected << folder.path() + QStringLiteral("/page%1.jpg").arg(n);
        for (int n : {9, 10, 11, 12})
            expected << folder.path() + QStringLiteral("/page%1.jpg").arg(n);
        // Compared unsorted here, since the order itself is what is tested.
        QCOMPARE(ImagesInFolder(folder.path()), expected);
        TScriptedDialogs dialogs;
        dialogs.folder = folder.path();
        QCOMPARE(TImageFromFolder(dialogs).LoadImages(), expected);
    }

    void cancelledFolderGivesNothing()
    {
        TScriptedDialogs dialogs;
        // With no folder scripted the dialog counts as cancelled, and no pages come back.
        QVERIFY(TImageFromFolder(dialogs).LoadImages().isEmpty());
    }

    void chosenFilesKeepOrderAndLastPath()
    {
        TScriptedDialogs dialogs;
        dialogs.files = {"/p/z.png", "/p/photo.jp", "/p/noextension", "/p/a.BMP", "/p/last.txt"};
        // A configuration path that does not exist, so no real user settings are read.
        TUser settings(QStringLiteral("/nonexistent/UserConfig"));
        const QStringList images = TImageFromFile(dialogs, settings).LoadImages();
        // ".jp" occurs in the long list, so it counts; the dialog's order stays.
        QCOMPARE(images, (QStringList{"/p/z.png", "/p/photo.jp", "/p/a.BMP"}));
        // The remembered path is the last file chosen, even though it was not taken as a page.
        QCOMPARE(settings.loadImagePath, QStringLiteral("/p/last.txt"));
        // The filter the dialog offered included png files.
        QVERIFY(dialogs.lastFilter.contains("*.png"));
    }

    void pdfWithoutGhostscriptStillConverts()
    {
        // Poppler needs no outside program: the options open, offering it alone.
        TScriptedDialogs dialogs;
        // The scripted PDF dialog answers with this file, storage choice 0 and these page
        // pictures.
        dialogs.pdf = {"/p/report.pdf", 0, {"/c/report1.jpg"}};
        TUser settings(QStringLiteral("/nonexistent/UserConfig"));
        // Empty search places, so no Ghostscript can be found.
        TImageFromPDF source(dialogs, settings, TGsSearchPlaces{});
        QCOMPARE(source.LoadImages(), dialogs.pdf.images);
        // The options dialog was opened exactly once and told that Ghostscript was not found.
        QCOMPARE(dialogs.ghostscriptFound, QList<bool>{false});
        QCOMPARE(source.pdfFile(), QStringLiteral("/p/report.pdf"));
    }

    void pdfWithHandSetPathConverts()
    {
        // The hand-set folder counts for the check whatever gsPathType says.
        TScriptedDialogs dialogs;
        dialogs.pdf = {"/p/report.pdf", 1, {"/c/report1.jpg", "/c/report2.jpg"}};
        TUser settings(QStringLiteral("/nonexistent/UserConfig"));
        // Type 0 would normally search the places, which are empty here, yet the hand-set folder
        // still makes the check succeed.
        settings.gsPath = QStringLiteral("/somewhere/gs");
        settings.gsPathType = 0;
        TImageFromPDF source(dialogs, settings, TGsSearchPlaces{});
        QCOMPARE(source.LoadImages(), dialogs.pdf.images);
        QCOMPARE(source.pdfFile(), QStringLiteral("/p/report.pdf"));
        // The storage choice comes back from the dialog (1), not from a default.
        QCOMPARE(source.storage(), 1);
        QCOMPARE(dialogs.ghostscriptFound, QList<bool>{true});
    }
};

QTEST_GUILESS_MAIN(TestPageSources)
#include "tst_pagesources.moc"
