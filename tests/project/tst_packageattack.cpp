// Packages and exports under attack: hostile projects, planted links, broken packages.
#include "app/apperror.h"
#include "app/messages.h"
#include "project/package.h"
#include "project/packagemessages.h"
#include "project/projectfile.h"
#include "support/projectfixtures.h"
#include "support/scriptedprompter.h"
#include "support/zipfixtures.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QTest>

using namespace fixtures;
using Answer = TPrompter::Answer;

namespace {
QByteArray projectNaming(const QString &page, const QString &audio = {}, const QString &cover = {},
                         const QString &icon = {}, const QString &picture = {})
{
    QByteArray xml =
        "<project><config><ApplicationName>Gift</ApplicationName><ApplicationIcon>" + icon.toUtf8()
        + "</ApplicationIcon></config><cover><addCover>True</addCover><showAuthor>False</showAuthor>"
          "<showBlog>False</showBlog><showContact>False</showContact><coverImage>"
        + cover.toUtf8()
        + "</coverImage><lockOrientation>False</lockOrientation><needAudio>false</needAudio></cover><images>"
          "<image imageShow=\""
        + page.toUtf8() + "\" imageType=\"0\" imageIndex=\"0\" imageAudio=\"" + audio.toUtf8() + "\">";
    if (!picture.isEmpty())
        xml += "<embeddeds><embedded embeddedType=\"2\" imageSource=\"" + picture.toUtf8()
               + "\" clickType=\"0\" left=\"1\" top=\"1\" width=\"5\" height=\"5\"/></embeddeds>";
    return xml + "</image></images></project>";
}

QStringList stagingLeftovers(const QString &root)
{
    QStringList leftovers;
    for (QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot | QDir::System,
                         QDirIterator::Subdirectories);
         it.hasNext();) {
        const QString path = it.next();
        if (path.contains(QLatin1String("quirell-")))
            leftovers << path;
    }
    return leftovers;
}
} // namespace

class TestPackageAttack : public QObject {
    Q_OBJECT
    std::unique_ptr<TSandbox> sandbox;

    static QStringList filesIn(const QString &folder)
    {
        QStringList names = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        names.sort();
        return names;
    }

    // A magazine of one page saved as proj/Mag.xml, with its picture beside it.
    void savedMagazine(TMagazine &magazine)
    {
        writePng(sandbox->path("proj/a.png"));
        magazine.AddPages({sandbox->path("proj/a.png")});
        changeSettings(magazine, [](TProjectSettings &s) { s.ApplicationName = "Mag"; });
        SaveProjectToFile(magazine, sandbox->path("proj/Mag.xml"));
        magazine.setModified(false);
    }

private slots:
    void init() { sandbox = std::make_unique<TSandbox>(); }
    void cleanup()
    {
        FreeImageInfoPool();
        sandbox.reset();
    }

    // The old import folder is touched only once the new project is known to load.
    void brokenPackageLeavesTheEarlierImportWhole_data()
    {
        QTest::addColumn<QByteArray>("project"); // empty: the package has none
        QTest::addColumn<QString>("error");
        QTest::newRow("no project file") << QByteArray() << "holds no project file";
        QTest::newRow("broken XML") << QByteArray("<project><config>") << "m.xml";
        QTest::newRow("not a project") << QByteArray("<html/>") << "not a magazine project";
        QTest::newRow("bad boolean") << projectNaming("a.png").replace(">True<", ">maybe<")
                                     << "'maybe' is not a valid boolean value";
    }
    void brokenPackageLeavesTheEarlierImportWhole()
    {
        QFETCH(QByteArray, project);
        QFETCH(QString, error);
        QList<TZipItem> items{{"a.png", readAll(writePng(sandbox->path("b.png")))}};
        if (!project.isEmpty())
            items.append({"m.xml", project});
        QDir().mkpath(sandbox->path("good"));
        QDir().mkpath(sandbox->path("bad"));
        const QString good = sandbox->path("good/m.amp");
        writeZip(good, {{"m.xml", projectNaming("a.png")}, {"a.png", readAll(writePng(sandbox->path("a.png")))}});
        TMagazine magazine;
        TScriptedPrompter first;
        QVERIFY(ImportPackage(magazine, good, first));
        const QString folder = ImportFolderFor(good);
        const QStringList before = filesIn(folder);
        const QByteArray imported = readAll(folder + "m.xml");

        const QString bad = sandbox->path("bad/m.amp");
        writeZip(bad, items);
        TScriptedPrompter yes({Answer::Yes});
        try {
            (void)ImportPackage(magazine, bad, yes);
            QFAIL("the import did not fail");
        } catch (const TAppError &e) {
            QVERIFY2(e.text().contains(error), qPrintable(e.text()));
        }
        QCOMPARE(filesIn(folder), before);
        QCOMPARE(readAll(folder + "m.xml"), imported);
        QCOMPARE(magazine.projectPath(), folder + "m.xml");
        QCOMPARE(stagingLeftovers(sandbox->path()), QStringList());
    }

