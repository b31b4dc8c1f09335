/*
 * Runs the quirell-cli program as a child process to build signed APKs from project files written
 * here. Each result is checked with apksigner, aapt and zipalign, and by reading the archive's
 * entries and XML assets back. initTestCase makes one shared folder holding a test PDF, pictures,
 * media files and a keystore, and points TMPDIR at a private tmp folder so the builds' work
 * folders can be inspected afterwards. The build helpers pass the store password only through an
 * environment variable. One test instead runs TPublish in-process on a worker thread to cancel it
 * mid-step, and others check that failed or cancelled builds leave destinations, work folders and
 * signer processes as they were.
 */
#include "app/apperror.h"
#include "app/childprocess.h"
#include "app/folders.h"
#include "app/mediamessages.h"
#include "app/messages.h"
#include "settings/user.h"
#include "model/gifembeddedinfo.h"
#include "model/textembeddedinfo.h"
#include "model/videoembeddedinfo.h"
#include "project/magazine.h"
#include "project/projectfile.h"
#include "publish/publish.h"
#include "publish/publishparams.h"
#include "../signing/support/runningprocesses.h"
#include "signing/signingmessages.h"
#include "support/buildfixtures.h"
#include "support/pagefixtures.h"
#include "support/testpdf.h"
#include "support/zipreader.h"

#include <QDomDocument>
#include <QImage>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtConcurrent>
#include <QtTest>

#include <atomic>
#include <sys/wait.h>
#include <unistd.h>

#include <zip.h>

// quirell-cli build from project file to APK, checked with the Android tools and by reading
// the assets back.
class TestPublish : public QObject {
    Q_OBJECT

    QTemporaryDir fDir;
    // Set in initTestCase; every build passes it with --keystore.
    QString fKeystore;
    QString fPdf;
    // Reaches the CLI only through QUIRELL_TEST_STOREPASS, which the env: form of --storepass
    // names, so it never appears in the argument list.
    const QString fStorePassword = QStringLiteral("secret-store-1");

    QString path(const QString &name) const { return fDir.filePath(name); }

    // exitCode stays -1 unless the program ended normally, so a crash or timeout never passes an
    // exitCode == 0 check.
    struct TRun {
        int exitCode = -1;
        QString out;
        QString err;
    };

    // Waits up to three minutes and reads both channels afterwards, so they hold everything
    // written until then. When the process timed out, crashed or never started, err is replaced by
    // a message saying which, the crash's exit code, Qt's error text and then what the program had
    // written.
    TRun runCli(const QStringList &arguments, const QString &storePassword) const
    {
        QProcess cli;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QUIRELL_TEST_STOREPASS"), storePassword);
        // TMPDIR puts the CLI's temp work folder inside this test's own folder, where
        // jobFoldersLeft and the folder checks look.
        environment.insert(QStringLiteral("TMPDIR"), path(QStringLiteral("tmp")));
        cli.setProcessEnvironment(environment);
        cli.start(QStringLiteral(QUIRELL_PROGRAM_DIR "/quirell-cli"), arguments);
        TRun run;
        const bool ended = cli.waitForFinished(180000);
        run.out = QString::fromLocal8Bit(cli.readAllStandardOutput());
        run.err = QString::fromLocal8Bit(cli.readAllStandardError());
        if (ended && cli.exitStatus() == QProcess::NormalExit)
            run.exitCode = cli.exitCode();
        else // the failure message says why the run has no exit code
            run.err = QStringLiteral("quirell-cli did not end normally (%1, signal %2): %3\n%4")
                          .arg(ended ? QStringLiteral("ended") : QStringLiteral("still running or not started"))
                          .arg(cli.exitStatus() == QProcess::CrashExit ? cli.exitCode() : 0)
                          .arg(cli.errorString(), run.err);
        return run;
    }

    // Puts the fixed output, keystore and password arguments before any extra ones. An empty
    // storePassword means the correct one, so only the wrong-password case passes its own.
    TRun build(const QString &project, const QString &apk, const QStringList &extra = {},
               const QString &storePassword = {}) const
    {
        return runCli(QStringList{QStringLiteral("build"), project, QStringLiteral("--out"), apk,
                                  QStringLiteral("--keystore"), fKeystore, QStringLiteral("--storepass"),
                                  QStringLiteral("env:QUIRELL_TEST_STOREPASS")}
                          + extra,
                      storePassword.isEmpty() ? fStorePassword : storePassword);
    }

    // Starts a build without waiting for it, so that two run at the same time.
    std::unique_ptr<QProcess> startBuild(const QString &project, const QString &apk) const
    {
        auto cli = std::make_unique<QProcess>();
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QUIRELL_TEST_STOREPASS"), fStorePassword);
        environment.insert(QStringLiteral("TMPDIR"), path(QStringLiteral("tmp")));
        cli->setProcessEnvironment(environment);
        cli->start(QStringLiteral(QUIRELL_PROGRAM_DIR "/quirell-cli"),
                   {QStringLiteral("build"), project, QStringLiteral("--out"), apk, QStringLiteral("--keystore"),
                    fKeystore, QStringLiteral("--storepass"), QStringLiteral("env:QUIRELL_TEST_STOREPASS")});
        // The caller owns the running process and must wait for it; a QProcess destroyed while
        // still running kills it.
        return cli;
    }

