/*
 * Checks how TUser reads and writes its settings: an XML file of 80 elements under Configs in a
 * fixed order, and an older INI file read only when no XML file exists. The tests cover defaults,
 * a round trip of every property in PropertyTable, and how text, integers and booleans are parsed.
 * Unreadable, oversized or hostile files must leave the defaults, report lastLoadError for XML and
 * never be changed by loading. Saving over an unreadable file first keeps its bytes under a
 * .unreadable name. Every test shares one base path, and init clears its three files.
 */
#include "settings/user.h"
#include "xml/xmlhelper.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {
// The settings file's elements, in the order they are written.
const QStringList FileOrder =
    QStringLiteral(
        "loadProjectFile saveProjectFile loadPackageFile savePackageFile keyStorePath keyStorePassword "
        "newKeyStorePath apkPath admobPublishId packageName loadImagePath loadImageFolder loadPDFPath "
        "ApplicationName VersionCode VersionName PackagePrefix magazineType qualityType qualityValue clearCache "
        "pdfStorage gsPath applicationIcon loadingIcon thumbnailIcon createThumbnail imageAudioFile androidSdk "
        "coverPath lockOrientation orientationType needAudio in_Start in_Ok in_Cancel in_Return in_Cover "
        "in_Author in_Blog in_Contact in_Website in_Description in_Bookmark in_AddBookmark in_FirstPage "
        "in_LastPage in_BitmapOOM in_NextNotReady in_Error in_InputNumber in_NoSDCard in_NoNumber "
        "in_DelBookMark in_NeedTitle author website description blog_url contact_email showAuthor showBlog "
        "showContact gsPathType addCover textDirection embeddedImagePath embeddedAudioPath embeddedVideoPath "
        "runAppPath embeddedGifPath adPosition embeddedPreviewImage in_FlipSound in_PageMusic "
        "in_LeftWallpaper in_RightWallpaper in_SetWallpaper in_Bookmarks pdfEngine")
        .split(' ');