    // A package from someone else names files of the builder's machine: they stay out.
    void importTakesMediaFromItsOwnFolderOnly()
    {
        const QString outside = writePng(sandbox->path("secret/page.png"), 9, 9, Qt::black);
        writePng(sandbox->path("secret/icon.png"));
        writePng(sandbox->path("secret/cover.png"));
        writeFile(sandbox->path("secret/id_rsa"), "-----BEGIN OPENSSH PRIVATE KEY-----");
        const QString package = sandbox->path("gift.amp");
        writeZip(package,
                 {{"gift.xml", projectNaming(outside, "/proc/self/environ", sandbox->path("secret/cover.png"),
                                             sandbox->path("secret/icon.png"), sandbox->path("secret/id_rsa"))},
                  {"page.png", readAll(writePng(sandbox->path("packed.png"), 5, 5, Qt::blue))}});
        TMagazine magazine;
        TScriptedPrompter prompter;
        QVERIFY(ImportPackage(magazine, package, prompter));
        const QString folder = ImportFolderFor(package);
        QCOMPARE(magazine.pageCount(), 1);
        QCOMPARE(magazine.page(0)->resourceImage(), folder + "page.png");
        QCOMPARE(magazine.page(0)->audioFile(), folder + "environ");
        QCOMPARE(magazine.projectSettings().coverPath, folder + "cover.png");
        QCOMPARE(magazine.projectSettings().applicationIcon, QString());
        QCOMPARE(magazine.page(0)->embeddedInfos().get<TImageEmbeddedInfo>(0)->resourceFile(), folder + "id_rsa");

        // Passed on, the package carries nothing of this machine either.
        TScriptedPrompter yes({Answer::Yes, Answer::Yes});
        const QString again = sandbox->path("again.amp");
        QVERIFY(ExportPackage(magazine, again, yes));
        QCOMPARE(zipNames(again), (QStringList{"gift.xml", "page.png"}));
    }

    void exportRefusesWhatIsNoPlainMediaFile_data()
    {
        QTest::addColumn<QString>("what");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("error");
        QTest::newRow("page audio: process environment") << "audio"
                                                         << "/proc/self/environ"
                                                         << "system file";
        QTest::newRow("page audio: standard input") << "audio"
                                                    << "/proc/self/fd/0"
                                                    << "system file";
        QTest::newRow("cover: link into /proc") << "cover"
                                                << "link"
                                                << "system file";
        QTest::newRow("cover: a key, not a picture") << "cover"
                                                     << "key"
                                                     << "picture";
        QTest::newRow("page picture: a key") << "page"
                                             << "key"
                                             << "picture";
        QTest::newRow("picture object: a device") << "picture"
                                                  << "/dev/zero"
                                                  << "system file";
    }
    void exportRefusesWhatIsNoPlainMediaFile()
    {
        QFETCH(QString, what);
        QFETCH(QString, path);
        QFETCH(QString, error);
        if (path == "link") {
            path = sandbox->path("environ.png");
            QVERIFY(QFile::link("/proc/self/environ", path));
        } else if (path == "key") {
            path = sandbox->path("id_rsa.png");
            writeFile(path, "-----BEGIN OPENSSH PRIVATE KEY-----");
        }
        TMagazine magazine;
        savedMagazine(magazine);
        if (what == "audio")
            magazine.page(0)->setAudioFile(path);
        else if (what == "cover")
            changeSettings(magazine, [&path](TProjectSettings &s) { s.coverPath = path; });
        else if (what == "page")
            magazine.page(0)->setResourceImage(path);
        else {
            auto picture = std::make_unique<TImageEmbeddedInfo>();
            picture->setResourceFile(path);
            magazine.page(0)->embeddedInfos().Add(std::move(picture), et_Image);
        }
        QDir().mkpath(sandbox->path("out"));
        TScriptedPrompter yes({Answer::Yes, Answer::Yes});
        try {
            (void)ExportPackage(magazine, sandbox->path("out/m.amp"), yes);
            QFAIL("the export did not fail");
        } catch (const TAppError &e) {
            QVERIFY2(e.text().contains(path) && e.text().contains(error), qPrintable(e.text()));
        }
        QCOMPARE(filesIn(sandbox->path("out")), QStringList());
    }

