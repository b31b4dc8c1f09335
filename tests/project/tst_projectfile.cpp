/*
 * Tests for reading and writing magazine project XML, covering both round trips and error
 * handling. Each test runs in a fresh TSandbox: init creates it and cleanup drops it. A test
 * writes media files or hand-built XML into the sandbox, then calls LoadProjectFromFile,
 * SaveProjectToFile or RenameInProjectFile. It then checks the TMagazine state and the file left
 * on disk. FreeImageInfoPool is called between a save and the following load, and in cleanup
 * before the sandbox is removed.
 */
#include "app/apperror.h"
#include "app/paths.h"
#include "project/projectfile.h"
#include "project/projectwriter.h"
#include "support/projectfixtures.h"

#include <QDir>
#include <QFileInfo>
#include <QTest>

#include <sys/stat.h>

using namespace fixtures;

// One sandbox per test: the pointer is replaced in init and reset in cleanup, so every path a test
// builds lies in its own folder.
class TestProjectFile : public QObject {
    Q_OBJECT
    std::unique_ptr<TSandbox> sandbox;

    // Copies only the plain files of from into to, not subfolders. Paths are joined to file names
    // directly, so both arguments must end in a separator, as the callers' paths built with a
    // trailing slash do.
    static void copyFolder(const QString &from, const QString &to)
    {
        // mkpath also succeeds when the folder already exists, so copying into a prepared folder
        // works.
        QDir().mkpath(to);
        // QVERIFY returns from this helper at the first failed copy and marks the test failed;
        // later files are then not copied.
        for (const QString &name : QDir(from).entryList(QDir::Files))
            QVERIFY(QFile::copy(from + name, to + name));
    }

    // Writes xml under name inside the sandbox and returns the full path, ready to be passed to
    // the loader.
    QString writeProject(const QString &name, const QByteArray &xml)
    {
        const QString path = sandbox->path(name);
        writeFile(path, xml);
        return path;
    }

    // Builds a document with a project root, a config holding ApplicationName "Mag", the cover
    // fragment and an images element around the page fragments. Both fragments are pasted raw, so
    // each must be well-formed on its own; an empty cover gives a project with no cover element.
    static QByteArray minimalProject(const QByteArray &cover, const QByteArray &images)
    {
        return "<project><config><ApplicationName><![CDATA[Mag]]></ApplicationName></config>" + cover + "<images>"
               + images + "</images></project>";
    }

private slots:
    void init() { sandbox = std::make_unique<TSandbox>(); }
    void cleanup()
    {
        FreeImageInfoPool();
        sandbox.reset();
    }