void write(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    // A failing QVERIFY only returns from this helper, so the caller goes on without the file.
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

QByteArray read(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QByteArray configs(const QByteArray &children)
{
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Configs>" + children + "</Configs>";
}
} // namespace

class TestUser : public QObject {
    Q_OBJECT
    QTemporaryDir fDir;
    QString base() const { return fDir.filePath("UserConfig"); }

private slots:
    void init()
    {
        // All tests share fDir, so each starts without the files an earlier test wrote or set
        // aside.
        QFile::remove(base() + ".xml");
        QFile::remove(base() + ".ini");
        QFile::remove(base() + ".xml.unreadable");
    }

    void initialValues()
    {
        const TUser user(base());
        QCOMPARE(user.UserConfigFilePath_xml(), base() + ".xml");
        QCOMPARE(user.UserConfigFilePath_ini(), base() + ".ini");
        QCOMPARE(user.VersionCode, 1);
        QCOMPARE(user.qualityType, 1);
        QCOMPARE(user.qualityValue, 96);
        QCOMPARE(user.adPosition, 1);
        QVERIFY(user.showAuthor && user.addCover);
        QVERIFY(!user.showBlog && !user.showContact && !user.lockOrientation && !user.needAudio);
        QCOMPARE(user.magazineType + user.clearCache + user.pdfStorage + user.gsPathType + user.textDirection
                     + user.pdfEngine,
                 0);
        QVERIFY(user.ApplicationName.isEmpty() && user.in_Bookmarks.isEmpty());
    }

    void savesEveryPropertyInOrder()
    {
        TUser user(base());
        user.ApplicationName = "Mag";
        user.SaveConfigs();
        const TXmlHelper xml(base() + ".xml", xhm_read_file);
        QCOMPARE(xml.RootNode().tagName(), QString("Configs"));
        QStringList names;
        for (QDomElement e = xml.RootNode().firstChildElement(); !e.isNull(); e = e.nextSiblingElement())
            names << e.tagName();
        // 80 elements are written although only ApplicationName was set, so every property is
        // saved, default or not.
        QCOMPARE(names.size(), 80);
        QCOMPARE(names, FileOrder);
        QCOMPARE(TXmlHelper::getValueOfChild(xml.RootNode(), "showAuthor"), QString("true"));
        QCOMPARE(TXmlHelper::getValueOfChild(xml.RootNode(), "showBlog"), QString("false"));
        QCOMPARE(TXmlHelper::getValueOfChild(xml.RootNode(), "qualityValue"), QString("96"));
        QCOMPARE(TXmlHelper::getValueOfChild(xml.RootNode(), "ApplicationName"), QString("Mag"));
        const QFileDevice::Permissions mode = QFile::permissions(base() + ".xml");
        QVERIFY(mode.testFlags(QFileDevice::ReadOwner | QFileDevice::WriteOwner));
        // In QFileDevice the mask 0x00FF holds the group and other flags.
        QCOMPARE(mode & 0x00FF, 0); // nothing for group or others: it holds the keystore password
    }

    void everyValueSurvivesARoundTrip()
    {
        TUser out(base());
        int n = 0;
        for (const TUser::TProperty &p : TUser::PropertyTable()) {
            ++n;
            // Each field gets a value unlike its default: text with markup characters, quotes and
            // a non-ASCII letter to test escaping, a negative number unique to its position, or a
            // flipped boolean.
            std::visit(
                [&](auto field) {
                    using T = std::remove_reference_t<decltype(out.*field)>;
                    if constexpr (std::is_same_v<T, QString>)
                        out.*field = QStringLiteral("value %1 <&> \"ü\"").arg(n);
                    else if constexpr (std::is_same_v<T, int>)
                        out.*field = -n;
                    else
                        out.*field = !(out.*field);
                },
                p.field);
        }
        out.SaveConfigs();
        TUser in(base());
        in.LoadConfigs();
        QVERIFY(in.lastLoadError().isEmpty());
        for (const TUser::TProperty &p : TUser::PropertyTable())
            std::visit([&](auto field) { QVERIFY2(in.*field == out.*field, qPrintable(p.name.toString())); }, p.field);
    }

    void loadsXmlValues_data()
    {
        QTest::addColumn<QByteArray>("children");
        QTest::addColumn<QString>("applicationName");
        QTest::addColumn<int>("versionCode");
        QTest::addColumn<bool>("showAuthor");
        QTest::addColumn<bool>("showBlog");
        // TRUE in upper case reads as true, and a missing VersionCode keeps its default of 1.
        QTest::newRow("VersionCode missing, TRUE")
            << QByteArray("<showAuthor>TRUE</showAuthor>") << "" << 1 << true << false;
        // CDATA content is read as text, and True reads as true.
        QTest::newRow("True and false") << QByteArray(
            "<showAuthor><![CDATA[false]]></showAuthor><showBlog>True</showBlog>")
                                        << "" << 1 << false << true;
        // yes and 1 are not read as booleans, so showAuthor and showBlog keep true and false.
        QTest::newRow("yes leaves the value")
            << QByteArray("<showAuthor>yes</showAuthor><showBlog>1</showBlog>") << "" << 1 << true << false;
        // 12x does not parse, so VersionCode keeps 1, while ApplicationName in the same file is
        // still read.
        QTest::newRow("malformed integer kept")
            << QByteArray("<VersionCode>12x</VersionCode><ApplicationName>A</ApplicationName>") << "A" << 1 << true
            << false;
        // Spaces around 42 in CDATA are allowed.
        QTest::newRow("integer read") << QByteArray("<VersionCode><![CDATA[ 42 ]]></VersionCode>") << "" << 42 << true
                                      << false;
        QTest::newRow("empty integer kept") << QByteArray("<VersionCode></VersionCode>") << "" << 1 << true << false;
        // Of two elements with the same name, the first is used.
        QTest::newRow("first of two elements")
            << QByteArray("<ApplicationName>one</ApplicationName><ApplicationName>two</ApplicationName>") << "one" << 1
            << true << false;
    }
    void loadsXmlValues()
    {
        QFETCH(QByteArray, children);
        QFETCH(QString, applicationName);
        QFETCH(int, versionCode);
        QFETCH(bool, showAuthor);
        QFETCH(bool, showBlog);
        write(base() + ".xml", configs(children));
        TUser user(base());
        user.ApplicationName = "before"; // a text the file lacks becomes empty
        user.LoadConfigs();
        QCOMPARE(user.ApplicationName, applicationName);
        QCOMPARE(user.VersionCode, versionCode);
        QCOMPARE(user.showAuthor, showAuthor);
        QCOMPARE(user.showBlog, showBlog);
    }

    void xmlWinsOverIni()
    {
        write(base() + ".xml", configs("<ApplicationName>from xml</ApplicationName>"));
        write(base() + ".ini", "[Configs]\nApplicationName=from ini\nVersionCode=7\n");
        TUser user(base());
        user.LoadConfigs();
        QCOMPARE(user.ApplicationName, QString("from xml"));
        // VersionCode stays 1 although the INI sets 7: once the XML file exists, the INI is not
        // read at all.
        QCOMPARE(user.VersionCode, 1);
    }

    void legacyIni()
    {
        write(base() + ".ini", "[Configs]\nApplicationName=Old, with comma\nVersionCode=7\nqualityValue=abc\n"
                               "showAuthor=0\naddCover=false\n");
        TUser user(base());
        user.author = "kept";
        user.LoadConfigs();
        // The comma stays part of the text.
        QCOMPARE(user.ApplicationName, QString("Old, with comma"));
        QCOMPARE(user.VersionCode, 7);
        // abc is not an integer, so qualityValue keeps 96.
        QCOMPARE(user.qualityValue, 96);
        // A key the INI lacks leaves the field as it was, unlike a text missing from the XML.
        QCOMPARE(user.author, QString("kept"));
        QVERIFY(user.showAuthor);
        // Both 0 and false leave showAuthor and addCover at true.
        QVERIFY(user.addCover);
        // Loading an INI writes no XML file.
        QVERIFY(!QFileInfo::exists(base() + ".xml"));
    }

    // Start-up must go on whatever the files hold, and reading must never change them.
    void unreadableFilesChangeNothing_data()
    {
        QTest::addColumn<QString>("suffix");
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("no files") << "" << QByteArray();
        QTest::newRow("truncated xml") << ".xml" << QByteArray("<?xml version=\"1.0\"?><Configs><VersionCode>5</Vers");
        QTest::newRow("empty xml") << ".xml" << QByteArray();
        // The explicit length 12 keeps the bytes after the leading zero byte.
        QTest::newRow("binary xml") << ".xml" << QByteArray("\x00\xff\xfe garbage", 12);
        QTest::newRow("entity bomb xml")
            << ".xml"
            << QByteArray("<!DOCTYPE c [<!ENTITY a \"aaaaaaaaaa\">]><Configs><author>&a;&a;</author></Configs>");
        QTest::newRow("garbage ini") << ".ini" << QByteArray("\x00\x01[[[=\n=x\n[Configs\nVersionCode", 31);
    }
    void unreadableFilesChangeNothing()
    {
        QFETCH(QString, suffix);
        QFETCH(QByteArray, content);
        if (!suffix.isEmpty())
            write(base() + suffix, content);
        const QStringList before = QDir(fDir.path()).entryList(QDir::Files);
        TUser user(base());
        user.LoadConfigs();
        QCOMPARE(user.VersionCode, 1);
        QVERIFY(user.showAuthor);
        QVERIFY(user.author.isEmpty());
        // Only a broken XML file reports an error; no files or a garbage INI load silently with
        // the defaults.
        QCOMPARE(user.lastLoadError().isEmpty(), suffix != ".xml");
        // Loading creates, removes and renames no file.
        QCOMPARE(QDir(fDir.path()).entryList(QDir::Files), before);
        if (!suffix.isEmpty())
            QCOMPARE(read(base() + suffix), content);
    }

    // A settings file too large, or holding a value too long, is not read; the message says
    // which element holds it without echoing all of it.
    void oversizedSettingsAreNotRead_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<qint64>("size"); // the file is grown, sparse, to this size when above 0
        QTest::addColumn<QString>("error");
        QTest::newRow("a name of 2 M characters")
            << configs("<VersionCode>5</VersionCode>\n<ApplicationName>" + QByteArray(2 << 20, 'n')
                       + "</ApplicationName>")
            << qint64(0) << "longer than 1048576 characters in element \"ApplicationName\" at line 3";
        QTest::newRow("an attribute of 2 M characters")
            << configs("<VersionCode x=\"" + QByteArray(2 << 20, 'a') + "\">5</VersionCode>") << qint64(0)
            << "in attribute \"x\" of element \"VersionCode\" at line 2";
        // 65 << 20 bytes is 65 MiB, above the 64 MB limit; resize grows the small file sparsely.
        QTest::newRow("a file of 65 MB") << configs("<VersionCode>5</VersionCode>") << qint64(65)
                                         << "larger than 64 MB";
    }
    void oversizedSettingsAreNotRead()
    {
        QFETCH(QByteArray, content);
        QFETCH(qint64, size);
        QFETCH(QString, error);
        write(base() + ".xml", content);
        if (size > 0)
            QVERIFY(QFile::resize(base() + ".xml", size << 20));
        TUser user(base());
        user.LoadConfigs();
        QCOMPARE(user.VersionCode, 1);
        QVERIFY2(user.lastLoadError().contains(error), qPrintable(user.lastLoadError().left(600)));
        // A message under 600 characters cannot quote the 2 M value.
        QVERIFY2(user.lastLoadError().size() < 600, "the message echoes the whole value");
        // The file is deleted at once so a 65 MB file does not stay in the shared folder.
        QFile::remove(base() + ".xml");
    }

    void saveKeepsAnUnreadableFileAside()
    {
        const QByteArray broken = "<Configs><author>half";
        write(base() + ".xml", broken);
        TUser user(base());
        user.LoadConfigs();
        user.SaveConfigs();
        // Saving after a failed load moves the broken bytes to .xml.unreadable and writes a new
        // file, which then loads without error.
        QCOMPARE(read(base() + ".xml.unreadable"), broken);
        TUser again(base());
        again.LoadConfigs();
        QVERIFY(again.lastLoadError().isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestUser)
#include "tst_user.moc"
