/*
 * Tests the writers and readers of the reader app's asset files: images.xml built from pages,
 * objects and PDF link responses, the cover config file, the link and search request files, and
 * the number and colour formats they share. Most cases build a TMagazineFixture, write it through
 * imagesXml into an in-memory buffer and parse the result with QDomDocument. Attributes are
 * compared as lists, so a missing attribute shows as "<missing>" rather than as empty. Attribute
 * order is checked separately with QXmlStreamReader, which keeps the order of the file. The cases
 * that use files work in a QTemporaryDir of their own.
 */
#include "app/apperror.h"
#include "settings/user.h"
#include "publish/assetformats.h"
#include "publish/coverxmlwriter.h"
#include "publish/imagesxmlwriter.h"
#include "publish/pageparamparser.h"
#include "model/gifembeddedinfo.h"
#include "model/textembeddedinfo.h"
#include "model/videoembeddedinfo.h"
#include "support/pagefixtures.h"

#include <QBuffer>
#include <QDomDocument>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <QtTest>

#include <limits>

// The reader app's asset files, written into buffers and read back as the reader would.
class TestAssetWriters : public QObject {
    Q_OBJECT

    static QDomElement parse(const QByteArray &xml)
    {
        QDomDocument doc;
        // Text that does not parse gives a null element, so the comparisons that follow fail
        // rather than crash.
        if (!doc.setContent(xml))
            return {};
        return doc.documentElement();
    }

    // Returns the values in the order of names, using the "<missing>" placeholder so that an
    // absent attribute differs from an empty one.
    static QStringList attributes(const QDomElement &e, const QStringList &names)
    {
        QStringList values;
        for (const QString &name : names)
            values << (e.hasAttribute(name) ? e.attribute(name) : QStringLiteral("<missing>"));
        return values;
    }

    // A picture page with one object of every kind (the third one deleted), then two pages
    // that show pages 1 and 2 of one PDF.
    struct TMagazineFixture {
        // The records own the pages, and pages holds raw pointers to them in the same order, so
        // the fixture must stay alive while pages is in use.
        std::vector<std::unique_ptr<TImageInfo>> records;
        TImageInfoList pages;

        TMagazineFixture()
        {
            auto page = std::make_unique<TImageInfo>();
            page->setFileInApk(QStringLiteral("image1.JPG"));
            page->setThumbnailPath(QStringLiteral("thumbnail1.png"));
            page->setAudioInApk(QStringLiteral("audio1.mp3"));
            TEmbeddedInfos &objects = page->embeddedInfos();
            // A box at 100,50 of 200 x 100 on an 800 x 1000 page is written as 0.125, 0.05, 0.25 x
            // 0.1.
            objects.Add(
                MakeLink(100, 50, 200, 100, 800, 1000, elk_web, QStringLiteral("https://example.org/a?b=1&c=2")),
                et_Link);
            auto text = std::make_unique<TTextEmbeddedInfo>();
            SetGeometry(*text, 0, 0, 400, 250, 800, 1000);
            // The "]]>" must come back whole, even where the writer uses CDATA.
            text->setText(QStringLiteral("Hello ]]> world"));
            text->setFontSize(9);
            // Windows colours: 255 is expected as -65536 and 16711680 as -16776961 once converted.
            text->setFontColor(255);
            text->setBold(true);
            text->setBackgroundColor(16711680);
            objects.Add(std::move(text), et_Text);
            // This third object, at index 2, is removed by Delete(2) below, so only the picture at
            // 400,500 appears in the output.
            auto deleted = std::make_unique<TImageEmbeddedInfo>();
            deleted->setResourceFile(QStringLiteral("embedded_image1_3.png"));
            objects.Add(std::move(deleted), et_Image);
            auto picture = std::make_unique<TImageEmbeddedInfo>();
            SetGeometry(*picture, 400, 500, 400, 500, 800, 1000);
            picture->setResourceFile(QStringLiteral("embedded_image1_4.bmp"));
            // Click type 0 with description "2" comes out as clickType=0 and the text "2".
            picture->setClickType(0);
            picture->setClickDesc(QStringLiteral("2"));
            objects.Add(std::move(picture), et_Image);
            auto audio = std::make_unique<TAudioEmbeddedInfo>();
            // A sound from the web is written with resourceType=1 and its address as the element
            // text.
            audio->setResourceType(ert_FromWeb);
            audio->setResourceFile(QStringLiteral("https://example.org/song.mp3"));
            objects.Add(std::move(audio), et_Audio);
            auto video = std::make_unique<TVideoEmbeddedInfo>();
            video->setResourceFile(QStringLiteral("embedded_video1_6.mp4"));
            // The merged image is not written out: previewImage is expected to be empty.
            video->setMergedImage(QStringLiteral("unused.png"));
            objects.Add(std::move(video), et_Video);
            auto gif = std::make_unique<TGifEmbeddedInfo>();
            objects.Add(std::move(gif), et_Gif);
            objects.Delete(2);
            records.push_back(std::move(page));
            // Two pages from one PDF; the second comes out with imageType 1 and imageIndex 1,
            // taken from its resource index.
            for (int pdfIndex : {0, 1}) {
                auto pdfPage = std::make_unique<TImageInfo>();
                pdfPage->setResourceType(PageTypePdf);
                pdfPage->setResourceFile(QStringLiteral("/data/Brochure.PDF"));
                pdfPage->setResourceIndex(pdfIndex);
                pdfPage->setFileInApk(QStringLiteral("pdffile1.PDF"));
                records.push_back(std::move(pdfPage));
            }
            for (const auto &record : records)
                pages.append(record.get());
        }
    };