    // The builds' private folders still in the temp work folder.
    QStringList jobFoldersLeft() const
    {
        // Counts only build-* folders, hidden ones included, under the work folder the CLI makes
        // inside TMPDIR.
        return QDir(path(QStringLiteral("tmp/varnu/Quirell")))
            .entryList({QStringLiteral("build-*")}, QDir::Dirs | QDir::Hidden);
    }

    // Merges stdout and stderr into one text and appends a FAILED line on a nonzero exit, so a
    // caller checks the tool's words and its verdict in one string. The result of the two-minute
    // wait is not checked; the verdict comes from exitCode alone.
    static QString runTool(const QString &program, const QStringList &arguments)
    {
        QProcess tool;
        tool.setProcessChannelMode(QProcess::MergedChannels);
        tool.start(program, arguments);
        tool.waitForFinished(120000);
        return QString::fromLocal8Bit(tool.readAll()) + (tool.exitCode() == 0 ? QString() : QStringLiteral("\nFAILED"));
    }

    static void setIdentity(TUser &user)
    {
        user.ApplicationName = QStringLiteral("Demo Mag");
        // The prefix contains a space, yet the badging checks expect org.example.demomag, so the
        // build must drop it before joining prefix and name.
        user.PackagePrefix = QStringLiteral("org. example");
        user.packageName = QStringLiteral("demomag");
        user.VersionCode = 7;
        user.VersionName = QStringLiteral("1.2");
        user.createThumbnail = 0;
    }

    std::unique_ptr<TImageInfo> picturePage(const QString &picture) const
    {
        // The same picture serves as the page's image and as its resource file.
        auto page = std::make_unique<TImageInfo>();
        page->setResourceImage(picture);
        page->setResourceFile(picture);
        return page;
    }

    std::unique_ptr<TImageInfo> pdfPage(const QString &pdf, int index, int type) const
    {
        // index is the zero-based PDF page. The resource image is the pdfpageN.png that
        // initTestCase writes, numbered index + 1, and type chooses whether the build keeps the
        // page as PDF or as a picture.
        auto page = std::make_unique<TImageInfo>();
        page->setResourceType(type);
        page->setResourceFile(pdf);
        page->setResourceIndex(index);
        page->setResourceImage(path(QStringLiteral("pdfpage%1.png").arg(index + 1)));
        return page;
    }

    // Page 1: a picture with audio and one object of every kind, an audio player whose file is
    // missing and a deleted picture, which the project file leaves out. Pages 2 and 3: pages 1 and 2 of the PDF kept as
    // PDF. Page 4: PDF page 3 kept as a picture.
    QString writeFullProject(const QString &name) const
    {
        TMagazine magazine;
        auto first = picturePage(path(QStringLiteral("media/P.JPG")));
        first->setAudioFile(path(QStringLiteral("media/song.mp3")));
        first->setSearchText(QStringLiteral("cover words"));
        TEmbeddedInfos &objects = first->embeddedInfos();
        // A link to page 2, placed on an 800 by 1000 page. Its width of 200 is 0.25 of the page
        // width, as images.xml later shows; the text's 400 becomes 0.5.
        objects.Add(MakeLink(100, 50, 200, 100, 800, 1000, elk_page, QStringLiteral("2")), et_Link);
        auto text = std::make_unique<TTextEmbeddedInfo>();
        SetGeometry(*text, 0, 0, 400, 250, 800, 1000);
        text->setText(QStringLiteral("Hello"));
        text->setFontSize(9);
        text->setFontColor(255);
        text->setBold(true);
        objects.Add(std::move(text), et_Text);
        objects.Add(std::make_unique<TImageEmbeddedInfo>(), et_Image); // no file: the placeholder
        auto deleted = std::make_unique<TImageEmbeddedInfo>();
        deleted->setResourceFile(path(QStringLiteral("media/deleted.png")));
        objects.Add(std::move(deleted), et_Image);
        auto web = std::make_unique<TAudioEmbeddedInfo>();
        web->setResourceType(ert_FromWeb);
        web->setResourceFile(QStringLiteral("https://example.org/a.mp3"));
        objects.Add(std::move(web), et_Audio);
        auto video = std::make_unique<TVideoEmbeddedInfo>();
        video->setResourceFile(path(QStringLiteral("media/clip.mp4")));
        objects.Add(std::move(video), et_Video);
        auto gif = std::make_unique<TGifEmbeddedInfo>();
        gif->setResourceFile(path(QStringLiteral("media/spin.gif")));
        objects.Add(std::move(gif), et_Gif);
        auto missing = std::make_unique<TAudioEmbeddedInfo>();
        missing->setResourceFile(path(QStringLiteral("media/gone.mp3")));
        objects.Add(std::move(missing), et_Audio);
        // Removes the fourth object (index 3), the picture using deleted.png. After that, the
        // video and the gif sit fifth and sixth, which matches the _5 and _6 in their asset names.
        objects.Delete(3);
        magazine.appendPage(std::move(first));
        magazine.appendPage(pdfPage(fPdf, 0, PageTypePdf));
        magazine.appendPage(pdfPage(fPdf, 1, PageTypePdf));
        magazine.appendPage(pdfPage(fPdf, 2, PageTypeImage));

        TUser user(QString{});
        setIdentity(user);
        user.addCover = true;
        user.coverPath = path(QStringLiteral("media/front.jpg"));
        const QString project = path(name);
        magazine.setProjectSettings(user);
        SaveProjectToFile(magazine, project);
        magazine.ClearPages();
        // The preview is set in the file: setting it on the object would compose the canvas
        // picture, which is no business of the build.
        QFile file(project);
        QDomDocument doc;
        if (!file.open(QIODevice::ReadOnly) || !doc.setContent(&file))
            return {};
        file.close();
        const QDomNodeList embeddeds = doc.elementsByTagName(QStringLiteral("embedded"));
        for (int i = 0; i < embeddeds.size(); ++i) {
            QDomElement e = embeddeds.at(i).toElement();
            // Type 4 is matched as the attribute text "4". In images.xml the row starting with 4
            // is the video, so only the video gets the preview, which becomes
            // embedded_preview1_5.png.
            if (e.attribute(QStringLiteral("embeddedType")) == QLatin1String("4"))
                e.setAttribute(QStringLiteral("previewImage"), path(QStringLiteral("media/preview.png")));
        }
        // A read, parse or write failure returns an empty path instead of a project.
        if (!WriteBytes(project, doc.toByteArray()))
            return {};
        return project;
    }