    // Saving is a rename over the target; over a device (a pipe stands in) that would destroy it.
    void saveOntoSomethingNotAFileLeavesItAlone()
    {
        const QString pipe = sandbox->path("pipe");
        // mkfifo returns 0 on success. The FIFO gives the save a target that exists but is not a
        // regular file.
        QCOMPARE(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
        TMagazine magazine;
        QVERIFY_THROWS_EXCEPTION(TAppError, SaveProjectToFile(magazine, pipe));
        struct stat info {};
        // After the failed save, stat must still find a FIFO at the path, so the target was
        // neither removed nor replaced by a regular file.
        QCOMPARE(::stat(QFile::encodeName(pipe).constData(), &info), 0);
        QVERIFY(S_ISFIFO(info.st_mode));
        // A save that throws does not record the path as the magazine's project.
        QVERIFY(magazine.projectPath().isEmpty());
    }

    // Saves a filled magazine, moves its folder and deletes the original, then loads from the new
    // place. Every stored path must resolve against the new folder, and saving again must give the
    // same document apart from folder locations.
    void movedProjectFindsItsMediaAndSavesTheSame()
    {
        const QString first = sandbox->path("first/");
        writeMedia(first);
        {
            TMagazine magazine;
            fillMagazine(magazine, first);
            SaveProjectToFile(magazine, first + "p.xml");
            QCOMPARE(magazine.projectPath(), first + "p.xml");
            QCOMPARE(magazine.caption(), QString("Quirell-Round Trip"));
        }
        FreeImageInfoPool();
        const QString moved = sandbox->path("moved/");
        copyFolder(first, moved);
        // With the original folder gone, any path still pointing into first/ would fail to
        // resolve; an empty missingPictures therefore shows every file was found in moved/.
        QVERIFY(QDir(first).removeRecursively());

        TMagazine magazine;
        const TProjectLoadResult result = LoadProjectFromFile(magazine, moved + "p.xml");
        const TProjectSettings &settings = magazine.projectSettings();
        QCOMPARE(result.pageCount, 2);
        QVERIFY(result.missingPictures.isEmpty());
        QCOMPARE(magazine.projectPath(), moved + "p.xml");
        // A freshly loaded project counts as unmodified.
        QVERIFY(!magazine.isModified());
        QCOMPARE(settings.ApplicationName, QString("Round Trip"));
        QCOMPARE(settings.VersionCode, 7);
        QCOMPARE(settings.coverPath, moved + "cover.png");
        QVERIFY(settings.needAudio);
        QCOMPARE(settings.in_DelBookMark, QString("Delete bookmark"));
        QCOMPARE(settings.textDirection, 1);
        // Custom properties keep their order, a repeated key and an empty key.
        QCOMPARE(magazine.customProperties(), (TCustomInfoList{{"k", "1"}, {"k", "2"}, {"", "empty key"}}));

        TImageInfo *a = magazine.page(0);
        QCOMPARE(a->resourceImage(), moved + "a.png");
        QCOMPARE(a->resourceFile(), moved + "a.png");
        QCOMPARE(magazine.page(1)->audioFile(), moved + "page.mp3");
        const TEmbeddedInfos &objects = a->embeddedInfos();
        QCOMPARE(objects.Count(), 7); // the deleted link is not stored
        QList<int> types;
        for (int i = 0; i < objects.Count(); ++i)
            types << objects.getEmbeddedType(i);
        // Objects come back in their stored order, one entry per type checked below.
        QCOMPARE(types, (QList<int>{et_Link, et_Text, et_Image, et_Audio, et_Audio, et_Video, et_Gif}));
        const auto *link = objects.get<TLinkEmbeddedInfo>(0);
        QCOMPARE(link->linkType(), elk_page);
        QCOMPARE(link->left(), 12.5);
        QCOMPARE(link->width(), 100.25);
        // Fractional and negative geometry survive the round trip unchanged.
        QCOMPARE(link->height(), -0.5);
        const auto *text = objects.get<TTextEmbeddedInfo>(1);
        // Markup characters and the CDATA terminator inside text survive writing and reading.
        QCOMPARE(text->text(), QString("Hello <world> & ]]> friends"));
        QCOMPARE(text->fontColor(), TTextEmbeddedInfo::White);
        QVERIFY(!text->fillBackground());
        QVERIFY(text->Bold() && text->Underline() && !text->Italic());
        QCOMPARE(text->transparency(), 55);
        QCOMPARE(objects.get<TImageEmbeddedInfo>(2)->resourceFile(), moved + "pic.png");
        // A click target with a query string keeps its ampersand.
        QCOMPARE(objects.get<TImageEmbeddedInfo>(2)->clickDesc(), QString("https://example.org/?a=1&b=2"));
        QCOMPARE(objects.get<TAudioEmbeddedInfo>(3)->resourceFile(), moved + "sound.mp3");
        // A URL resource is kept as written and is not placed under the project folder.
        QCOMPARE(objects.get<TAudioEmbeddedInfo>(4)->resourceFile(), QString("http://radio.example/stream.mp3"));
        auto *video = objects.get<TVideoEmbeddedInfo>(5);
        QCOMPARE(video->resourceFile(), moved + "clip.mp4");
        QCOMPARE(video->previewImage(), moved + "preview.png");
        // Only the existence of the merged image is checked, not where it lies.
        QVERIFY(QFileInfo::exists(video->mergedImage()));
        const auto *gif = objects.get<TGifEmbeddedInfo>(6);
        QCOMPARE(gif->resourceFile(), moved + "anim.gif");
        QCOMPARE(gif->interval(), 80);
        QCOMPARE(gif->frameCount(), 3);
        for (const QString &frame : gif->frames())
            QVERIFY(QFileInfo::exists(frame));

        SaveProjectToFile(magazine, moved + "again.xml");
        // flatten receives the folder each file was written from, plus the sandbox's temp work
        // folder, so the comparison ignores which folder the project was saved in.
        const QStringList before =
            flatten(readDom(moved + "p.xml").documentElement(), first, sandbox->tempWorkFolder());
        const QStringList after =
            flatten(readDom(moved + "again.xml").documentElement(), moved, sandbox->tempWorkFolder());
        QCOMPARE(after, before);
    }

    // DecimalText writes exactly two decimals, cutting instead of rounding and never using
    // exponent form. For example, 123.456 gives "123.45" where rounding would give "123.46", and
    // 1e-20 gives "0.00".
    void encodingsOfTheWriter_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("cut not rounded") << 123.456 << "123.45";
        QTest::newRow("padded") << 5.0 << "5.00";
        QTest::newRow("negative") << -0.5 << "-0.50";
        QTest::newRow("whole negative") << -7.0 << "-7.00";
        QTest::newRow("zero") << 0.0 << "0.00";
        QTest::newRow("large whole") << 123456789012.0 << "123456789012.00";
        QTest::newRow("exponent form") << 1e-20 << "0.00";
    }
    void encodingsOfTheWriter()
    {
        QFETCH(double, value);
        QFETCH(QString, text);
        QCOMPARE(TProjectWriter::DecimalText(value), text);
    }

