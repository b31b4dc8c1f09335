// quirell-cli pdf: a project made from a PDF, through the real program.
#include "support/importfixtures.h"

#include <QDomDocument>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

class TestCliPdf : public QObject {
    Q_OBJECT

    QTemporaryDir fWork;

    // Runs the command with its own home, so its data folder (and cache) is the test's.
    int run(const QStringList &args, QString *errorOutput = nullptr, const QString &path = QString())
    {
        QProcess cli;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // A non-null path replaces PATH outright rather than adding to it, so the Ghostscript test
        // can hand over an empty folder and leave the program with no gs to find there.
        if (!path.isNull())
            environment.insert("PATH", path);
        environment.insert("HOME", fWork.filePath("home"));
        environment.insert("XDG_CONFIG_HOME", fWork.filePath("home/.config"));
        // Removed so that a value set in the test runner's own environment cannot reach the child.
        environment.remove("QUIRELL_PROGRAM_DIR");
        cli.setProcessEnvironment(environment);
        // The program's folder is fixed when the test is built; "pdf" is always the first
        // argument, ahead of the caller's.
        cli.start(QStringLiteral(QUIRELL_PROGRAM_DIR "/quirell-cli"), QStringList{"pdf"} + args);
        // Blocks for up to 60 s.
        cli.waitForFinished(60000);
        if (errorOutput)
            *errorOutput = QString::fromUtf8(cli.readAllStandardError());
        // A crash or kill maps to -1, which no row expects, because rows expect only 0, 1 or 2.
        return cli.exitStatus() == QProcess::NormalExit ? cli.exitCode() : -1;
    }

    // Returns every image element in document order. An unreadable or missing project gives an
    // empty list, so a run that wrote nothing reads as zero pages.
    static QList<QDomElement> images(const QString &projectFile)
    {
        QFile file(projectFile);
        QDomDocument document;
        if (!file.open(QIODevice::ReadOnly) || !document.setContent(&file))
            return {};
        QList<QDomElement> list;
        const QDomNodeList nodes = document.elementsByTagName("image");
        for (int i = 0; i < nodes.size(); ++i)
            list << nodes.at(i).toElement();
        return list;
    }

private slots:
    // The home tree is made once, before any run uses it as HOME.
    void initTestCase() { QDir().mkpath(fWork.filePath("home/Documents")); }

    void makesProject_data()
    {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QString>("password"); // of the PDF
        QTest::addColumn<int>("imageType");
        // Rows without --keep-pdf expect imageType 0 on every page; only "keep the PDF" expects 1.
        QTest::newRow("pages as pictures") << QStringList{} << QString() << 0;
        QTest::newRow("keep the PDF") << QStringList{"--keep-pdf"} << QString() << 1;
        QTest::newRow("with password") << QStringList{"--password", "s3cret"} << "s3cret" << 0;
        // The PDF for this row has no password, and the named variable is set to an empty value
        // before the run, so an empty password read from the environment must still open an open
        // PDF.
        QTest::newRow("password from the environment")
            << QStringList{"--password", "env:PATH_TO_NOTHING"} << QString() << 0;
        QTest::newRow("rendered by Poppler") << QStringList{"--engine", "poppler"} << QString() << 0;
        QTest::newRow("with password, rendered by Poppler")
            << QStringList{"--engine", "poppler", "--password", "s3cret"} << "s3cret" << 0;
    }
    void makesProject()
    {
        QFETCH(QStringList, options);
        QFETCH(QString, password);
        QFETCH(int, imageType);
        // Tags starting with 'w' (both "with password" rows) make "docpw", and all other rows make
        // "doc", so the locked and the open PDF never share a file.
        const QString name = QString("doc%1").arg(QTest::currentDataTag()[0] == 'w' ? "pw" : "");
        const QString pdf = MakePdf(fWork.path(), name, 3, password);
        // Each row writes its own project; "keep the PDF" becomes keep_the_PDF.xml.
        const QString project = fWork.filePath(QString(QTest::currentDataTag()).replace(' ', '_') + ".xml");
        // Set here and not in the child's environment by hand: run() copies the system
        // environment, which now holds it.
        if (options.contains("env:PATH_TO_NOTHING"))
            qputenv("PATH_TO_NOTHING", "");
        QString errors;
        // 20 dpi keeps rendering quick, and the same 20 shows up in the page paths checked below.
        QCOMPARE(run(QStringList{pdf, "--project", project, "--dpi", "20"} + options, &errors), 0);
        const QList<QDomElement> pages = images(project);
        QCOMPARE(pages.size(), 3);
        for (int i = 0; i < pages.size(); ++i) {
            QCOMPARE(pages[i].attribute("imageType").toInt(), imageType);
            // imageIndex counts from 0, while picture file names count pages from 1.
            QCOMPARE(pages[i].attribute("imageIndex").toInt(), i);
            QCOMPARE(pages[i].attribute("imageSource"), pdf);
            // For "pages as pictures" and i = 0, the path must end in "/Pdf2Image/doc20/doc1.jpg":
            // folder = name + dpi, file = name + page number.
            QVERIFY(pages[i]
                        .attribute("imageShow")
                        .endsWith(QString("/Pdf2Image/%1%2/%1%3.jpg").arg(name).arg(20).arg(i + 1)));
        }
    }