    QString writePictureProject(const QString &name, const QString &picture, int pdfType = -1,
                                const QString &pdf = {}) const
    {
        // One picture page, plus, when pdfType is zero or more, the first page of pdf kept in that
        // form. No cover is added.
        TMagazine magazine;
        magazine.appendPage(picturePage(picture));
        if (pdfType >= 0)
            magazine.appendPage(pdfPage(pdf, 0, pdfType));
        TUser user(QString{});
        setIdentity(user);
        user.addCover = false;
        const QString project = path(name);
        magazine.setProjectSettings(user);
        SaveProjectToFile(magazine, project);
        magazine.ClearPages();
        return project;
    }

    static QDomElement xmlOf(const TZipEntries &apk, const QString &entry)
    {
        // An entry that is absent or not XML gives a null element; lookups on it return empty
        // results, so the comparisons that follow fail rather than crash.
        QDomDocument doc;
        if (!doc.setContent(apk.contents.value(entry)))
            return {};
        return doc.documentElement();
    }

private slots:
    void initTestCase()
    {
        QVERIFY(fDir.isValid());
        PrepareBuildEnvironment(path(QStringLiteral("tmp")));

        fPdf = MakePdf(path(QStringLiteral("media")), QStringLiteral("brochure.pdf"), LinkedPdfPostScript());
        QVERIFY(!fPdf.isEmpty());
        // One small picture per PDF page, used as each pdfPage's resource image.
        for (int i = 1; i <= 3; ++i)
            QVERIFY(WritePicture(path(QStringLiteral("pdfpage%1.png").arg(i)), 60, 80, Qt::white));
        QVERIFY(WritePicture(path(QStringLiteral("media/P.JPG")), 800, 1000, Qt::darkGreen));
        QVERIFY(WritePicture(path(QStringLiteral("media/front.jpg")), 300, 400, Qt::blue));
        QVERIFY(WritePicture(path(QStringLiteral("media/preview.png")), 64, 48, Qt::gray));
        QVERIFY(WritePicture(path(QStringLiteral("media/deleted.png")), 10, 10, Qt::black));
        QVERIFY(WriteBytes(path(QStringLiteral("media/song.mp3")), QByteArray("ID3 not really music")));
        QVERIFY(WriteBytes(path(QStringLiteral("media/clip.mp4")), QByteArray("not really a video")));
        QVERIFY(WriteBytes(path(QStringLiteral("media/spin.gif")), QByteArray::fromHex("474946383961010001008000000000"
                                                                                       "00ffffff21f90400000000002c0000"
                                                                                       "0000010001000002024401003b")));

        fKeystore = path(QStringLiteral("keys/Demo.key"));
        // The keystore is made with the same store password the builds pass by default.
        QVERIFY(MakeBuildKeystore(fKeystore, fStorePassword));
    }