    // Writes images.xml into memory; publishId is empty unless one is given.
    static QByteArray imagesXml(const TImageInfoList &pages, const TLinkResponseList &links, const TUser &user,
                                const QString &publishId = {})
    {
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        TImagesXmlWriter(pages, links, publishId, user).write(buffer);
        return buffer.data();
    }

private slots:
    void toAndroidColor_data()
    {
        QTest::addColumn<int>("windowsColor");
        QTest::addColumn<qint32>("android");
        // The expected values treat a Windows colour as 0x00BBGGRR and give a signed Android
        // 0xAARRGGBB with alpha set to ff; for example, 255 (red in the low byte) becomes
        // 0xFFFF0000, which is -65536.
        QTest::newRow("black") << 0 << qint32(-16777216);
        QTest::newRow("white") << 16777215 << qint32(-1);
        QTest::newRow("red") << 255 << qint32(-65536);
        QTest::newRow("blue") << 16711680 << qint32(-16776961);
        // 0x7f00ff00 loses its top byte, keeps green 0xff in the middle and gains full alpha,
        // giving 0xff00ff00.
        QTest::newRow("top byte ignored") << int(0x7f00ff00) << qint32(0xff00ff00);
        QTest::newRow("negative input") << -1 << qint32(-1);
    }

    void toAndroidColor()
    {
        QFETCH(int, windowsColor);
        QFETCH(qint32, android);
        QCOMPARE(ToAndroidColor(windowsColor), android);
    }