    void exportNamesWhatComesFromOutsideTheProjectFolder()
    {
        TMagazine magazine;
        savedMagazine(magazine);
        const QString cover = writePng(sandbox->path("elsewhere/cover.png"));
        changeSettings(magazine, [&cover](TProjectSettings &s) { s.coverPath = cover; });
        QDir().mkpath(sandbox->path("out"));
        TScriptedPrompter prompter;
        QVERIFY(ExportPackage(magazine, sandbox->path("out/m.amp"), prompter));
        QCOMPARE(prompter.told.size(), 2);
        QVERIFY(prompter.told.first().contains(QDir::toNativeSeparators(cover)));
        QVERIFY(!prompter.told.first().contains(sandbox->path("proj/a.png")));
        QCOMPARE(prompter.told.last(),
                 Msg(PackageMessages::Exported, sandbox->path("out/m.amp"))); // the success line comes last
    }

    // The project copy beside the package: asked for, and a planted link is replaced, not followed.
    void exportReplacesTheProjectCopyOnlyWhenAskedAndNeverThroughALink_data()
    {
        QTest::addColumn<QString>("planted");
        QTest::addColumn<bool>("yes");
        QTest::newRow("unrelated file, No") << "file" << false;
        QTest::newRow("unrelated file, Yes") << "file" << true;
        QTest::newRow("link to a victim, No") << "link" << false;
        QTest::newRow("link to a victim, Yes") << "link" << true;
    }
    void exportReplacesTheProjectCopyOnlyWhenAskedAndNeverThroughALink()
    {
        QFETCH(QString, planted);
        QFETCH(bool, yes);
        const Answer answer = yes ? Answer::Yes : Answer::No;
        TMagazine magazine;
        savedMagazine(magazine);
        const QString victim = sandbox->path("victim.txt");
        writeFile(victim, "precious");
        const QString copy = sandbox->path("out/Mag.xml");
        QDir().mkpath(sandbox->path("out"));
        if (planted == "file")
            writeFile(copy, "unrelated");
        else
            QVERIFY(QFile::link(victim, copy));
        TScriptedPrompter prompter({answer});
        QCOMPARE(ExportPackage(magazine, sandbox->path("out/m.amp"), prompter), answer == Answer::Yes);
        QCOMPARE(prompter.asked, QStringList{Msg(PackageMessages::ProjectCopyExists, copy)});
        QCOMPARE(readAll(victim), QByteArray("precious"));
        if (answer == Answer::No) {
            QVERIFY(!QFileInfo::exists(sandbox->path("out/m.amp")));
            QCOMPARE(QFileInfo(copy).isSymLink(), planted == "link");
        } else {
            QVERIFY(!QFileInfo(copy).isSymLink());
            QVERIFY(readAll(copy).startsWith("<?xml"));
        }
    }

    void exportChecksTheDestinationBeforeWritingAnything()
    {
        TMagazine magazine;
        savedMagazine(magazine);
        QDir().mkpath(sandbox->path("out/m.amp")); // a folder where the package would go
        TScriptedPrompter yes({Answer::Yes, Answer::Yes});
        QVERIFY_THROWS_EXCEPTION(TAppError, (void)ExportPackage(magazine, sandbox->path("out/m.amp"), yes));
        QVERIFY(!QFileInfo::exists(sandbox->path("out/Mag.xml")));
        QVERIFY_THROWS_EXCEPTION(TAppError, (void)ExportPackage(magazine, sandbox->path("none/m.amp"), yes));
        QVERIFY(!QFileInfo::exists(sandbox->path("none")));
    }

    // Exporting into the project's own folder leaves the project file as it was.
    void exportBesideTheProjectKeepsItsFile()
    {
        TMagazine magazine;
        savedMagazine(magazine);
        const QString project = sandbox->path("proj/Mag.xml");
        writeFile(project, readAll(project) + "\n<!-- kept -->\n");
        TScriptedPrompter prompter;
        QVERIFY(ExportPackage(magazine, sandbox->path("proj/m.amp"), prompter));
        QVERIFY(prompter.asked.isEmpty());
        QVERIFY(readAll(project).endsWith("<!-- kept -->\n"));
    }

    void importRefusesAPackageTheDiskCannotHold()
    {
        const QString package = sandbox->path("big.amp");
        writeZip(package, {{"m.xml", projectNaming("a.png")}, {"a.png", QByteArray(300000, 'x')}});
        TPackageLimits limits;
        limits.freeSpace = [](const QString &) { return qint64(100000); };
        TMagazine magazine;
        TScriptedPrompter prompter({Answer::Yes});
        try {
            (void)ImportPackage(magazine, package, prompter, limits);
            QFAIL("the import did not fail");
        } catch (const TAppError &e) {
            QVERIFY2(e.text().contains("MB free"), qPrintable(e.text()));
        }
        QVERIFY(!QFileInfo::exists(ImportFolderFor(package)));
        QCOMPARE(stagingLeftovers(sandbox->path()), QStringList());
    }
};

QTEST_MAIN(TestPackageAttack)
#include "tst_packageattack.moc"