    // needAudio is written in lower case while the other booleans are title case. A flag never
    // set, such as showBlog, is written as "False".
    void booleansAreTitleCaseExceptNeedAudio()
    {
        TMagazine magazine;
        TProjectSettings settings;
        settings.needAudio = true;
        settings.lockOrientation = true;
        magazine.setProjectSettings(settings);
        SaveProjectToFile(magazine, sandbox->path("b.xml"));
        const QDomElement cover = readDom(sandbox->path("b.xml")).documentElement().firstChildElement("cover");
        QCOMPARE(cover.firstChildElement("needAudio").text(), QString("true"));
        QCOMPARE(cover.firstChildElement("lockOrientation").text(), QString("True"));
        QCOMPARE(cover.firstChildElement("showBlog").text(), QString("False"));
    }

    // The left attribute is read only as a plain decimal: "1e3" and a word both read 0. The bold
    // attribute accepts "TRUE", "false", "1" and "0".
    void readingOfObjectAttributes_data()
    {
        QTest::addColumn<QByteArray>("left");
        QTest::addColumn<double>("expectedLeft");
        QTest::addColumn<QByteArray>("bold");
        QTest::addColumn<bool>("expectedBold");
        QTest::newRow("decimal, TRUE") << QByteArray("12.5") << 12.5 << QByteArray("TRUE") << true;
        QTest::newRow("exponent reads 0, number 1") << QByteArray("1e3") << 0.0 << QByteArray("1") << true;
        QTest::newRow("word reads 0, number 0") << QByteArray("left") << 0.0 << QByteArray("0") << false;
        // The expected value has nine decimals against the ten given. The 1e-9 tolerance below
        // accepts both a full read and one cut after nine decimals.
        QTest::newRow("many decimals") << QByteArray("-3.1234567891") << -3.123456789 << QByteArray("false") << false;
    }
    void readingOfObjectAttributes()
    {
        QFETCH(QByteArray, left);
        QFETCH(double, expectedLeft);
        QFETCH(QByteArray, bold);
        QFETCH(bool, expectedBold);
        writePng(sandbox->path("p1.jpg"));
        // One page whose picture paths are Windows paths, carrying one object whose left and bold
        // attributes come from the row.
        const QString path = writeProject(
            "p.xml",
            minimalProject(
                {}, "<image imageShow=\"C:\\mags\\p1.jpg\" imageType=\"0\" "
                    "imageSource=\"C:\\mags\\p1.jpg\" imageIndex=\"0\"><embeddeds><embedded embeddedType=\"1\" left=\""
                        + left + "\" bold=\"" + bold
                        + "\" italic=\"False\" underline=\"False\" fillBackground=\"False\"/></embeddeds></image>"));
        TMagazine magazine;
        LoadProjectFromFile(magazine, path);
        QCOMPARE(magazine.pageCount(), 1);
        QCOMPARE(magazine.page(0)->resourceImage(), sandbox->path("p1.jpg")); // a Windows path found by its name
        const auto *text = magazine.page(0)->embeddedInfos().get<TTextEmbeddedInfo>(0);
        QVERIFY(text);
        QVERIFY(qAbs(text->left() - expectedLeft) < 1e-9);
        QCOMPARE(text->Bold(), expectedBold);
        // Attributes absent from the element take defaults: transparency 100, font size 12 and a
        // white background.
        QCOMPARE(text->transparency(), 100);
        QCOMPARE(text->fontSize(), 12);
        QCOMPARE(text->backgroundColor(), TTextEmbeddedInfo::White);
    }