    // Builds the full project into a folder that does not exist yet and has a space in its name.
    // It then checks the CLI's output, the signature, the manifest identity, the absence of native
    // code, each entry's compression, the asset list, the thumbnail size, and the contents of
    // images.xml, search.xml and cover.xml.
    void fullMagazine()
    {
        const QString project = writeFullProject(QStringLiteral("full.xml"));
        const QString apk = path(QStringLiteral("out/new folder/full.apk"));
        const TRun run = build(project, apk);
        QVERIFY2(run.exitCode == 0, qPrintable(run.err));
        // The progress lines on stderr count steps, so [13/13] shows the run reached its last
        // step.
        QVERIFY2(run.err.contains(QStringLiteral("[13/13]")), qPrintable(run.err));
        QVERIFY2(run.err.contains(QStringLiteral("gone.mp3")), qPrintable(run.err)); // the skipped object

        const QString verify =
            runTool(QStringLiteral("apksigner"), {QStringLiteral("verify"), QStringLiteral("-v"), apk});
        QVERIFY2(verify.contains(QStringLiteral("Verifies")) && !verify.contains(QStringLiteral("FAILED")),
                 qPrintable(verify));
        const QString badging =
            runTool(QStringLiteral("aapt"), {QStringLiteral("dump"), QStringLiteral("badging"), apk});
        QVERIFY2(
            badging.contains(QStringLiteral("package: name='org.example.demomag' versionCode='7' versionName='1.2'")),
            qPrintable(badging));
        QVERIFY2(badging.contains(QStringLiteral("application-label:'Demo Mag'")), qPrintable(badging));
        // The PDF renderer is no native code: stores and device managers filter apps by it.
        QVERIFY2(!badging.contains(QStringLiteral("native-code")), qPrintable(badging));

        const TZipEntries entries = ReadZip(apk);
        QVERIFY(entries.ok);
        // Assets must be stored uncompressed, while classes.dex and the manifest must be deflated;
        // other entries may use either method.
        for (auto it = entries.methods.cbegin(); it != entries.methods.cend(); ++it) {
            if (it.key().startsWith(QLatin1String("assets/")))
                QVERIFY2(it.value() == ZIP_CM_STORE, qPrintable(it.key()));
            else if (it.key() == QLatin1String("classes.dex") || it.key() == QLatin1String("AndroidManifest.xml"))
                QVERIFY2(it.value() == ZIP_CM_DEFLATE, qPrintable(it.key()));
        }
        const QStringList expected{"assets/image1.JPG",
                                   "assets/audio1.mp3",
                                   "assets/thumbnail1.png",
                                   "assets/thumbnail4.png",
                                   "assets/pdffile1.pdf",
                                   "assets/image4.png",
                                   "assets/embedded_video1_5.mp4",
                                   "assets/embedded_preview1_5.png",
                                   "assets/embedded_gif1_6.gif",
                                   "assets/images.xml",
                                   "assets/cover.xml",
                                   "assets/cover.png",
                                   "assets/search.xml"};
        for (const QString &name : expected)
            QVERIFY2(entries.contents.contains(name), qPrintable(name));
        // Both PDF-kept pages come from the same PDF, so it is copied once as pdffile1.pdf and
        // both pages refer to that copy.
        QVERIFY(!entries.contents.contains(QStringLiteral("assets/pdffile2.pdf")));
        // A picture object without a file shows the placeholder picture of the program folder.
        QCOMPARE(entries.contents.contains(QStringLiteral("assets/embedded_image1_3.bmp")),
                 QFileInfo::exists(QStringLiteral(QUIRELL_PROGRAM_DIR "/Resources/image.bmp")));
        // The PDF reader scripts ship under pdfjs/, and no lib/ folder of native libraries is
        // added.
        QVERIFY(std::any_of(entries.methods.keyBegin(), entries.methods.keyEnd(),
                            [](const QString &n) { return n.startsWith(QLatin1String("pdfjs/")); }));
        QVERIFY(entries.contents.contains(QStringLiteral("pdfjs/pdf.min.js")));
        QVERIFY(std::none_of(entries.methods.keyBegin(), entries.methods.keyEnd(),
                             [](const QString &n) { return n.startsWith(QLatin1String("lib/")); }));
        QImage thumbnail;
        QVERIFY(thumbnail.loadFromData(entries.contents.value(QStringLiteral("assets/thumbnail1.png")), "PNG"));
        // The 800 by 1000 page picture becomes a 40 by 50 thumbnail, keeping its 4:5 shape.
        QCOMPARE(thumbnail.size(), QSize(40, 50));

        const QDomElement images = xmlOf(entries, QStringLiteral("assets/images.xml"));
        const QDomNodeList pages = images.elementsByTagName(QStringLiteral("image"));
        QCOMPARE(pages.size(), 4);
        QCOMPARE(pages.at(0).toElement().attribute("imageAudio"), QStringLiteral("audio1.mp3"));
        QCOMPARE(pages.at(1).toElement().attribute("imageSource"), QStringLiteral("pdffile1.pdf"));
        QCOMPARE(pages.at(2).toElement().attribute("imageSource"), QStringLiteral("pdffile1.pdf"));
        QCOMPARE(pages.at(3).toElement().attribute("imageSource"), QStringLiteral("image4.png"));
        QStringList firstPage;
        // Each object element is a child of the page's first child element. Each row joins the
        // object's type, relative width and text.
        for (QDomElement e = pages.at(0).firstChildElement().firstChildElement(); !e.isNull();
             e = e.nextSiblingElement())
            firstPage << e.attribute("embeddedType") + QLatin1Char(':') + e.attribute("width") + QLatin1Char(':')
                             + e.text();
        QCOMPARE(firstPage, QStringList({"0:0.250000:2", "1:0.500000:Hello", "2:0.000000:",
                                         "3:0.000000:https://example.org/a.mp3", "4:0.000000:embedded_video1_5.mp4",
                                         // the project reader looked the missing file up beside the project
                                         "5:0.000000:embedded_gif1_6.gif", "3:0.000000:" + path("gone.mp3")}));
        // The second object is the text object.
        const QDomElement text = pages.at(0).firstChildElement().firstChildElement().nextSiblingElement();
        QCOMPARE(text.attribute("fontSize"), QStringLiteral("9.00"));
        QCOMPARE(text.attribute("fontColor"), QStringLiteral("-65536"));
        QCOMPARE(text.attribute("bold"), QStringLiteral("True"));

        // PDF page 1 links to PDF page 3 (magazine page 4, index 3) and to the web;
        // PDF page 2 links to PDF page 1 (magazine index 1).
        QStringList pdfLinks;
        // Only the two PDF-kept pages carry links. Page 3, PDF page 3 kept as a picture, yields
        // none, so no expected row starts with 3.
        for (int p : {1, 2, 3}) {
            for (QDomElement e = pages.at(p).firstChildElement().firstChildElement(); !e.isNull();
                 e = e.nextSiblingElement())
                pdfLinks << QStringList{QString::number(p),
                                        e.attribute("linkType"),
                                        e.attribute("left"),
                                        e.attribute("top"),
                                        e.attribute("width"),
                                        e.attribute("height"),
                                        e.text()}
                                .join(QLatin1Char(' '));
        }
        // Sorted, so the order in which the build writes link elements plays no part in the check.
        pdfLinks.sort();
        // Link type 0 carries a magazine page index as its text and type 1 a web address.
        // Coordinates are fractions of the page.
        QCOMPARE(pdfLinks, QStringList({"1 0 0.100000 0.100000 0.400000 0.150000 3",
                                        "1 1 0.500000 0.800000 0.400000 0.100000 https://example.org/one",
                                        "2 0 0.100000 0.100000 0.400000 0.150000 1"}));

        const QDomElement search = xmlOf(entries, QStringLiteral("assets/search.xml"));
        const QDomNodeList texts = search.elementsByTagName(QStringLiteral("page"));
        // One page entry per magazine page. The third entry holds the text of PDF page 2, which
        // contains quirellword2.
        QCOMPARE(texts.size(), 4);
        QCOMPARE(texts.at(0).toElement().text(), QStringLiteral("cover words"));
        QVERIFY2(texts.at(2).toElement().text().contains(QStringLiteral("quirellword2")),
                 qPrintable(texts.at(2).toElement().text()));
        QCOMPARE(xmlOf(entries, QStringLiteral("assets/cover.xml")).firstChildElement("addCover").text(),
                 QStringLiteral("true"));

        // Nothing of the build stays behind in the temp work folder.
        const QStringList left =
            QDir(path(QStringLiteral("tmp/varnu/Quirell"))).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        // No folder whose name starts with Tessaly may stay at the top of the work folder.
        QVERIFY2(std::none_of(left.cbegin(), left.cend(),
                              [](const QString &n) { return n.startsWith(QLatin1String("Tessaly")); }),
                 qPrintable(left.join(' ')));
    }

