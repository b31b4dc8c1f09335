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

class TestPackage : public QObject {
    Q_OBJECT
    std::unique_ptr<TSandbox> sandbox;

    static QStringList filesIn(const QString &folder)
    {
        QStringList names =
            QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System | QDir::Dirs | QDir::NoDotAndDotDot);
        names.sort();
        return names;
    }
    static QStringList sorted(QStringList list)
    {
        list.sort();
        return list;
    }

    // Exports the every-object magazine to out/m.amp and returns the package path.
    QString exportFullMagazine()
    {
        const QString media = sandbox->path("media/");
        writeMedia(media);
        TMagazine magazine;
        fillMagazine(magazine, media);
        TScriptedPrompter prompter({}, Answer::No);
        const QString package = sandbox->path("out/m.amp");
        QDir().mkpath(sandbox->path("out"));
        if (!ExportPackage(magazine, package, prompter))
            return {};
        FreeImageInfoPool();
        return package;
    }

private slots:
    void init() { sandbox = std::make_unique<TSandbox>(); }
    void cleanup()
    {
        FreeImageInfoPool();
        sandbox.reset();
    }

    void exportPacksEveryMediaFileOnceInPageOrder()
    {
        const QString media = sandbox->path("media/");
        writeMedia(media);
        writePng(media + "p1.png");
        writePng(media + "p2.png");
        writePng(media + "p3.png");
        writeFile(media + "doc.pdf", "%PDF-1.4");
        writePng(media + "c.png");
        TMagazine magazine;
        fillMagazine(magazine, media);
        magazine.AddPages({media + "p1.png", media + "p2.png", media + "p3.png"}, PageTypePdf, media + "doc.pdf");
        magazine.AddPages({media + "c.png"});
        magazine.page(5)->setAudioFile(media + "deleted.mp3"); // chosen, then gone

        auto *video = magazine.page(0)->embeddedInfos().get<TVideoEmbeddedInfo>(6);
        const QString merged = QFileInfo(video->mergedImage()).fileName();
        TScriptedPrompter prompter({}, Answer::No);
        const QString package = sandbox->path("out/m.amp");
        QDir().mkpath(sandbox->path("out"));
        QVERIFY(ExportPackage(magazine, package, prompter));

        QCOMPARE(zipNames(package),
                 (QStringList{"Round Trip.xml", "a.png", "pic.png", "sound.mp3", "clip.mp4", "preview.png", merged,
                              "anim.gif", "anim0.png", "anim1.png", "anim2.png", "b.png", "page.mp3", "p1.png",
                              "doc.pdf", "p2.png", "p3.png", "c.png", "cover.png"}));
        QCOMPARE(magazine.projectPath(), sandbox->path("out/Round Trip.xml"));
        QVERIFY(QFileInfo::exists(magazine.projectPath()));
        QVERIFY(prompter.asked.isEmpty());
        // A magazine never saved has no folder of its own: every file it packs is named first.
        QCOMPARE(prompter.told.size(), 2);
        QVERIFY(prompter.told.first().contains(media + "pic.png"));
        QCOMPARE(prompter.told.last(), Msg(PackageMessages::Exported, package));
        QCOMPARE(zipEntry(package, "pic.png"), readAll(media + "pic.png"));
    }

    void deletedObjectsLeaveTheirMediaOut_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("file");
        QTest::newRow("picture") << int(et_Image) << "gone.png";
        QTest::newRow("audio") << int(et_Audio) << "gone.mp3";
        QTest::newRow("video") << int(et_Video) << "gone.mp4";
        QTest::newRow("GIF") << int(et_Gif) << "gone.gif";
    }
    // The project file leaves a deleted object out, so its media has no reader in the package.
    void deletedObjectsLeaveTheirMediaOut()
    {
        QFETCH(int, type);
        QFETCH(QString, file);
        const QString media = sandbox->path("media/");
        writePng(media + "page.png");
        if (type == et_Image)
            writePng(media + file);
        else if (type == et_Gif)
            writeGif(media + file, 2);
        else
            writeFile(media + file, "media bytes");
        TMagazine magazine;
        changeSettings(magazine, [](TProjectSettings &s) { s.ApplicationName = "Deleted"; });
        magazine.AddPages({media + "page.png"});
        TEmbeddedInfos &objects = magazine.page(0)->embeddedInfos();
        const auto withFile = [&media, &file](auto object) {
            object->setResourceFile(media + file);
            return object;
        };
        if (type == et_Image)
            objects.Add(withFile(std::make_unique<TImageEmbeddedInfo>()), et_Image);
        else if (type == et_Audio)
            objects.Add(withFile(std::make_unique<TAudioEmbeddedInfo>()), et_Audio);
        else if (type == et_Video)
            objects.Add(withFile(std::make_unique<TVideoEmbeddedInfo>()), et_Video);
        else
            objects.Add(withFile(std::make_unique<TGifEmbeddedInfo>()), et_Gif);
        objects.Add(std::make_unique<TLinkEmbeddedInfo>(), et_Link); // keeps the deleted one in the list
        objects.Delete(0);
        QVERIFY(!objects.Exists(0));

        TScriptedPrompter prompter({}, Answer::No);
        const QString package = sandbox->path("deleted.amp");
        QVERIFY(ExportPackage(magazine, package, prompter));
        const QStringList names = zipNames(package);
        QVERIFY2(std::none_of(names.cbegin(), names.cend(),
                              [](const QString &name) { return name.startsWith(QLatin1String("gone")); }),
                 qPrintable(names.join(' ')));
        QCOMPARE(names, (QStringList{"Deleted.xml", "page.png"}));
    }

    void sameNamedFilesAreBothKept()
    {
        writePng(sandbox->path("x/pic.png"), 5, 5, Qt::red);
        writePng(sandbox->path("y/pic.png"), 7, 7, Qt::blue);
        TMagazine magazine;
        changeSettings(magazine, [](TProjectSettings &s) { s.ApplicationName = "Twins"; });
        magazine.AddPages({sandbox->path("x/pic.png"), sandbox->path("y/pic.png"), sandbox->path("x/pic.png")});
        TScriptedPrompter prompter({}, Answer::No);
        const QString package = sandbox->path("twins.amp");
        QVERIFY(ExportPackage(magazine, package, prompter));
        QCOMPARE(zipNames(package), (QStringList{"Twins.xml", "pic.png", "pic_2.png"}));
        // The project beside the package keeps the real paths; the packaged one names the new entry.
        QVERIFY(readAll(sandbox->path("Twins.xml")).contains(sandbox->path("y/pic.png").toUtf8()));
        QVERIFY(zipEntry(package, "Twins.xml").contains("imageShow=\"pic_2.png\""));

        FreeImageInfoPool();
        QVERIFY(QDir(sandbox->path("y")).removeRecursively());
        TMagazine imported;
        QVERIFY(ImportPackage(imported, package, prompter));
        const QString folder = ImportFolderFor(package);
        QCOMPARE(imported.pageCount(), 3);
        QCOMPARE(imported.page(1)->resourceImage(), folder + "pic_2.png");
        QCOMPARE(QImage(imported.page(1)->resourceImage()).size(), QSize(7, 7));
        QCOMPARE(QImage(imported.page(0)->resourceImage()).size(), QSize(5, 5));
    }

    void existingPackageIsReplacedOnlyOnYes()
    {
        writePng(sandbox->path("pic.png"));
        TMagazine magazine;
        changeSettings(magazine, [](TProjectSettings &s) { s.ApplicationName = "Mag"; });
        magazine.AddPages({sandbox->path("pic.png")});
        const QString package = sandbox->path("out/m.amp");
        writeFile(package, "old package");

        TScriptedPrompter no({Answer::No}, Answer::No);
        QVERIFY(!ExportPackage(magazine, package, no));
        QCOMPARE(no.asked, QStringList{Msg(PackageMessages::PackageExists, sandbox->path("out/Mag.xml"))});
        QCOMPARE(readAll(package), QByteArray("old package"));
        QVERIFY(!QFileInfo::exists(sandbox->path("out/Mag.xml")));
        QVERIFY(magazine.projectPath().isEmpty());

        TScriptedPrompter yes({Answer::Yes}, Answer::No);
        QVERIFY(ExportPackage(magazine, package, yes));
        QCOMPARE(zipNames(package), (QStringList{"Mag.xml", "pic.png"}));
    }

    void importOpensTheMagazineFromItsOwnFolder()
    {
        const QString package = exportFullMagazine();
        QVERIFY(!package.isEmpty());
        QVERIFY(QDir(sandbox->path("media")).removeRecursively());
        const QString folder = ImportFolderFor(package);
        QCOMPARE(folder, sandbox->dataFolder() + "Magazines/m/");

        TMagazine magazine;
        TScriptedPrompter prompter({}, Answer::No);
        QVERIFY(ImportPackage(magazine, package, prompter));
        QCOMPARE(prompter.told, QStringList{Msg(PackageMessages::Imported, folder)});
        QCOMPARE(filesIn(folder), sorted(zipNames(package)));
        QCOMPARE(magazine.projectPath(), folder + "Round Trip.xml");
        QCOMPARE(magazine.pageCount(), 2);
        QVERIFY(!magazine.isModified());
        QCOMPARE(magazine.projectSettings().coverPath, folder + "cover.png");
        QCOMPARE(magazine.page(1)->audioFile(), folder + "page.mp3");
        const TEmbeddedInfos &objects = magazine.page(0)->embeddedInfos();
        QCOMPARE(objects.get<TImageEmbeddedInfo>(2)->resourceFile(), folder + "pic.png");
        QCOMPARE(objects.get<TAudioEmbeddedInfo>(3)->resourceFile(), folder + "sound.mp3");
        QCOMPARE(objects.get<TVideoEmbeddedInfo>(5)->resourceFile(), folder + "clip.mp4");
        QCOMPARE(objects.get<TVideoEmbeddedInfo>(5)->previewImage(), folder + "preview.png");
        QCOMPARE(objects.get<TGifEmbeddedInfo>(6)->resourceFile(), folder + "anim.gif");
    }

    void importingAgainAsksAndReplacesWholly()
    {
        const QString package = exportFullMagazine();
        const QString folder = ImportFolderFor(package);
        TMagazine magazine;
        TScriptedPrompter first({}, Answer::No);
        QVERIFY(ImportPackage(magazine, package, first));
        writeFile(folder + "stale.txt", "left from before");
        magazine.setModified(true);

        TScriptedPrompter no({Answer::No}, Answer::No);
        QVERIFY(!ImportPackage(magazine, package, no));
        QCOMPARE(no.asked, QStringList{Msg(PackageMessages::FolderExists, folder)});
        QVERIFY(QFileInfo::exists(folder + "stale.txt"));
        QVERIFY(magazine.isModified());

        TScriptedPrompter yes({Answer::Yes}, Answer::No);
        QVERIFY(ImportPackage(magazine, package, yes));
        QCOMPARE(filesIn(folder), sorted(zipNames(package)));
        QCOMPARE(filesIn(sandbox->dataFolder() + "Magazines"), QStringList{"m"});
    }

    void hostilePackagesAreRefused_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("error");
        QTest::newRow("not a zip") << "not a zip"
                                   << "cannot be read";
        QTest::newRow("truncated") << "truncated"
                                   << "cannot be read";
        QTest::newRow("dot-dot") << "../escape.png"
                                 << "leads out";
        QTest::newRow("nested dot-dot") << "a/../../escape.png"
                                        << "leads out";
        QTest::newRow("absolute") << "/tmp/escape.png"
                                  << "absolute";
        QTest::newRow("backslash") << "..\\escape.png"
                                   << "backslash";
        QTest::newRow("drive") << "C:/escape.png"
                               << "drive";
        QTest::newRow("symlink") << "symlink"
                                 << "is a link";
        QTest::newRow("one name twice") << "twice"
                                        << "two entries";
        QTest::newRow("claims gigabytes") << "claims gigabytes"
                                          << "more than";
        QTest::newRow("inflates past its claim") << "inflates"
                                                 << "more than the 100 bytes";
        QTest::newRow("over the cap") << "over the cap"
                                      << "more than 4096 bytes";
    }
    void hostilePackagesAreRefused()
    {
        QFETCH(QString, kind);
        QFETCH(QString, error);
        const QByteArray project = "<project><config/><images/></project>";
        const QString package = sandbox->path("evil/evil.amp");
        QDir().mkpath(sandbox->path("evil"));
        TPackageLimits limits;
        if (kind == "not a zip") {
            writeFile(package, "PK but not really a zip archive at all");
        } else if (kind == "truncated") {
            writeZip(package, {{"p.xml", project}, {"big.bin", QByteArray(20000, 'x')}});
            const QByteArray whole = readAll(package);
            writeFile(package, whole.left(whole.size() / 2));
        } else if (kind == "symlink") {
            writeZip(package, {{"p.xml", project}, {"link.png", "/etc/passwd", true}});
        } else if (kind == "twice") {
            writeZip(package, {{"p.xml", project}, {"a/x.png", "1"}, {"b/x.png", "2"}});
        } else if (kind == "claims gigabytes") {
            writeZip(package, {{"a.bin", QByteArray(1000, 0)}, {"b.bin", QByteArray(1000, 0)}});
            claimSize(package, 0xF0000000u);
        } else if (kind == "inflates") {
            writeZip(package, {{"p.xml", QByteArray(2 << 20, ' ')}});
            claimSize(package, 100);
        } else if (kind == "over the cap") {
            writeZip(package, {{"p.xml", project}, {"big.bin", QByteArray(5000, 0)}});
            limits.maxTotalBytes = 4096;
        } else {
            writeZip(package, {{"p.xml", project}, {kind.toUtf8(), "escaped"}});
        }

        writePng(sandbox->path("old.png"));
        TMagazine magazine;
        magazine.AddPages({sandbox->path("old.png")});
        magazine.setProjectPath("/old.xml");
        changeSettings(magazine, [](TProjectSettings &s) { s.ApplicationName = "Old"; });
        TScriptedPrompter prompter({Answer::Yes}, Answer::No);
        try {
            (void)ImportPackage(magazine, package, prompter, limits);
            QFAIL("the import did not fail");
        } catch (const TAppError &e) {
            QVERIFY2(e.text().contains(error), qPrintable(e.text()));
        }
        QCOMPARE(magazine.pageCount(), 1);
        QCOMPARE(magazine.projectPath(), QString("/old.xml"));
        QCOMPARE(magazine.projectSettings().ApplicationName, QString("Old"));
        QVERIFY(!QFileInfo::exists(ImportFolderFor(package)));
        QStringList leftovers;
        for (QDirIterator it(sandbox->path(), QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot | QDir::System,
                             QDirIterator::Subdirectories);
             it.hasNext();) {
            const QString path = it.next();
            if (path.contains("escape") || path.contains(".import-") || path.endsWith("link.png"))
                leftovers << path;
        }
        QCOMPARE(leftovers, QStringList());
    }

    void packageWithoutProjectChangesNothing()
    {
        const QString package = sandbox->path("nothing.amp");
        writeZip(package, {{"a.png", "x"}});
        TMagazine magazine;
        TScriptedPrompter prompter;
        QVERIFY_THROWS_EXCEPTION(TAppError, (void)ImportPackage(magazine, package, prompter));
        QVERIFY(!QFileInfo::exists(ImportFolderFor(package))); // nothing is unpacked for good
    }
};

QTEST_MAIN(TestPackage)
#include "tst_package.moc"