    void olderPagesAndIgnoredPageErrors()
    {
        writePng(sandbox->path("old.png"));
        writePng(sandbox->path("bad.png"));
        // Three pages: one in the older form with the picture path as the element's text, one
        // whose imageType is not a number, and one whose picture exists nowhere.
        const QString path = writeProject(
            "p.xml", minimalProject({}, "<image><![CDATA[/elsewhere/old.png]]></image>"
                                        "<image imageShow=\"bad.png\" imageType=\"x\" imageSource=\"s.pdf\"/>"
                                        "<image imageShow=\"/nowhere/gone.png\"/>"));
        TMagazine magazine;
        const TProjectLoadResult result = LoadProjectFromFile(magazine, path);
        QCOMPARE(magazine.pageCount(), 3);
        const TImageInfo *old = magazine.page(0);
        // The older form's path is found by its file name beside the project, and the fields it
        // cannot carry stay empty or zero.
        QCOMPARE(old->resourceImage(), sandbox->path("old.png"));
        QCOMPARE(old->resourceType(), 0);
        QVERIFY(old->resourceFile().isEmpty());
        QVERIFY(old->audioFile().isEmpty());
        // A page's own conversion error ends the reading of its fields only.
        QCOMPARE(magazine.page(1)->resourceType(), 0);
        QVERIFY(magazine.page(1)->resourceFile().isEmpty());
        // The missing picture's page stays, named as the file names it, not where it was looked for.
        QCOMPARE(result.missingPictures, QStringList{"/nowhere/gone.png"});
        QCOMPARE(magazine.page(2)->resourceImage(), QString("/nowhere/gone.png"));
    }

    // Saving a magazine whose picture is missing keeps the page and the path it had.
    void missingPictureSurvivesASave_data()
    {
        // Each row stores a path that is absent from the sandbox, written in a different form.
        QTest::addColumn<QString>("stored");
        QTest::newRow("absolute path elsewhere") << "/nowhere/gone.png";
        QTest::newRow("path of another system") << "C:\\scans\\gone.png";
        QTest::newRow("name beside the project") << "gone.png";
    }
    void missingPictureSurvivesASave()
    {
        QFETCH(QString, stored);
        writePng(sandbox->path("here.png"));
        const QString path = writeProject(
            "p.xml",
            minimalProject({}, ("<image imageShow=\"here.png\"/><image imageShow=\"" + stored + "\"/>").toUtf8()));
        TMagazine magazine;
        // The missing picture is reported exactly as stored, without the project folder prefixed.
        QCOMPARE(LoadProjectFromFile(magazine, path).missingPictures, QStringList{stored});
        QCOMPARE(magazine.pageCount(), 2);
        // Saving over the same file, then freeing the pool, makes the second load read only what
        // the save wrote.
        SaveProjectToFile(magazine, path);
        FreeImageInfoPool();
        TMagazine again;
        QCOMPARE(LoadProjectFromFile(again, path).missingPictures, QStringList{stored});
        QCOMPARE(again.pageCount(), 2);
        // The reloaded page still carries the stored path, so a missing picture is not rewritten
        // to where it was looked for.
        QCOMPARE(again.page(1)->resourceImage(), stored);
    }

    // A video's preview given as another machine's path is found by its file name beside the
    // project. A merged image pointing into another machine's program folder is replaced by
    // VideoPlaceholderImage().
    void placeholderOfAnotherMachineStaysAPlaceholder()
    {
        writePng(sandbox->path("page.png"));
        writePng(sandbox->path("preview.png"));
        const QString path =
            writeProject("p.xml", minimalProject({}, "<image imageShow=\"page.png\" imageType=\"0\" "
                                                     "imageIndex=\"0\"><embeddeds><embedded embeddedType=\"4\" "
                                                     "resourceType=\"1\" previewImage=\"C:\\m\\preview.png\" "
                                                     "mergedImage=\"C:\\prog\\Resources\\videoPlayer.bmp\"><![CDATA["
                                                     "http://v.example/v.mp4]]></embedded></embeddeds></image>"));
        TMagazine magazine;
        LoadProjectFromFile(magazine, path);
        auto *video = magazine.page(0)->embeddedInfos().get<TVideoEmbeddedInfo>(0);
        QCOMPARE(video->previewImage(), sandbox->path("preview.png"));
        QCOMPARE(video->resourceFile(), QString("http://v.example/v.mp4"));
        QCOMPARE(video->mergedImage(), VideoPlaceholderImage());
        // No copy of the other machine's placeholder is created beside the project.
        QVERIFY(!QFileInfo::exists(sandbox->path("videoPlayer.bmp")));
    }