    void adBuildOfPicturesOnly()
    {
        const QString project = writePictureProject(QStringLiteral("ads.xml"), path(QStringLiteral("media/P.JPG")));
        const QString apk = path(QStringLiteral("out/ads.apk"));
        // Adds a publisher id, an ad position and a named key alias, whose key password comes from
        // the same variable as the store password.
        const TRun run = build(project, apk,
                               {QStringLiteral("--ads"), QStringLiteral("pub-123"), QStringLiteral("--ad-position"),
                                QStringLiteral("top"), QStringLiteral("--alias"), QStringLiteral("demo"),
                                QStringLiteral("--keypass"), QStringLiteral("env:QUIRELL_TEST_STOREPASS")});
        QVERIFY2(run.exitCode == 0, qPrintable(run.err));
        const QString verify = runTool(QStringLiteral("apksigner"), {QStringLiteral("verify"), apk});
        QVERIFY2(!verify.contains(QStringLiteral("FAILED")), qPrintable(verify));
        const TZipEntries entries = ReadZip(apk);
        const QDomElement images = xmlOf(entries, QStringLiteral("assets/images.xml"));
        QCOMPARE(images.attribute("publishId"), QStringLiteral("pub-123"));
        // The position top is written to images.xml as 0.
        QCOMPARE(images.attribute("adPosition"), QStringLiteral("0"));
        // writePictureProject adds no cover, so no cover picture is packed.
        QVERIFY(!entries.contents.contains(QStringLiteral("assets/cover.png")));
        // Without PDF pages the reader's PDF renderer is left out.
        QVERIFY(std::none_of(entries.methods.keyBegin(), entries.methods.keyEnd(), [](const QString &n) {
            return n.startsWith(QLatin1String("pdfjs/")) || n.startsWith(QLatin1String("lib/"));
        }));
    }

    // v1 alone keeps the classic target level; v2 and v3 need the APK signer and target Android 15.
    void signingSchemes_data()
    {
        QTest::addColumn<QStringList>("extra");
        QTest::addColumn<bool>("v2");
        QTest::addColumn<bool>("v3");
        QTest::addColumn<int>("targetSdk");
        // Without --schemes only v1 is used, at target level 29. Any set that includes v2 raises
        // the target to 35.
        QTest::newRow("default") << QStringList{} << false << false << 29;
        QTest::newRow("v1 named") << QStringList{QStringLiteral("--schemes"), QStringLiteral("v1")} << false << false
                                  << 29;
        QTest::newRow("v1,v2,v3") << QStringList{QStringLiteral("--schemes"), QStringLiteral("v1,v2,v3")} << true
                                  << true << 35;
        QTest::newRow("v1,v2") << QStringList{QStringLiteral("--schemes"), QStringLiteral("v1,v2")} << true << false
                               << 35;
    }

