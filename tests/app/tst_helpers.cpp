#include "app/fileops.h"
#include "app/folders.h"
#include "app/numbers.h"
#include "app/paths.h"
#include "app/text.h"

#include <QDir>
#include <QDirIterator>
#include <QRegularExpression>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

namespace {
void touch(const QString &path)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(path.toUtf8());
}

QStringList tree(const QString &root)
{
    QStringList found;
    QDirIterator it(root, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        found << QDir(root).relativeFilePath(it.next());
    found.sort();
    return found;
}
} // namespace

class TestHelpers : public QObject {
    Q_OBJECT
private slots:
    void trailingSeparator_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("added");
        QTest::addColumn<QString>("removed");
        QTest::newRow("empty") << ""
                               << ""
                               << "";
        QTest::newRow("plain") << "/a/b"
                               << "/a/b/"
                               << "/a/b";
        QTest::newRow("already ends") << "/a/b/"
                                      << "/a/b/"
                                      << "/a/b";
        QTest::newRow("windows form") << "C:\\a\\"
                                      << "C:\\a\\"
                                      << "C:\\a";
    }
    void trailingSeparator()
    {
        QFETCH(QString, path);
        QFETCH(QString, added);
        QFETCH(QString, removed);
        QCOMPARE(AddTrailingBackslash(path), added);
        QCOMPARE(RemoveTrailingBackslash(path), removed);
    }

    void fileNames_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("baseName");
        QTest::addColumn<bool>("image");
        QTest::addColumn<bool>("webImage");
        QTest::newRow("windows path, two dots") << "C:\\a\\b.c.pdf"
                                                << "b.c" << false << false;
        QTest::newRow("double extension") << "/x/a.tar.gz"
                                          << "a.tar" << false << false;
        QTest::newRow("no extension") << "/x/README"
                                      << "README" << false << false;
        QTest::newRow("dot in folder only") << "/x.y/README"
                                            << "README" << false << false;
        QTest::newRow("upper-case png") << "/p/PAGE.PNG"
                                        << "PAGE" << true << true;
        QTest::newRow("part of a listed extension") << "scan.jp"
                                                    << "scan" << true << true;
        QTest::newRow("tiff is not for the web") << "scan.tiff"
                                                 << "scan" << true << false;
        QTest::newRow("mixed separators") << "C:\\m/pages\\p1.jpeg"
                                          << "p1" << true << true;
    }
    void fileNames()
    {
        QFETCH(QString, path);
        QFETCH(QString, baseName);
        QFETCH(bool, image);
        QFETCH(bool, webImage);
        QCOMPARE(FileBaseName(path), baseName);
        QCOMPARE(IsImageFile(path), image);
        QCOMPARE(IsWebImage(path), webImage);
    }

    void invalidCharacters()
    {
        QCOMPARE(RemoveInvalidFileNameChars("a\"b*c/d:e<f>g?h\\i|j k"), QString("abcdefghij k"));
        QCOMPARE(InvalidFolderChars.size(), 7);
        QVERIFY(!InvalidFolderChars.contains('/') && !InvalidFolderChars.contains('\\'));
    }

    void placeholderImagesAreBesideTheProgram()
    {
        qputenv("QUIRELL_PROGRAM_DIR", QUIRELL_PROGRAM_DIR);
        QCOMPARE(VideoPlaceholderImage(), ProgramFolder() + "Resources/videoPlayer.bmp");
        QCOMPARE(PlayButtonImage(), ProgramFolder() + "Resources/playButton.png");
    }

    void splitText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("delimiter");
        QTest::addColumn<QString>("quotes");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("three pieces") << "a=b=c"
                                      << "="
                                      << "" << QStringList{"a", "b", "c"};
        QTest::newRow("escaped delimiter") << "a\\=b=c"
                                           << "="
                                           << "" << QStringList{"a=b", "c"};
        QTest::newRow("escaped escape") << "a\\\\=b"
                                        << "="
                                        << "" << QStringList{"a\\", "b"};
        QTest::newRow("quoted delimiter") << "\"a=b\"=c"
                                          << "="
                                          << "\"" << QStringList{"a=b", "c"};
        QTest::newRow("quotes ignored without quote chars") << "\"a=b\""
                                                            << "="
                                                            << "" << QStringList{"\"a", "b\""};
        QTest::newRow("trailing escape dropped") << "ab\\"
                                                 << "="
                                                 << "" << QStringList{"ab"};
        QTest::newRow("empty text") << ""
                                    << "="
                                    << "" << QStringList{""};
        QTest::newRow("ends with delimiter") << "a="
                                             << "="
                                             << "" << QStringList{"a", ""};
        QTest::newRow("long delimiter") << "x||y|z"
                                        << "||"
                                        << "" << QStringList{"x", "y|z"};
        QTest::newRow("dot delimiter") << "frmMain.btnAdd.Caption"
                                       << "."
                                       << "\"" << QStringList{"frmMain", "btnAdd", "Caption"};
    }
    void splitText()
    {
        QFETCH(QString, text);
        QFETCH(QString, delimiter);
        QFETCH(QString, quotes);
        QFETCH(QStringList, expected);
        QStringList list{"stale"};
        SplitText(text, delimiter, list, QLatin1Char('\\'), quotes);
        QCOMPARE(list, expected);
    }

    void numberToLetters_data()
    {
        QTest::addColumn<qint64>("n");
        QTest::addColumn<QString>("letters");
        QTest::newRow("0") << qint64(0) << "";
        QTest::newRow("negative") << qint64(-5) << "";
        QTest::newRow("1") << qint64(1) << "A";
        QTest::newRow("26") << qint64(26) << "Z";
        QTest::newRow("27") << qint64(27) << "AA";
        QTest::newRow("52") << qint64(52) << "AZ";
        QTest::newRow("53") << qint64(53) << "BA";
        QTest::newRow("703") << qint64(703) << "AAA";
    }
    void numberToLetters()
    {
        QFETCH(qint64, n);
        QFETCH(QString, letters);
        QCOMPARE(NumberToLetters(n), letters);
    }

    void uniqueName()
    {
        const QDateTime moment(QDate(1, 1, 2), QTime(0, 0, 0, 1));
        QCOMPARE(UniqueNameAt(moment, 27), QString("BAAA"));
        QCOMPARE(UniqueNameAt(moment, 0x80000000u), QString("BA"));
        QCOMPARE(UniqueNameAt(moment, 0x7FFFFFFFu), QString("BA") + NumberToLetters(0x7FFFFFFF));
        const QString name = UniqueName();
        QVERIFY(name.size() >= 6);
        QVERIFY(QRegularExpression("^[A-Z]+$").match(name).hasMatch());
    }

    void guid()
    {
        const QString a = NewGuidText();
        QCOMPARE(a.size(), 38);
        QVERIFY(a.startsWith('{') && a.endsWith('}'));
        QVERIFY(a != NewGuidText());
    }

    void formatNumber_data()
    {
        QTest::addColumn<int>("minLength");
        QTest::addColumn<int>("decimals");
        QTest::addColumn<double>("x");
        QTest::addColumn<QString>("text");
        QTest::newRow("truncates") << 0 << 2 << 1.999 << "1.99";
        QTest::newRow("pads decimals") << 0 << 2 << 5.0 << "5.00";
        QTest::newRow("min length, no decimals") << 4 << 0 << 7.5 << "0007";
        QTest::newRow("exponent form") << 3 << 2 << 1e20 << "0.00";
        QTest::newRow("small exponent form") << 0 << 2 << 0.0000001 << "0.00";
        QTest::newRow("ten padding zeros at most") << 0 << 12 << 0.5 << "0.50000000000";
        QTest::newRow("negative") << 0 << 1 << -2.75 << "-2.7";
        QTest::newRow("fraction of a third") << 0 << 4 << 1.0 / 3 << "0.3333";
    }
    void formatNumber()
    {
        QFETCH(int, minLength);
        QFETCH(int, decimals);
        QFETCH(double, x);
        QFETCH(QString, text);
        QCOMPARE(FormatNumber(minLength, decimals, x), text);
    }

    void numberText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("isNumber");
        QTest::addColumn<double>("value");
        QTest::newRow("negative fraction") << "-0.5" << true << -0.5;
        QTest::newRow("fraction") << "3.25" << true << 3.25;
        QTest::newRow("integer with blanks") << "  42 " << true << 42.0;
        QTest::newRow("empty") << "" << true << 0.0;
        QTest::newRow("minus inside") << "1-2" << false << 0.0;
        QTest::newRow("minus at both ends") << "-1-" << true << 0.0;
        QTest::newRow("two dots") << "1.2.3" << false << 0.0;
        QTest::newRow("comma") << "1,5" << false << 0.0;
        QTest::newRow("letters") << "12a" << false << 0.0;
        QTest::newRow("long fraction cut at 9") << "0.1234567891" << true << 0.123456789;
        QTest::newRow("minus fraction only") << "-.5" << true << -0.5;
    }
    void numberText()
    {
        QFETCH(QString, text);
        QFETCH(bool, isNumber);
        QFETCH(double, value);
        QCOMPARE(IsNumberText(text), isNumber);
        QCOMPARE(ParseNumber(text), value);
    }

    void memoText()
    {
        QCOMPARE(MemoToHtml("a\r\nb&#xA;c"), QString("a<br>bc"));
        QCOMPARE(HtmlToMemo("a<br>b<br>"), QString("a\r\nb\r\n"));
    }

    void folderScans()
    {
        QTemporaryDir dir;
        const QString root = AddTrailingBackslash(dir.path());
        QVERIFY(!FolderIsAbsent(root));
        QVERIFY(FolderIsAbsent(root + "missing/"));
        touch(root + "a.png");
        touch(root + "b.PNG");
        touch(root + "c.jpg");
        QDir().mkpath(root + "d.png");
        QCOMPARE(CountFiles(root, "png"), 2);
        QCOMPARE(CountFiles(root, ".png"), 2);
        QCOMPARE(CountFiles(root + "missing/", "png"), 0);
    }

    // Only a missing name or a regular file may be replaced by a finished file; a pipe stands in
    // for a device, which a test must never risk replacing.
    void replaceableFiles()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("file.apk"));
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        const QString pipe = dir.filePath(QStringLiteral("pipe"));
        QCOMPARE(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
        const QString linkToPipe = dir.filePath(QStringLiteral("link"));
        QVERIFY(QFile::link(pipe, linkToPipe));

        QVERIFY(IsReplaceableFile(dir.filePath(QStringLiteral("missing.apk"))));
        QVERIFY(IsReplaceableFile(file));
        QVERIFY(!IsReplaceableFile(dir.path()));
        QVERIFY(!IsReplaceableFile(pipe));
        QVERIFY(!IsReplaceableFile(linkToPipe));
    }

    void naturalOrder_data()
    {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("numbers by value") << QStringList{"page10.jpg", "page9.jpg", "page2.jpg", "page1.jpg"}
                                          << QStringList{"page1.jpg", "page2.jpg", "page9.jpg", "page10.jpg"};
        QTest::newRow("zero padded") << QStringList{"page09.jpg", "page10.jpg", "page01.jpg", "page04.jpg"}
                                     << QStringList{"page01.jpg", "page04.jpg", "page09.jpg", "page10.jpg"};
        QTest::newRow("letters ignore case")
            << QStringList{"b.png", "A.png", "a2.png", "a10.png"} << QStringList{"A.png", "a2.png", "a10.png", "b.png"};
        QTest::newRow("several numbers") << QStringList{"ch2-p10.png", "ch10-p1.png", "ch2-p9.png"}
                                         << QStringList{"ch2-p9.png", "ch2-p10.png", "ch10-p1.png"};
        QTest::newRow("same value, fewer zeros first")
            << QStringList{"p007.png", "p7.png", "p07.png"} << QStringList{"p7.png", "p07.png", "p007.png"};
        QTest::newRow("a shorter name first")
            << QStringList{"page1a.png", "page1.png"} << QStringList{"page1.png", "page1a.png"};
        QTest::newRow("by file name, not folder")
            << QStringList{"/z/page2.png", "/a/page10.png"} << QStringList{"/z/page2.png", "/a/page10.png"};
        QTest::newRow("numbers longer than any integer")
            << QStringList{"s123456789012345678901234567891.png", "s99999999999999999999.png"}
            << QStringList{"s99999999999999999999.png", "s123456789012345678901234567891.png"};
    }
    void naturalOrder()
    {
        QFETCH(QStringList, names);
        QFETCH(QStringList, expected);
        SortNaturally(names);
        QCOMPARE(names, expected);
    }

    void copyFolderSkipsSvnAtAnyDepth()
    {
        QTemporaryDir dir;
        const QString source = dir.filePath("source/");
        const QString target = dir.filePath("out/target/");
        touch(source + "a.txt");
        touch(source + ".svn/entries");
        touch(source + "sub/b.txt");
        touch(source + "sub/.svn");
        touch(source + "sub/deeper/.svn/x");
        touch(source + "sub/deeper/c.txt");
        touch(target + "sub/stale.txt");
        QVERIFY(CopyFolder(source, target));
        QCOMPARE(tree(target), (QStringList{"a.txt", "sub", "sub/b.txt", "sub/deeper", "sub/deeper/c.txt"}));
        QFile copied(target + "sub/deeper/c.txt");
        QVERIFY(copied.open(QIODevice::ReadOnly));
        QCOMPARE(copied.readAll(), (source + "sub/deeper/c.txt").toUtf8());
        QVERIFY(CopyFolder(dir.filePath("nothing"), dir.filePath("empty-copy")));
    }

    void copyFolderFailsWhenAFileFailsAtAnyDepth_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::newRow("top level") << QString();
        QTest::newRow("in a subfolder") << QStringLiteral("sub/");
        QTest::newRow("two levels down") << QStringLiteral("sub/deeper/");
    }

    // A template copy that lost a file deep down must not pass for a whole one.
    void copyFolderFailsWhenAFileFailsAtAnyDepth()
    {
        QFETCH(QString, folder);
        QTemporaryDir dir;
        const QString source = dir.filePath("source/");
        touch(source + "a.txt");
        touch(source + "sub/deeper/c.txt");
        // A link to nothing cannot be copied, whoever runs the test.
        QVERIFY(QFile::link(dir.filePath("nowhere"), source + folder + "broken.txt"));
        QVERIFY(!CopyFolder(source, dir.filePath("target/")));
    }

    void copyFolderFailsWhenTheTargetCannotBeMade()
    {
        QTemporaryDir dir;
        touch(dir.filePath("source/a.txt"));
        touch(dir.filePath("occupied"));
        QVERIFY(!CopyFolder(dir.filePath("source/"), dir.filePath("occupied/target/")));
    }

    void deleteFolderLeavesLinkedFilesAlone()
    {
        QTemporaryDir dir;
        const QString outside = dir.filePath("outside/");
        touch(outside + "keep.txt");
        const QString doomed = dir.filePath("doomed/");
        touch(doomed + "x/y/z.txt");
        QVERIFY(QFile::link(outside, doomed + "x/link"));
        QVERIFY(DeleteFolder(doomed));
        QVERIFY(!QFileInfo::exists(doomed));
        QVERIFY(QFileInfo::exists(outside + "keep.txt"));
        QVERIFY(!DeleteFolder(dir.filePath("never-was")));
    }
};

QTEST_GUILESS_MAIN(TestHelpers)
#include "tst_helpers.moc"