    // A file without a cover leaves the present settings and custom properties in place. Only what
    // config holds, such as ApplicationName, is taken from the file.
    void withoutCoverTheCoverSettingsStay()
    {
        const QString path = writeProject("p.xml", minimalProject({}, {}));
        TMagazine magazine;
        magazine.setCustomProperties({{"keep", "me"}});
        TProjectSettings present;
        present.author = "kept";
        present.addCover = false;
        magazine.setProjectSettings(present);
        LoadProjectFromFile(magazine, path);
        const TProjectSettings &settings = magazine.projectSettings();
        QCOMPARE(settings.author, QString("kept"));
        QVERIFY(!settings.addCover);
        QCOMPARE(magazine.customProperties(), (TCustomInfoList{{"keep", "me"}}));
        QCOMPARE(settings.ApplicationName, QString("Mag"));
        QCOMPARE(settings.VersionCode, 1);
    }

    // Every row must make the load throw a TAppError whose text contains the given fragment. The
    // cover fragment is complete, so later rows fail only in the part they change.
    void badFilesChangeNothing_data()
    {
        const QByteArray cover =
            "<cover><addCover>True</addCover><showAuthor>True</showAuthor><showBlog>False</showBlog>"
            "<showContact>False</showContact><lockOrientation>False</lockOrientation>"
            "<needAudio>false</needAudio><author>new</author></cover>";
        const QByteArray page = "<image imageShow=\"pic.png\" imageType=\"0\" imageIndex=\"0\"><embeddeds>";
        QTest::addColumn<QByteArray>("xml");
        QTest::addColumn<QString>("error");
        QTest::newRow("malformed") << QByteArray("<project><config>") << "well-formed";
        QTest::newRow("wrong root") << QByteArray("<customs><config/><images/></customs>") << "not a magazine project";
        QTest::newRow("no images") << QByteArray("<project><config/></project>") << "not a magazine project";
        QTest::newRow("entities") << QByteArray(
            "<!DOCTYPE p [<!ENTITY a \"aaaa\">]><project><config/><images/></project>")
                                  << "declares XML entities";
        // Three hundred nested x elements under images must exceed the loader's depth limit.
        QTest::newRow("nested too deep") << minimalProject({}, QByteArray("<x>").repeated(300)
                                                                   + QByteArray("</x>").repeated(300))
                                         << "deeper than";
        // A second root element after the first makes the document not well-formed.
        QTest::newRow("garbage after the root") << minimalProject({}, {}) + "<project/>"
                                                << "well-formed";
        QTest::newRow("boolean word") << minimalProject(QByteArray(cover).replace("<addCover>True", "<addCover>yes"),
                                                        {})
                                      << "'yes' is not a valid boolean value";
        // An empty cover element makes the first boolean read the empty string, which is rejected.
        QTest::newRow("boolean missing") << minimalProject("<cover/>", {}) << "'' is not a valid boolean value";
        QTest::newRow("object type") << minimalProject(cover,
                                                       page + "<embedded embeddedType=\"x\"/></embeddeds></image>")
                                     << "'x' is not a valid integer value";
        QTest::newRow("link type") << minimalProject(
            cover, page + "<embedded embeddedType=\"0\" linkType=\"web\"/></embeddeds></image>")
                                   << "'web' is not a valid integer value";
        QTest::newRow("transparency") << minimalProject(
            cover, page + "<embedded embeddedType=\"0\" linkType=\"1\" transparency=\"\"/></embeddeds></image>")
                                      << "'' is not a valid integer value";
        QTest::newRow("gif interval") << minimalProject(
            cover, page + "<embedded embeddedType=\"5\" interval=\"fast\"/></embeddeds></image>")
                                      << "'fast' is not a valid integer value";
        QTest::newRow("text bold") << minimalProject(
            cover, page + "<embedded embeddedType=\"1\" bold=\"maybe\"/></embeddeds></image>")
                                   << "'maybe' is not a valid boolean value";
    }
    // Gives the magazine a page, project path, custom properties, settings and a modified flag,
    // then loads a bad file. Every one of these must be unchanged afterwards, so a failing load
    // must apply none of what it read.
    void badFilesChangeNothing()
    {
        QFETCH(QByteArray, xml);
        QFETCH(QString, error);
        writePng(sandbox->path("pic.png"));
        writePng(sandbox->path("old.png"));
        const QString path = writeProject("bad.xml", xml);

        TMagazine magazine;
        magazine.AddPages({sandbox->path("old.png")});
        magazine.setProjectPath("/old/project.xml");
        magazine.setCustomProperties({{"a", "b"}});
        TProjectSettings old;
        old.ApplicationName = "Old";
        old.author = "old";
        magazine.setProjectSettings(old);
        magazine.setModified(true);
        try {
            LoadProjectFromFile(magazine, path);
            // Reached only when the load returned instead of throwing.
            QFAIL("the load did not fail");
        } catch (const TAppError &e) {
            QVERIFY2(e.text().contains(error), qPrintable(e.text()));
        }
        QCOMPARE(magazine.pageCount(), 1);
        QCOMPARE(magazine.page(0)->resourceImage(), sandbox->path("old.png"));
        // The remaining page is still held by the magazine's store, not only listed.
        QVERIFY(magazine.store().contains(magazine.page(0)));
        QCOMPARE(magazine.projectPath(), QString("/old/project.xml"));
        QCOMPARE(magazine.customProperties(), (TCustomInfoList{{"a", "b"}}));
        QVERIFY(magazine.isModified());
        // The busy state is cleared even though the load threw.
        QVERIFY(!magazine.isBusy());
        QCOMPARE(magazine.projectSettings(), old);
    }

