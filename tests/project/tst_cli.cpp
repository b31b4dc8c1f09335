/*
 * Runs the real quirell-cli program as a child process and judges its exit code, its output
 * streams and the files it writes. The tests expect exit code 0 for success, 1 for a refusal or
 * failure and 2 for bad usage. Refusal messages are compared with the program's own English
 * catalogue text. Each test gets a new sandbox, and cleanup frees the image info pool.
 */
#include "app/inifile.h"
#include "app/messages.h"
#include "settings/user.h"
#include "project/magazine.h"
#include "project/package.h"
#include "project/projectfile.h"
#include "support/projectfixtures.h"
#include "support/zipfixtures.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>

using namespace fixtures;

// The page and package commands of quirell-cli, run as the real program.
class TestCli : public QObject {
    Q_OBJECT
    std::unique_ptr<TSandbox> sandbox;

    // An exitCode of -1 marks a child that crashed, so it can never pass a check for 0, 1 or 2.
    struct TRun {
        int exitCode = -1;
        QString out;
        QString err;
    };

    // Waits up to 60 seconds for the child, then reads both streams as UTF-8.
    TRun cli(const QStringList &args)
    {
        QProcess process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // The child is given the same program folder that the test reads the catalogue and default
        // cover from.
        env.insert("QUIRELL_PROGRAM_DIR", QUIRELL_PROGRAM_DIR);
        process.setProcessEnvironment(env);
        process.start(QStringLiteral(QUIRELL_PROGRAM_DIR "/quirell-cli"), args);
        process.waitForFinished(60000);
        return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
                QString::fromUtf8(process.readAllStandardOutput()), QString::fromUtf8(process.readAllStandardError())};
    }

    // The question as the program's own catalogue words it.
    static QString question(int n, const QString &argument)
    {
        // Reads entry n from the Strings section, turns each "||" into CRLF and fills in argument.
        // If the entry is missing, it returns "--yes" instead.
        const QString text =
            TIniFile(QUIRELL_PROGRAM_DIR "/Language/English.lng").readString("Strings", QString::number(n));
        return text.isEmpty() ? QStringLiteral("--yes") : FormatText(QString(text).replace("||", "\r\n"), {argument});
    }

    // Sorts a copy, so lists can be compared regardless of order.
    static QStringList sorted(QStringList list)
    {
        list.sort();
        return list;
    }