    // Removes the APK of an earlier row first, so each row checks a freshly built file.
    // apksigner's verbose lines are matched word for word for all three schemes, used or not.
    // zipalign -c 4 checks that the entries are 4-byte aligned.
    void signingSchemes()
    {
        QFETCH(QStringList, extra);
        QFETCH(bool, v2);
        QFETCH(bool, v3);
        QFETCH(int, targetSdk);
        const QString project = writePictureProject(QStringLiteral("schemes.xml"), path(QStringLiteral("media/P.JPG")));
        const QString apk = path(QStringLiteral("schemes/schemes.apk"));
        QFile::remove(apk);
        const TRun run = build(project, apk, extra);
        QVERIFY2(run.exitCode == 0, qPrintable(run.err));

        const QString verify =
            runTool(QStringLiteral("apksigner"), {QStringLiteral("verify"), QStringLiteral("--verbose"), apk});
        QVERIFY2(!verify.contains(QStringLiteral("FAILED")), qPrintable(verify));
        // Builds, for example, "Verified using v2 scheme (APK Signature Scheme v2): true", and
        // "JAR signing" as the name for v1.
        const auto scheme = [](int n, bool used) {
            return QStringLiteral("Verified using v%1 scheme (%2): %3")
                .arg(n)
                .arg(n == 1 ? QStringLiteral("JAR signing") : QStringLiteral("APK Signature Scheme v%1").arg(n))
                .arg(used ? QStringLiteral("true") : QStringLiteral("false"));
        };
        QVERIFY2(verify.contains(scheme(1, true)), qPrintable(verify));
        QVERIFY2(verify.contains(scheme(2, v2)), qPrintable(verify));
        QVERIFY2(verify.contains(scheme(3, v3)), qPrintable(verify));

        const QString aligned = runTool(QStringLiteral("zipalign"), {QStringLiteral("-c"), QStringLiteral("4"), apk});
        QVERIFY2(!aligned.contains(QStringLiteral("FAILED")), qPrintable(aligned));
        const QString badging =
            runTool(QStringLiteral("aapt"), {QStringLiteral("dump"), QStringLiteral("badging"), apk});
        QVERIFY2(badging.contains(QStringLiteral("targetSdkVersion:'%1'").arg(targetSdk)), qPrintable(badging));
        QVERIFY2(
            badging.contains(QStringLiteral("package: name='org.example.demomag' versionCode='7' versionName='1.2'")),
            qPrintable(badging));
    }

    // A list without v1, a list naming an unknown v4 and an empty list must all be refused.
    void unknownSchemeRefused_data()
    {
        QTest::addColumn<QString>("schemes");
        QTest::newRow("no v1") << "v2,v3";
        QTest::newRow("unknown") << "v1,v4";
        QTest::newRow("empty") << "";
    }

    void unknownSchemeRefused()
    {
        QFETCH(QString, schemes);
        const QString project =
            writePictureProject(QStringLiteral("badschemes.xml"), path(QStringLiteral("media/P.JPG")));
        const QString apk = path(QStringLiteral("schemes/refused.apk"));
        const TRun run = build(project, apk, {QStringLiteral("--schemes"), schemes});
        // A refusal needs a nonzero exit and an error mentioning the scheme, and it must not leave
        // an APK behind.
        QVERIFY2(run.exitCode != 0 && run.err.contains(QStringLiteral("scheme")), qPrintable(run.err));
        QVERIFY(!QFileInfo::exists(apk));
    }

    // Two builds at the same time, each of a magazine of its own PDF: each APK carries its own
    // PDF's links and page texts, and neither build leaves its private folder behind.
    void twoBuildsAtOnceKeepTheirOwnPdf()
    {
        // A second PDF with its own web link and word, so the two APKs can be told apart.
        const QString otherPdf =
            MakePdf(path(QStringLiteral("media")), QStringLiteral("other.pdf"),
                    LinkedPdfPostScript(3, QStringLiteral("https://example.org/two"), QStringLiteral("otherword")));
        QVERIFY(!otherPdf.isEmpty());
        struct TBuild {
            QString pdf;
            QString webLink;
            QString word;
            QString apk;
            std::unique_ptr<QProcess> cli;
        };
        // apk and cli are filled in the loop. Both builds are started before either is waited on,
        // so the two runs overlap.
        TBuild builds[] = {{fPdf, QStringLiteral("https://example.org/one"), QStringLiteral("quirellword"), {}, {}},
                           {otherPdf, QStringLiteral("https://example.org/two"), QStringLiteral("otherword"), {}, {}}};
        for (int i = 0; i < 2; ++i) {
            const QString project =
                writePictureProject(QStringLiteral("at-once-%1.xml").arg(i), path(QStringLiteral("media/P.JPG")),
                                    PageTypePdf, builds[i].pdf);
            builds[i].apk = path(QStringLiteral("at-once/%1.apk").arg(i));
            builds[i].cli = startBuild(project, builds[i].apk);
        }
        for (TBuild &build : builds) {
            // Four minutes each; the second wait only starts after the first build has ended.
            QVERIFY(build.cli->waitForFinished(240000));
            QVERIFY2(build.cli->exitCode() == 0, build.cli->readAllStandardError().constData());
            const TZipEntries entries = ReadZip(build.apk);
            QVERIFY(entries.ok);
            QStringList webLinks;
            const QDomNodeList pages = xmlOf(entries, QStringLiteral("assets/images.xml")).elementsByTagName("image");
            QCOMPARE(pages.size(), 2);
            // Page index 1 is the PDF page. Only web links (type 1) are collected, and they must
            // be exactly this build's own.
            for (QDomElement e = pages.at(1).firstChildElement().firstChildElement(); !e.isNull();
                 e = e.nextSiblingElement())
                if (e.attribute("linkType") == QLatin1String("1"))
                    webLinks << e.text();
            QCOMPARE(webLinks, QStringList{build.webLink});
            const QString text = xmlOf(entries, QStringLiteral("assets/search.xml")).text();
            // The search text must hold this build's word for page 1, for example quirellword1.
            QVERIFY2(text.contains(build.word + QLatin1Char('1')), qPrintable(text));
        }
        QVERIFY2(jobFoldersLeft().isEmpty(), qPrintable(jobFoldersLeft().join(' ')));
    }