    void missingFileIsAnError()
    {
        TMagazine magazine;
        QVERIFY_THROWS_EXCEPTION(TAppError, LoadProjectFromFile(magazine, sandbox->path("none.xml")));
        // A missing file and an empty path both throw instead of returning an empty project.
        QVERIFY_THROWS_EXCEPTION(TAppError, LoadProjectFromFile(magazine, QString()));
    }

    // Renaming in place must give the same document as a full save with only ApplicationName
    // changed. The new name holds & and <, so it must be escaped.
    void renameTouchesOnlyTheName()
    {
        TMagazine magazine;
        TProjectSettings settings;
        settings.ApplicationName = "Before";
        settings.author = "Someone";
        magazine.setProjectSettings(settings);
        const QString path = sandbox->path("r.xml");
        SaveProjectToFile(magazine, path);
        QVERIFY(RenameInProjectFile(path, "After & <name>"));
        const QStringList lines = flatten(readDom(path).documentElement(), {}, {});
        settings.ApplicationName = "After & <name>";
        magazine.setProjectSettings(settings);
        SaveProjectToFile(magazine, sandbox->path("expected.xml"));
        QCOMPARE(lines, flatten(readDom(sandbox->path("expected.xml")).documentElement(), {}, {}));

        // A project whose config has no ApplicationName element cannot be renamed.
        const QString bare = writeProject("bare.xml", "<project><config/><images/></project>");
        QFile file(bare);
        file.open(QIODevice::ReadOnly);
        const QByteArray before = file.readAll();
        file.close();
        // The rename reports false and leaves the file byte for byte as it was.
        QVERIFY(!RenameInProjectFile(bare, "New"));
        file.open(QIODevice::ReadOnly);
        QCOMPARE(file.readAll(), before);
    }

    // A save into a folder that does not exist throws, and the magazine keeps the path of its last
    // good save.
    void failedSaveKeepsTheOldFile()
    {
        TMagazine magazine;
        const QString path = sandbox->path("keep/p.xml");
        QDir().mkpath(sandbox->path("keep"));
        SaveProjectToFile(magazine, path);
        QVERIFY_THROWS_EXCEPTION(TAppError, SaveProjectToFile(magazine, sandbox->path("keep/missing/p.xml")));
        QCOMPARE(magazine.projectPath(), path);
    }
};

QTEST_MAIN(TestProjectFile)
#include "tst_projectfile.moc"