private slots:
    void init() { sandbox = std::make_unique<TSandbox>(); }
    void cleanup()
    {
        // The pool is freed before the sandbox is removed, so pages loaded in one test do not
        // carry into the next.
        FreeImageInfoPool();
        sandbox.reset();
    }

    void imagesExportImportRoundTrip()
    {
        const QString pictures = sandbox->path("pictures/");
        // The folder holds a .JPG, a .gif, a .bmp and a directory named sub.png. photo.jp and
        // notes.txt are passed as single files. Only a.JPG, b.gif and photo.jp become pages, and
        // notes.txt is named on stderr.
        writePng(pictures + "a.JPG");
        writeGif(pictures + "b.gif", 2);
        writePng(pictures + "c.bmp");
        writePng(pictures + "sub.png/inner.png");
        writePng(sandbox->path("single/photo.jp"));
        writeFile(sandbox->path("single/notes.txt"), "text");
        const QString project = sandbox->path("project/p.xml");
        QDir().mkpath(sandbox->path("project"));

        TRun run = cli({"images", pictures, sandbox->path("single/photo.jp"), sandbox->path("single/notes.txt"),
                        "--project", project});
        QVERIFY2(run.exitCode == 0, qPrintable(run.err));
        QVERIFY(run.err.contains("notes.txt"));
        TMagazine written;
        LoadProjectFromFile(written, project);
        QStringList pages;
        for (const TImageInfo *page : written.pages())
            pages << QFileInfo(page->resourceImage()).fileName();
        QCOMPARE(pages.size(), 3);
        QCOMPARE(pages.last(), QString("photo.jp"));
        // The file given on its own comes last. The folder's pages are compared sorted, because
        // their order is not checked.
        QCOMPARE(sorted(pages.mid(0, 2)), (QStringList{"a.JPG", "b.gif"}));
        // Frees the pages loaded from the project before the next command loads it again.
        FreeImageInfoPool();

        const QString package = sandbox->path("out/m.amp");
        QDir().mkpath(sandbox->path("out"));
        run = cli({"export", project, "--out", package});
        QVERIFY2(run.exitCode == 0, qPrintable(run.err));
        QCOMPARE(run.out.trimmed(), package);
        const QStringList entries = zipNames(package);
        // The project file comes first in the package, followed by the media and the cover.
        QCOMPARE(entries.first(), QString("p.xml"));
        // The new magazine's cover goes with it.
        QCOMPARE(sorted(entries.mid(1)), (QStringList{"a.JPG", "b.gif", "default_cover.png", "photo.jp"}));

        const QByteArray packed = readAll(package);
        // Exporting again without --yes must fail with the catalogue question about the project
        // path in the output folder, and it must leave the package byte for byte the same.
        run = cli({"export", project, "--out", package});
        QCOMPARE(run.exitCode, 1);
        QVERIFY2(run.err.contains(question(99, sandbox->path("out/p.xml"))), qPrintable(run.err));
        QCOMPARE(readAll(package), packed);

        // As on another machine: the original pictures are not there.
        QVERIFY(QDir(pictures).removeRecursively() && QDir(sandbox->path("single")).removeRecursively());
        run = cli({"import", package});
        QVERIFY2(run.exitCode == 0, qPrintable(run.err));
        // Import unpacks into Magazines/<package base name>/ in the data folder, prints the
        // project path, and points every page into that folder.
        const QString folder = sandbox->dataFolder() + "Magazines/m/";
        QCOMPARE(run.out.trimmed(), folder + "p.xml");
        QCOMPARE(sorted(QDir(folder).entryList(QDir::Files)), sorted(entries));
        TMagazine imported;
        LoadProjectFromFile(imported, run.out.trimmed());
        QCOMPARE(imported.pageCount(), 3);
        for (const TImageInfo *page : imported.pages())
            QVERIFY(page->resourceImage().startsWith(folder));

        // A second import into the same folder is refused without --yes and goes ahead with it.
        run = cli({"import", package});
        QCOMPARE(run.exitCode, 1);
        QVERIFY2(run.err.contains(question(116, folder)), qPrintable(run.err));
        run = cli({"import", package, "--yes"});
        QVERIFY2(run.exitCode == 0, qPrintable(run.err));
    }

    // A project made on the command line builds as it is, like a new magazine of the window.
    void newProjectHasTheNewMagazineValues()
    {
        writePng(sandbox->path("pictures/page1.png"));
        const QString project = sandbox->path("p.xml");
        const TRun run = cli({"images", sandbox->path("pictures"), "--project", project});
        QVERIFY2(run.exitCode == 0, qPrintable(run.err));
        TMagazine written;
        LoadProjectFromFile(written, project);
        const TProjectSettings &user = written.projectSettings();
        QCOMPARE(user.ApplicationName, QString("New magazine"));
        QCOMPARE(user.PackagePrefix, QString("com.varnu.magazine"));
        QVERIFY2(QRegularExpression("^[A-Za-z]+$").match(user.packageName).hasMatch(), qPrintable(user.packageName));
        QCOMPARE(user.VersionCode, 1);
        QCOMPARE(user.VersionName, QString("1.0"));
        QVERIFY(user.addCover);
        QCOMPARE(QFileInfo(user.coverPath).canonicalFilePath(),
                 QFileInfo(QUIRELL_PROGRAM_DIR "/default_cover.png").canonicalFilePath());
        QVERIFY(QFileInfo(user.coverPath).isFile());

        FreeImageInfoPool();
        const QString second = sandbox->path("q.xml");
        // Every new project must get its own random letters-only package name.
        QCOMPARE(cli({"images", sandbox->path("pictures"), "--project", second}).exitCode, 0);
        TMagazine other;
        LoadProjectFromFile(other, second);
        QVERIFY2(other.projectSettings().packageName != user.packageName, "each new project gets its own package name");
    }

    void hostilePackageFailsWithAClearError()
    {
        const QString package = sandbox->path("evil.amp");
        // An entry named ../../escape.xml would land outside the magazine folder. The import must
        // refuse the whole package and write neither the magazine folder nor the escaped file.
        writeZip(package, {{"p.xml", "<project><config/><images/></project>"}, {"../../escape.xml", "x"}});
        const TRun run = cli({"import", package, "--yes"});
        QCOMPARE(run.exitCode, 1);
        QVERIFY2(run.err.contains("leads out of its folder"), qPrintable(run.err));
        QVERIFY(!QFileInfo::exists(sandbox->dataFolder() + "Magazines/evil"));
        QVERIFY(!QFileInfo::exists(sandbox->dataFolder() + "escape.xml"));
    }

    void helpSpellsOptionsAsTheCommandDoes_data()
    {
        QTest::addColumn<QString>("command");
        for (const char *command : {"build", "export", "images", "import", "keystore", "pdf"})
            QTest::newRow(command) << QString(command);
    }
    // The overview and a command's own --help must not teach two spellings of one option.
    void helpSpellsOptionsAsTheCommandDoes()
    {
        QFETCH(QString, command);
        const TRun overview = cli({"--help"});
        QCOMPARE(overview.exitCode, 0);
        // Takes this command's synopsis line from the overview help. Each option spelled there
        // must start a line of the command's own help, either on its own (for example "  --out")
        // or after a one-letter alias (for example "  -o, --out").
        const QRegularExpression line("^  quirell-cli " + command + " (.*)$", QRegularExpression::MultilineOption);
        const QString synopsis = line.match(overview.out).captured(1);
        QVERIFY2(!synopsis.isEmpty(), qPrintable(overview.out));
        const TRun own = cli({command, "--help"});
        QCOMPARE(own.exitCode, 0);
        // The lookbehind skips dashes inside words, so "file-name" yields no option, while "
        // --out" yields "--out".
        const QRegularExpression option("(?<![\\w-])--?[a-z][a-z-]*");
        for (auto it = option.globalMatch(synopsis); it.hasNext();) {
            const QString spelled = it.next().captured();
            const QRegularExpression listed("^  (-\\w, )?" + QRegularExpression::escape(spelled) + "( |$)",
                                            QRegularExpression::MultilineOption);
            QVERIFY2(listed.match(own.out).hasMatch(), qPrintable(spelled + " is not in:\n" + own.out));
        }
    }

    void usageErrors_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::newRow("images without project") << QStringList{"images", "x.png"};
        QTest::newRow("export without out") << QStringList{"export", "p.xml"};
        QTest::newRow("import without package") << QStringList{"import"};
    }
    void usageErrors()
    {
        QFETCH(QStringList, args);
        // A command missing its required argument must end with code 2.
        QCOMPARE(cli(args).exitCode, 2);
    }
};

QTEST_MAIN(TestCli)
#include "tst_cli.moc"