    void refusesWithoutWritingProject_data()
    {
        // Placeholders stand for paths only known once the test runs; they are swapped in before
        // the call.
        QTest::addColumn<QStringList>("args"); // PDF is {pdf}
        QTest::addColumn<int>("exitCode");
        QTest::newRow("wrong password") << QStringList{"{locked}", "--password", "nope"} << 1;
        QTest::newRow("password missing") << QStringList{"{locked}"} << 1;
        QTest::newRow("not a PDF") << QStringList{"{text}"} << 1;
        // Exit code 2 for arguments the program rejects itself, 1 for a PDF it cannot use.
        QTest::newRow("dpi out of range") << QStringList{"{locked}", "--dpi", "5000"} << 2;
        QTest::newRow("unknown engine") << QStringList{"{locked}", "--engine", "magic"} << 2;
    }
    void refusesWithoutWritingProject()
    {
        QFETCH(QStringList, args);
        QFETCH(int, exitCode);
        // Every row uses one locked PDF whose password is "right", made again on each row under
        // the same name.
        const QString locked = MakePdf(fWork.path(), "locked", 1, "right");
        // A file named .pdf that holds plain text, for the "not a PDF" row.
        QFile text(fWork.filePath("text.pdf"));
        QVERIFY(text.open(QIODevice::WriteOnly));
        text.write("hello\n");
        text.close();
        // Replacing the whole element works because each placeholder fills a whole argument.
        args.replaceInStrings("{locked}", locked).replaceInStrings("{text}", text.fileName());
        const QString project = fWork.filePath("refused.xml");
        QString errors;
        QCOMPARE(run(args + QStringList{"--project", project}, &errors), exitCode);
        // Each refusal must explain itself on standard error, not only through its exit code.
        QVERIFY(!errors.trimmed().isEmpty());
        // A refused run must leave no project file, not even an empty or partial one.
        QVERIFY(!QFile::exists(project));
    }

    // A project that could not be written is said before any page is made, and no folder is made.
    void missingProjectFolderRefusedBeforeConverting()
    {
        const QString pdf = MakePdf(fWork.path(), "open", 2);
        const QString project = fWork.filePath("no-such-folder/out.xml");
        QString errors;
        // The Poppler engine is chosen, so a missing Ghostscript cannot be the cause of the
        // failure.
        QCOMPARE(run({pdf, "--engine", "poppler", "--project", project}, &errors), 1);
        QVERIFY2(errors.contains(fWork.filePath("no-such-folder")), qPrintable(errors));
        // No "Translating" text means the refusal came before any conversion output.
        QVERIFY2(!errors.contains("Translating"), qPrintable(errors));
        // The missing folder must not be made as a side effect.
        QVERIFY(!QFileInfo::exists(fWork.filePath("no-such-folder")));
    }

    void popplerNeedsNoGhostscriptOnPath_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<int>("exitCode");
        QTest::newRow("poppler converts") << "poppler" << 0;
        QTest::newRow("gs is missed") << "gs" << 1;
    }
    void popplerNeedsNoGhostscriptOnPath()
    {
        QFETCH(QString, engine);
        QFETCH(int, exitCode);
        const QString pdf = MakePdf(fWork.path(), "nogs", 2);
        const QString project = fWork.filePath("nogs-" + engine + ".xml");
        // Passed as PATH, this empty folder holds no gs for either row.
        QTemporaryDir emptyBin;
        QString errors;
        // --clear-cache stops either row from being answered by pages an earlier run left in the
        // shared data folder, so each one really renders.
        QCOMPARE(run({pdf, "--project", project, "--engine", engine, "--clear-cache"}, &errors, emptyBin.path()),
                 exitCode);
        // Success writes a project with both pages; on failure images() finds no project and gives
        // 0.
        QCOMPARE(images(project).size(), exitCode == 0 ? 2 : 0);
        if (exitCode != 0)
            QVERIFY(errors.contains("Ghostscript"));
    }
};

QTEST_GUILESS_MAIN(TestCliPdf)
#include "tst_clipdf.moc"