    // Cancel while the signer works: the build ends within 2 s, the APK built earlier stays as
    // it was, and the build's private folder goes.
    void cancelWhileSigningEndsWithinTwoSeconds()
    {
        // Incompressible page audio makes the signer and the aligner work long enough to be
        // caught at it.
        QByteArray noise(48 * 1024 * 1024, Qt::Uninitialized);
        // A fixed seed gives the same noise on every run. fillRange fills the 48 MiB as 12 Mi
        // 32-bit words.
        QRandomGenerator generator(7);
        generator.fillRange(reinterpret_cast<quint32 *>(noise.data()), noise.size() / int(sizeof(quint32)));
        QVERIFY(WriteBytes(path(QStringLiteral("media/long.mp3")), noise));
        // Frees the 48 MiB buffer once it is written to disk.
        noise.clear();
        TMagazine magazine;
        auto page = picturePage(path(QStringLiteral("media/P.JPG")));
        page->setAudioFile(path(QStringLiteral("media/long.mp3")));
        magazine.appendPage(std::move(page));
        TUser user(QString{});
        setIdentity(user);
        user.addCover = false;
        const QString apk = path(QStringLiteral("cancel/kept.apk"));
        // An earlier file at the destination, which the cancelled build must leave untouched.
        const QByteArray before("the APK published last week");
        QVERIFY(WriteBytes(apk, before));

        // TPublish is driven directly, with the same keystore and password as the CLI builds, so
        // that cancel can be called from this thread while the build runs elsewhere.
        TPublishChoice choice;
        choice.storeFile = fKeystore;
        choice.storePassword = fStorePassword;
        choice.destPath = apk;
        const TPublishParams params = MakePublishParams(choice);
        const TCoverConfig cover = MakeCoverConfig(user, magazine.customProperties());
        TPublish publish(magazine.pages(), cover, user);
        // progress is connected directly, so reached is written on the worker thread each time a
        // step is reported; hence the atomic.
        std::atomic_int reached{0};
        connect(
            &publish, &TPublish::progress, &publish, [&reached](int step, int, const QString &) { reached = step; },
            Qt::DirectConnection);
        // PublishBook runs on a pool thread and reports failure by throwing TAppError. The lambda
        // turns either outcome into text, so the result can be compared with CancelledText.
        QFuture<QString> outcome = QtConcurrent::run([&publish, &params]() -> QString {
            try {
                publish.PublishBook(params);
                return QStringLiteral("built");
            } catch (const TAppError &e) {
                return e.text();
            }
        });
        QElapsedTimer waited;
        waited.start();
        // Polls every 5 ms until step 12 is reported, the build ends or four minutes pass.
        while (reached < 12 && !outcome.isFinished() && waited.elapsed() < 240000)
            QThread::msleep(5);
        // A build that ended before reporting step 12 fails here instead of being cancelled too
        // late.
        QCOMPARE(reached.load(), 12);
        // A v1 build signed its tree in the step before; the aligner is at work on the archive
        // now, and a 48 MB archive keeps it busy for longer than this takes.
        QElapsedTimer stopping;
        stopping.start();
        publish.cancel();
        // result() blocks until PublishBook returns, so tookMs covers the whole wind-down after
        // cancel.
        const QString result = outcome.result();
        const qint64 tookMs = stopping.elapsed();
        QCOMPARE(result, TPublish::CancelledText);
        QVERIFY2(tookMs < 2000, qPrintable(QStringLiteral("%1 ms").arg(tookMs)));
        QFile kept(apk);
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QCOMPARE(kept.readAll(), before);
        // Only the old file may remain in the destination folder, with no hidden partial APK
        // beside it.
        QCOMPARE(QDir(path(QStringLiteral("cancel"))).entryList(QDir::Files | QDir::Hidden), QStringList{"kept.apk"});
        QVERIFY2(jobFoldersLeft().isEmpty(), qPrintable(jobFoldersLeft().join(' ')));
        // No process may still run with -archivefromstdin and this keystore in its command line.
        QCOMPARE(RunningProcessesWith({QStringLiteral("-archivefromstdin"), fKeystore}), 0);
        magazine.ClearPages();
        // Deletes the 48 MiB audio from the shared media folder.
        QFile::remove(path(QStringLiteral("media/long.mp3")));
    }

    // What killed builds left in the temp work folder goes at the next run; a running one's stays.
    void buildFoldersOfEndedRunsAreRemoved()
    {
        // live is a process that stays running for the whole test. ended is a child that exits at
        // once and is reaped, so its pid names a process that has already ended.
        QProcess live;
        live.start(QStringLiteral("sleep"), {QStringLiteral("60")});
        QVERIFY(live.waitForStarted());
        const pid_t ended = fork();
        if (ended == 0)
            _exit(0);
        waitpid(ended, nullptr, 0);
        const QString work = path(QStringLiteral("tmp/varnu/Quirell/"));
        // Folder names hold a prefix, a pid, the process start time and a random tail. A folder
        // counts as live only when both the pid and the start time match a running process.
        const QString liveStamp =
            QStringLiteral("quirell-%1-%2-").arg(live.processId()).arg(ProcessStartTime(live.processId()));
        const QString kept = work + QStringLiteral("build-") + liveStamp + QStringLiteral("aaaaaa");
        // Three folders must go: a build folder of the ended pid, one with the live pid but a
        // start time of 1, and a site- folder of the ended pid, which shows that site- folders are
        // cleaned as well.
        const QStringList removed{work + QStringLiteral("build-quirell-%1-4242-bbbbbb").arg(ended),
                                  // the live pid with another start time: a process that ended, its pid given again
                                  work + QStringLiteral("build-quirell-%1-1-cccccc").arg(live.processId()),
                                  work + QStringLiteral("site-quirell-%1-4242-dddddd").arg(ended)};
        for (const QString &folder : removed + QStringList{kept})
            QVERIFY(QDir().mkpath(folder + QStringLiteral("/Tessaly/assets")));
        // The cleanup must happen even in a run that fails at once on a project that does not
        // exist.
        const TRun run = build(path(QStringLiteral("no-such-project.xml")), path(QStringLiteral("out/none.apk")));
        QVERIFY2(run.exitCode == 1, qPrintable(run.err));
        QVERIFY(QFileInfo::exists(kept));
        for (const QString &folder : removed)
            QVERIFY2(!QFileInfo::exists(folder), qPrintable(folder));
        // Ends the sleep and removes the kept folder, so later tests find no build- folders in the
        // work folder.
        live.kill();
        live.waitForFinished();
        QDir(kept).removeRecursively();
    }