    void formatFraction_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        // Fixed notation with six decimals.
        QTest::newRow("half") << 0.5 << "0.500000";
        QTest::newRow("one") << 1.0 << "1.000000";
        QTest::newRow("quarter") << 200.0 / 800.0 << "0.250000";
        QTest::newRow("third") << 1.0 / 3.0 << "0.333333";
        // 1/128 = 0.0078125 lies exactly halfway and rounds to the even 0.007812, while 3/128 =
        // 0.0234375 rounds up to the even 0.023438.
        QTest::newRow("tie rounds to even") << 1.0 / 128.0 << "0.007812";
        QTest::newRow("tie rounds up to even") << 3.0 / 128.0 << "0.023438";
        // A value that rounds to zero prints without a minus sign.
        QTest::newRow("tiny negative is zero") << -1e-9 << "0.000000";
        QTest::newRow("large, no exponent") << 1e20 << "100000000000000000000.000000";
        QTest::newRow("negative") << -0.25 << "-0.250000";
    }

    void formatFraction()
    {
        QFETCH(double, value);
        QFETCH(QString, text);
        QCOMPARE(FormatFraction(value), text);
    }

    void fontSize_data()
    {
        QTest::addColumn<int>("size");
        QTest::addColumn<QString>("text");
        // Font sizes are written with two decimals.
        QTest::newRow("9") << 9 << "9.00";
        QTest::newRow("12") << 12 << "12.00";
        QTest::newRow("0") << 0 << "0.00";
    }

    void fontSize()
    {
        QFETCH(int, size);
        QFETCH(QString, text);
        QCOMPARE(FormatFontSize(size), text);
    }

    void imagesXmlRootAndPages()
    {
        TMagazineFixture magazine;
        TUser user(QString{});
        // The < and > check that the name is escaped as an attribute and reads back unchanged.
        user.ApplicationName = QStringLiteral("My <Mag>");
        user.adPosition = 0;
        user.textDirection = 1;
        // createThumbnail 0 gives showThumbnail "true"; imagesXmlWithoutThumbnails shows that 2
        // gives "false".
        user.createThumbnail = 0;
        const QDomElement root = parse(imagesXml(magazine.pages, {}, user, QStringLiteral("pub-1")));
        QCOMPARE(root.tagName(), QStringLiteral("images"));
        QCOMPARE(attributes(root, {"publishId", "ApplicationName", "adPosition", "showThumbnail", "textDirection"}),
                 QStringList({"pub-1", "My <Mag>", "0", "true", "1"}));
        const QDomNodeList images = root.elementsByTagName(QStringLiteral("image"));
        // One picture page plus two PDF pages.
        QCOMPARE(images.size(), 3);
        const QStringList pageAttributes{"imageType", "imageIndex", "imageSource", "thumbnailSource", "imageAudio"};
        QCOMPARE(attributes(images.at(0).toElement(), pageAttributes),
                 QStringList({"0", "0", "image1.JPG", "thumbnail1.png", "audio1.mp3"}));
        // The second PDF page has type 1, PDF index 1, the PDF's name in the APK, and empty
        // thumbnail and audio.
        QCOMPARE(attributes(images.at(2).toElement(), pageAttributes), QStringList({"1", "1", "pdffile1.PDF", "", ""}));
        // Every page has an embeddeds element, even when it holds no objects.
        for (int i = 0; i < images.size(); ++i)
            QVERIFY(!images.at(i).firstChildElement(QStringLiteral("embeddeds")).isNull());
    }

    void imagesXmlObjects()
    {
        TMagazineFixture magazine;
        TUser user(QString{});
        const QDomElement root = parse(imagesXml(magazine.pages, {}, user));
        // The objects of the first image, the picture page.
        const QDomElement embeddeds = root.firstChildElement().firstChildElement(QStringLiteral("embeddeds"));
        QStringList rows;
        for (QDomElement e = embeddeds.firstChildElement(); !e.isNull(); e = e.nextSiblingElement()) {
            // Each row joins the common box attributes, whichever kind-specific attributes are
            // present, and the element text, separated by '|'.
            QStringList row = attributes(e, {"embeddedType", "left", "top", "width", "height", "transparency"});
            for (const QString &name :
                 {"linkType", "fontType", "fontSize", "fontColor", "bold", "italic", "underline", "fillBackground",
                  "backgroundColor", "imageSource", "clickType", "resourceType", "previewImage"}) {
                if (e.hasAttribute(name))
                    row << QStringLiteral("%1=%2").arg(name, e.attribute(name));
            }
            row << e.text();
            rows << row.join(QLatin1Char('|'));
        }
        // Link and text boxes are divided by the 800 x 1000 page; objects whose geometry was never
        // set come out as zeros; every object has transparency 100.
        QCOMPARE(rows,
                 QStringList({
                     "0|0.125000|0.050000|0.250000|0.100000|100|linkType=1|https://example.org/a?b=1&c=2",
                     "1|0.000000|0.000000|0.500000|0.250000|100|fontType=0|fontSize=9.00|fontColor=-65536|bold=True|"
                     "italic=False|underline=False|fillBackground=False|backgroundColor=-16776961|Hello ]]> world",
                     "2|0.500000|0.500000|0.500000|0.500000|100|imageSource=embedded_image1_4.bmp|clickType=0|2",
                     "3|0.000000|0.000000|0.000000|0.000000|100|resourceType=1|https://example.org/song.mp3",
                     "4|0.000000|0.000000|0.000000|0.000000|100|resourceType=0|previewImage=|embedded_video1_6.mp4",
                     "5|0.000000|0.000000|0.000000|0.000000|100|",
                 }));
    }

    // Attribute names in file order, per element: "tag" or "tag:embeddedType" for objects.
    static QHash<QString, QStringList> attributeOrders(const QByteArray &xml)
    {
        // Keeps only the first element with attributes for each key, so the fixture's own objects
        // decide the order for their kinds.
        QHash<QString, QStringList> orders;
        QXmlStreamReader reader(xml);
        while (!reader.atEnd()) {
            if (reader.readNext() != QXmlStreamReader::StartElement)
                continue;
            QStringList names;
            for (const QXmlStreamAttribute &a : reader.attributes())
                names << a.name().toString();
            QString key = reader.name().toString();
            // All objects share one tag, so their type keeps each kind under its own key.
            if (key == QLatin1String("embedded"))
                key += QLatin1Char(':') + reader.attributes().value(QLatin1String("embeddedType")).toString();
            if (!names.isEmpty() && !orders.contains(key))
                orders.insert(key, names);
        }
        return orders;
    }

    void assetAttributesComeInFileOrder_data()
    {
        QTest::addColumn<QString>("element");
        QTest::addColumn<QStringList>("expected");
        const QStringList common{"embeddedType", "left", "top", "width", "height", "transparency"};
        QTest::newRow("images") << "images"
                                << QStringList{"publishId", "ApplicationName", "adPosition", "showThumbnail",
                                               "textDirection"};
        QTest::newRow("image") << "image"
                               << QStringList{"imageType", "imageIndex", "imageSource", "thumbnailSource",
                                              "imageAudio"};
        QTest::newRow("link") << "embedded:0" << common + QStringList{"linkType"};
        QTest::newRow("text") << "embedded:1"
                              << common + QStringList{"fontType", "fontSize",  "fontColor",      "bold",
                                                      "italic",   "underline", "fillBackground", "backgroundColor"};
        QTest::newRow("picture") << "embedded:2" << common + QStringList{"imageSource", "clickType"};
        QTest::newRow("audio") << "embedded:3" << common + QStringList{"resourceType"};
        QTest::newRow("video") << "embedded:4" << common + QStringList{"resourceType", "previewImage"};
        QTest::newRow("GIF") << "embedded:5" << common;
        // This element comes from the cover file rather than from images.xml.
        QTest::newRow("custom property") << "property" << QStringList{"key", "value"};
    }

    // The order the reader's file formats give, the same in every build (the DOM's own order
    // changes from one run of the program to the next).
    void assetAttributesComeInFileOrder()
    {
        QFETCH(QString, element);
        QFETCH(QStringList, expected);
        TMagazineFixture magazine;
        TUser user(QString{});
        // The link response gives the PDF page a link object as well; the fixture's own link, seen
        // first, sets the order for embedded:0.
        const TLinkResponseList links{TLinkResponse{1, 0.1, 0.2, 0.3, 0.4, 1, QStringLiteral("https://example.org/")}};
        QHash<QString, QStringList> orders =
            attributeOrders(imagesXml(magazine.pages, links, user, QStringLiteral("p")));
        TCoverConfig cover;
        cover.customConfig =
            std::make_shared<TCustomContent>(TCustomInfoList{{QStringLiteral("k"), QStringLiteral("v")}});
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        TCoverXmlWriter(cover).write(buffer);
        // Adds the cover file's keys to the map, replacing any key that is already there.
        orders.insert(attributeOrders(buffer.data()));
        // On failure the message lists the keys that were found.
        QVERIFY2(orders.contains(element), qPrintable(orders.keys().join(' ')));
        QCOMPARE(orders.value(element), expected);
    }

    void imagesXmlPdfLinks_data()
    {
        QTest::addColumn<int>("linkType");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("text");
        // A page number that the magazine shows stays a number; page 7, which no page of the
        // magazine shows, is written as -1.
        QTest::newRow("page shown by the magazine") << 0 << "2"
                                                    << "2";
        QTest::newRow("page left out") << 0 << "7"
                                       << "-1";
        QTest::newRow("web address") << 1 << "https://example.org/x"
                                     << "https://example.org/x";
    }

    void imagesXmlPdfLinks()
    {
        QFETCH(int, linkType);
        QFETCH(QString, value);
        QFETCH(QString, text);
        TMagazineFixture magazine;
        TUser user(QString{});
        // This response lands on the second image, the first PDF page; the assertions below find
        // it there and nowhere else.
        const TLinkResponseList links{TLinkResponse{1, 0.1, 0.2, 0.3, 0.4, linkType, value}};
        const QDomElement root = parse(imagesXml(magazine.pages, links, user));
        const QDomNodeList images = root.elementsByTagName(QStringLiteral("image"));
        // The picture page keeps its own first object, the fixture's link.
        QVERIFY(images.at(0).firstChildElement().firstChildElement().attribute("embeddedType") == "0"); // own object
        const QDomElement link = images.at(1).firstChildElement().firstChildElement();
        QCOMPARE(attributes(link, {"embeddedType", "left", "top", "width", "height", "transparency", "linkType"}),
                 QStringList({"0", "0.100000", "0.200000", "0.300000", "0.400000", "100", QString::number(linkType)}));
        QCOMPARE(link.text(), text);
        // Exactly one object is added, and the other PDF page gets none.
        QVERIFY(link.nextSiblingElement().isNull());
        QVERIFY(images.at(2).firstChildElement().firstChildElement().isNull());
    }

    void imagesXmlRejectsNonNumericPageLink()
    {
        TMagazineFixture magazine;
        TUser user(QString{});
        // The page link value "abc" is not a number, so writing images.xml throws.
        const TLinkResponseList links{TLinkResponse{1, 0, 0, 1, 1, 0, QStringLiteral("abc")}};
        QVERIFY_THROWS_EXCEPTION(TAppError, imagesXml(magazine.pages, links, user));
    }

    void imagesXmlWithoutThumbnails()
    {
        TMagazineFixture magazine;
        TUser user(QString{});
        // With createThumbnail at 2 the root says showThumbnail="false".
        user.createThumbnail = 2;
        QCOMPARE(parse(imagesXml(magazine.pages, {}, user)).attribute("showThumbnail"), QStringLiteral("false"));
    }

    void coverXml()
    {
        TCoverConfig cover;
        cover.addCover = false;
        cover.showAuthor = true;
        cover.needAudio = true;
        cover.orientationType = 1;
        // The author holds CDATA markers; the expected text "Ann Smith" shows both markers
        // removed.
        cover.author = QStringLiteral("Ann ]]>Smith<![cdata[");
        cover.in_Start = QStringLiteral("Go");
        cover.in_Bookmarks = QStringLiteral("Marks");
        cover.blog_url = QStringLiteral("https://blog.example.org/");
        cover.customConfig = std::make_shared<TCustomContent>(
            TCustomInfoList{{QStringLiteral("k1"), QStringLiteral("v&1")}, {QStringLiteral("k2"), QString()}});
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        TCoverXmlWriter(cover).write(buffer);
        const QDomElement root = parse(buffer.data());
        QCOMPARE(root.tagName(), QStringLiteral("configs"));
        QStringList order;
        for (QDomElement e = root.firstChildElement(); !e.isNull(); e = e.nextSiblingElement())
            order << e.tagName();
        // Child elements must come in exactly this order.
        QCOMPARE(order, QStringList({"addCover", "showAuthor", "showBlog", "showContact", "coverImage",
                                     "lockOrientation", "orientationType", "needAudio", "international", "author",
                                     "website", "description", "custom", "blogurl", "contactemail"}));
        const auto value = [&root](const char *name) { return root.firstChildElement(name).text(); };
        QCOMPARE(value("addCover"), QStringLiteral("false"));
        QCOMPARE(value("showAuthor"), QStringLiteral("true"));
        // coverImage is "cover.png" even though addCover is false and no cover path was set.
        QCOMPARE(value("coverImage"), QStringLiteral("cover.png"));
        QCOMPARE(value("orientationType"), QStringLiteral("1"));
        QCOMPARE(value("needAudio"), QStringLiteral("true"));
        QCOMPARE(value("author"), QStringLiteral("Ann Smith"));
        QCOMPARE(value("blogurl"), QStringLiteral("https://blog.example.org/"));
        const QDomElement international = root.firstChildElement("international");
        // international holds 28 child nodes, starting with start and ending with bookmarks.
        QCOMPARE(international.childNodes().size(), 28);
        QCOMPARE(international.firstChildElement().tagName(), QStringLiteral("start"));
        QCOMPARE(international.firstChildElement().text(), QStringLiteral("Go"));
        QCOMPARE(international.lastChildElement().tagName(), QStringLiteral("bookmarks"));
        QCOMPARE(international.lastChildElement().text(), QStringLiteral("Marks"));
        const QDomNodeList properties = root.firstChildElement("custom").childNodes();
        QCOMPARE(properties.size(), 2);
        QCOMPARE(attributes(properties.at(0).toElement(), {"key", "value"}), QStringList({"k1", "v&1"}));
        QCOMPARE(attributes(properties.at(1).toElement(), {"key", "value"}), QStringList({"k2", ""}));
    }

    void writeCoverXmlConvertsTheCover()
    {
        QTemporaryDir dir;
        TCoverConfig cover;
        cover.addCover = true;
        cover.coverPath = dir.filePath(QStringLiteral("front.jpg"));
        // Writes a 30 x 20 red JPEG as the cover.
        QVERIFY(WritePicture(cover.coverPath, 30, 20, Qt::red));
        // Writing the cover config also converts the cover into cover.png beside it, keeping its
        // 30 x 20 size.
        WriteCoverXml(cover, dir.filePath(QStringLiteral("cover.xml")));
        QImage png;
        QVERIFY(png.load(dir.filePath(QStringLiteral("cover.png")), "PNG"));
        QCOMPARE(png.size(), QSize(30, 20));
        cover.coverPath = dir.filePath(QStringLiteral("gone.jpg"));
        // A cover file that does not exist makes WriteCoverXml throw.
        QVERIFY_THROWS_EXCEPTION(TAppError, WriteCoverXml(cover, dir.filePath(QStringLiteral("cover.xml"))));
    }

    void linkResponse_data()
    {
        QTest::addColumn<QByteArray>("response");
        QTest::addColumn<int>("count");
        QTest::newRow("two links") << QByteArray(
            "<pages><page pageIndex=\"3\" linkType=\"0\" left=\"0.1\" top=\"0.2\" "
            "width=\"0.3\" height=\"0.4\"><![CDATA[5]]></page>"
            "<page pageIndex=\"4\" linkType=\"1\" left=\"0\" top=\"0\" width=\"1\" "
            "height=\"1\"><![CDATA[https://x]]></page></pages>")
                                   << 2;
        // One unreadable number discards every record, not only the bad one.
        QTest::newRow("bad number empties all")
            << QByteArray("<pages><page pageIndex=\"3\" linkType=\"0\" left=\"0.1\" "
                          "top=\"0.2\" width=\"0.3\" height=\"0.4\"/>"
                          "<page pageIndex=\"4\" linkType=\"1\" left=\"x\" top=\"0\" "
                          "width=\"1\" height=\"1\"/></pages>")
            << 0;
        // This page has no linkType, so nothing is returned.
        QTest::newRow("missing attribute") << QByteArray("<pages><page pageIndex=\"3\" left=\"0.1\" top=\"0.2\" "
                                                         "width=\"0.3\" height=\"0.4\"/></pages>")
                                           << 0;
        QTest::newRow("not xml") << QByteArray("<pages><page") << 0;
        // A document that defines entities must give no records.
        QTest::newRow("entity bomb") << QByteArray("<!DOCTYPE p [<!ENTITY a \"aaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;\">]>"
                                                   "<pages>&b;</pages>")
                                     << 0;
    }

    void linkResponse()
    {
        QFETCH(QByteArray, response);
        QFETCH(int, count);
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("response.xml"));
        QVERIFY(WriteBytes(file, response));
        const TLinkResponseList records = ReadLinkResponse(file);
        QCOMPARE(records.size(), count);
        // Field values are checked only for the readable response.
        if (count == 2) {
            QCOMPARE(records[0].pageIndex, 3);
            QCOMPARE(records[0].height, 0.4);
            QCOMPARE(records[0].linkValue, QStringLiteral("5"));
            QCOMPARE(records[1].linkType, 1);
            QCOMPARE(records[1].linkValue, QStringLiteral("https://x"));
        }
    }

    void requestsRoundTrip()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("request.xml"));
        // An empty link request still writes a pages root with no children.
        WriteLinkRequest({}, file);
        QFile linkRequest(file);
        QVERIFY(linkRequest.open(QIODevice::ReadOnly));
        const QDomElement empty = parse(linkRequest.readAll());
        QCOMPARE(empty.tagName(), QStringLiteral("pages"));
        QVERIFY(empty.firstChildElement().isNull());
        linkRequest.close();

        // Search text containing "]]>" must come back whole.
        WriteSearchRequest({TSearchRequest{QStringLiteral("a ]]> b"), QStringLiteral("/x/y.pdf"), 4}}, file);
        QFile searchRequest(file);
        QVERIFY(searchRequest.open(QIODevice::ReadOnly));
        const QDomElement page = parse(searchRequest.readAll()).firstChildElement(QStringLiteral("page"));
        QCOMPARE(attributes(page, {"pdfFile", "pdfIndex"}), QStringList({"/x/y.pdf", "4"}));
        QCOMPARE(page.text(), QStringLiteral("a ]]> b"));
        searchRequest.close();

        // An empty search request leaves no file at the path, not even the one written just
        // before.
        WriteSearchRequest({}, file);
        QVERIFY(!QFile::exists(file));
    }
};

QTEST_GUILESS_MAIN(TestAssetWriters)
#include "tst_assetwriters.moc"