    // Five failures: a page picture that does not exist, a PDF cut to its first 300 bytes, a PDF
    // with owner and user passwords, a wrong keystore password, and a destination whose parent is
    // a plain file.
    void badInputKeepsDestination_data()
    {
        QTest::addColumn<QString>("case_");
        QTest::newRow("missing page picture") << "missing";
        QTest::newRow("damaged PDF") << "damaged";
        QTest::newRow("password-protected PDF") << "locked";
        QTest::newRow("wrong keystore password") << "password";
        QTest::newRow("destination folder is a file") << "unwritable";
    }

    void badInputKeepsDestination()
    {
        QFETCH(QString, case_);
        const QString picture = path(QStringLiteral("media/P.JPG"));
        QString project;
        QString expected;
        // Every case but the last builds to out/existing.apk itself, so a failing build must not
        // overwrite the file it would replace.
        QString apk = path(QStringLiteral("out/existing.apk"));
        QString password;
        if (case_ == QLatin1String("missing")) {
            const QString gone = path(QStringLiteral("media/missing.png"));
            project = writePictureProject(QStringLiteral("bad.xml"), gone);
            // Named as the project names it, not where the reader looked for it.
            expected = Msg(MediaMessages::FileMissing, gone);
        } else if (case_ == QLatin1String("damaged") || case_ == QLatin1String("locked")) {
            QString pdf;
            if (case_ == QLatin1String("damaged")) {
                QFile good(fPdf);
                QVERIFY(good.open(QIODevice::ReadOnly));
                pdf = path(QStringLiteral("media/damaged.pdf"));
                // Keeps only the first 300 bytes of the good PDF.
                QVERIFY(WriteBytes(pdf, good.readAll().left(300)));
            } else {
                pdf = MakePdf(path(QStringLiteral("media")), QStringLiteral("locked.pdf"), LinkedPdfPostScript(),
                              {QStringLiteral("-sOwnerPassword=own"), QStringLiteral("-sUserPassword=usr")});
                QVERIFY(!pdf.isEmpty());
            }
            project = writePictureProject(QStringLiteral("bad.xml"), picture, PageTypePdf, pdf);
            // The damaged and locked messages are looked up by their message numbers, with the PDF
            // path as argument.
            expected = Msg(case_ == QLatin1String("damaged") ? 244 : 245, pdf);
        } else if (case_ == QLatin1String("password")) {
            project = writePictureProject(QStringLiteral("bad.xml"), picture);
            password = QStringLiteral("not-the-password");
            expected = Msg(SigningMessages::WrongPassword);
        } else {
            // out/plain-file is made a file, so out/plain-file/existing.apk cannot be created.
            project = writePictureProject(QStringLiteral("bad.xml"), picture);
            QVERIFY(WriteBytes(path(QStringLiteral("out/plain-file")), "x"));
            apk = path(QStringLiteral("out/plain-file/existing.apk"));
        }
        const QByteArray before("an APK built earlier");
        // Written after the project in every case, so each case starts from the same earlier APK.
        QVERIFY(WriteBytes(path(QStringLiteral("out/existing.apk")), before));

        const TRun run = build(project, apk, {}, password);
        QVERIFY2(run.exitCode != 0, qPrintable(run.err));
        // The signer started beside the build is ended with it.
        QCOMPARE(RunningProcessesWith({QStringLiteral("-archivefromstdin"), fKeystore}), 0);
        // Only the trimmed expected message has to appear somewhere in stderr.
        QVERIFY2(run.err.contains(expected.trimmed()),
                 qPrintable(run.err + QStringLiteral(" / expected: ") + expected));
        QFile existing(path(QStringLiteral("out/existing.apk")));
        QVERIFY(existing.open(QIODevice::ReadOnly));
        QCOMPARE(existing.readAll(), before);
        // Only the files the tests put in out on purpose may be there; any other file, such as a
        // partial APK, fails the check.
        const QStringList outFiles = QDir(path(QStringLiteral("out"))).entryList(QDir::Files);
        QVERIFY2(std::none_of(outFiles.cbegin(), outFiles.cend(),
                              [](const QString &n) {
                                  return n != QLatin1String("existing.apk") && n != QLatin1String("full.apk")
                                         && n != QLatin1String("ads.apk") && n != QLatin1String("plain-file");
                              }),
                 qPrintable(outFiles.join(' ')));
        QVERIFY2(jobFoldersLeft().isEmpty(), qPrintable(jobFoldersLeft().join(' ')));
    }
};

// Generates a main that runs the slots with a QCoreApplication and no GUI.
QTEST_GUILESS_MAIN(TestPublish)
#include "tst_publish.moc"
