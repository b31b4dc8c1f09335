#include "app/jobfolder.h"
#include "import/pdflib.h"
#include "model/imageinfo.h"
#include "publish/pdfassets.h"
#include "support/testpdf.h"

#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QTemporaryDir>
#include <QtConcurrent>
#include <QtTest>

// The PDF library against real PDFs that Ghostscript makes from our own PostScript.
class TestPdfLib : public QObject {
    Q_OBJECT

    QTemporaryDir fDir;
    QString fLinked;  // 3 pages with links
    QString fLocked;  // same pages, user password "usr", owner password "own"
    QString fDamaged; // the first half of a real PDF

    QString path(const QString &name) const { return fDir.filePath(name); }

    static void writeFile(const QString &file, const QByteArray &content)
    {
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(content);
    }

    static QDomElement readRoot(const QString &file)
    {
        QFile f(file);
        if (!f.open(QIODevice::ReadOnly))
            return {};
        QDomDocument doc;
        if (!doc.setContent(&f))
            return {};
        return doc.documentElement();
    }

private slots:
    void initTestCase()
    {
        QVERIFY(fDir.isValid());
        // The build steps exchange files in the temp work folder: this test's own.
        QVERIFY(QDir().mkpath(path(QStringLiteral("tmp"))));
        qputenv("TMPDIR", QFile::encodeName(path(QStringLiteral("tmp"))));
        fLinked = MakePdf(fDir.path(), QStringLiteral("linked.pdf"), LinkedPdfPostScript());
        QVERIFY(!fLinked.isEmpty());
        fLocked = MakePdf(fDir.path(), QStringLiteral("locked.pdf"), LinkedPdfPostScript(),
                          {QStringLiteral("-sOwnerPassword=own"), QStringLiteral("-sUserPassword=usr"),
                           QStringLiteral("-dEncryptionR=3"), QStringLiteral("-dKeyLength=128")});
        QVERIFY(!fLocked.isEmpty());
        QFile linked(fLinked);
        QVERIFY(linked.open(QIODevice::ReadOnly));
        const QByteArray content = linked.readAll();
        fDamaged = path(QStringLiteral("damaged.pdf"));
        writeFile(fDamaged, content.left(content.size() / 2));
    }

    void checkPassword_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("password");
        QTest::addColumn<bool>("opens");
        QTest::addColumn<int>("pageCount");
        QTest::newRow("plain file, no password") << fLinked << QString() << true << 3;
        QTest::newRow("plain file, any password") << fLinked << QStringLiteral("x") << true << 3;
        QTest::newRow("locked, no password") << fLocked << QString() << false << 0;
        QTest::newRow("locked, wrong password") << fLocked << QStringLiteral("nope") << false << 0;
        QTest::newRow("locked, user password") << fLocked << QStringLiteral("usr") << true << 3;
        QTest::newRow("locked, owner password") << fLocked << QStringLiteral("own") << true << 3;
        QTest::newRow("damaged") << fDamaged << QString() << false << 0;
        QTest::newRow("missing") << path(QStringLiteral("none.pdf")) << QString() << false << 0;
    }

    void checkPassword()
    {
        QFETCH(QString, file);
        QFETCH(QString, password);
        QFETCH(bool, opens);
        QFETCH(int, pageCount);
        QCOMPARE(PDF_CheckPassword(file, password), opens);
        QCOMPARE(PDF_GetPageCount(file, password), pageCount);
        if (password.isEmpty()) {
            const TPdfOpenState state = file == fLocked ? TPdfOpenState::NeedsPassword
                                        : opens         ? TPdfOpenState::Opens
                                                        : TPdfOpenState::Unreadable;
            QVERIFY(PDF_OpenState(file) == state);
        }
    }

    void pageLinksAreFractionsAndTargets()
    {
        const QString request = path(QStringLiteral("request.xml"));
        const QString response = path(QStringLiteral("response.xml"));
        // Magazine page 4 shows PDF page 1, page 7 shows PDF page 2; page 3 is outside the PDF.
        writeFile(request, QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?><pages>"
                                          "<page pageIndex=\"4\" pdfFile=\"%1\" pdfIndex=\"0\"/>"
                                          "<page pageIndex=\"7\" pdfFile=\"%1\" pdfIndex=\"1\"/>"
                                          "<page pageIndex=\"9\" pdfFile=\"%1\" pdfIndex=\"5\"/>"
                                          "<page pageIndex=\"2\" pdfFile=\"%2\" pdfIndex=\"0\"/></pages>")
                               .arg(fLinked, fDamaged)
                               .toUtf8());
        PDF_ParsePageLinks(request, response);
        const QDomElement root = readRoot(response);
        QCOMPARE(root.tagName(), QStringLiteral("pages"));
        QStringList links;
        for (QDomElement e = root.firstChildElement(); !e.isNull(); e = e.nextSiblingElement()) {
            QCOMPARE(e.tagName(), QStringLiteral("page"));
            links << QStringList{e.attribute("pageIndex"),
                                 e.attribute("linkType"),
                                 e.attribute("left"),
                                 e.attribute("top"),
                                 e.attribute("width"),
                                 e.attribute("height"),
                                 e.text()}
                         .join(QLatin1Char(' '));
        }
        links.sort();
        QCOMPARE(links, QStringList({"4 0 0.100000 0.100000 0.400000 0.150000 3",
                                     "4 1 0.500000 0.800000 0.400000 0.100000 https://example.org/one",
                                     "7 0 0.100000 0.100000 0.400000 0.150000 1"}));
    }

    void pageLinksOfUnreadableRequestGiveEmptyResponse_data()
    {
        QTest::addColumn<QByteArray>("request");
        QTest::newRow("missing") << QByteArray();
        QTest::newRow("not xml") << QByteArray("garbage <pages");
        QTest::newRow("too deep") << QByteArray("<pages><page><page/></page></pages>");
    }

    void pageLinksOfUnreadableRequestGiveEmptyResponse()
    {
        QFETCH(QByteArray, request);
        const QString requestFile = path(QStringLiteral("bad-request.xml"));
        const QString response = path(QStringLiteral("bad-response.xml"));
        QFile::remove(requestFile);
        if (!request.isNull())
            writeFile(requestFile, request);
        PDF_ParsePageLinks(requestFile, response);
        const QDomElement root = readRoot(response);
        QCOMPARE(root.tagName(), QStringLiteral("pages"));
        QVERIFY(root.firstChildElement().isNull());
    }

    void searchTextJoinsEntryAndPdfText()
    {
        const QString request = path(QStringLiteral("search-request.xml"));
        const QString output = path(QStringLiteral("search.xml"));
        writeFile(request,
                  QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?><pages>"
                                 "<page pdfFile=\"\" pdfIndex=\"0\"><![CDATA[cover words ]]]]><![CDATA[>]]></page>"
                                 "<page pdfFile=\"%1\" pdfIndex=\"1\"><![CDATA[second]]></page>"
                                 "<page pdfFile=\"%2\" pdfIndex=\"0\"><![CDATA[locked]]></page></pages>")
                      .arg(fLinked, fLocked)
                      .toUtf8());
        QVERIFY(PDF_ParseSearchText(request, output));
        const QDomElement root = readRoot(output);
        QCOMPARE(root.tagName(), QStringLiteral("search"));
        const QDomNodeList pages = root.elementsByTagName(QStringLiteral("page"));
        QCOMPARE(pages.size(), 3);
        QCOMPARE(pages.at(0).toElement().attribute("index"), QStringLiteral("0"));
        QCOMPARE(pages.at(0).toElement().text(), QStringLiteral("cover words ]]>"));
        QCOMPARE(pages.at(1).toElement().attribute("index"), QStringLiteral("1"));
        QVERIFY2(pages.at(1).toElement().text().startsWith(QStringLiteral("second Page 2 quirellword2")),
                 qPrintable(pages.at(1).toElement().text()));
        // A page that cannot be read keeps its own search text.
        QCOMPARE(pages.at(2).toElement().text(), QStringLiteral("locked"));
    }

    void outlineKeepsLevelsTitlesAndPages()
    {
        const QString pdf = MakePdf(fDir.path(), QStringLiteral("outlined.pdf"), OutlinedPdfPostScript());
        QVERIFY(!pdf.isEmpty());
        const std::vector<TPdfOutlineEntry> outline = PDF_ReadOutline(pdf);
        QCOMPARE(outline.size(), size_t(2));
        QCOMPARE(outline[0].title, QStringLiteral("News"));
        QCOMPARE(outline[0].pageNumber, 2);
        QCOMPARE(outline[0].children.size(), size_t(2));
        QCOMPARE(outline[0].children[0].title, QStringLiteral("Local"));
        QCOMPARE(outline[0].children[0].pageNumber, 3);
        QCOMPARE(outline[0].children[1].title, QStringLiteral("World"));
        QCOMPARE(outline[0].children[1].pageNumber, 4);
        QCOMPARE(outline[1].title, QStringLiteral("Caf\u00e9 and sport"));
        QCOMPARE(outline[1].pageNumber, 5);
        QCOMPARE(outline[1].children.size(), size_t(1));
        QCOMPARE(outline[1].children[0].pageNumber, 1);
    }

    void outlineOfFilesWithoutOne_data()
    {
        QTest::addColumn<QString>("file");
        QTest::newRow("no outline") << QStringLiteral("linked");
        QTest::newRow("locked") << QStringLiteral("locked");
        QTest::newRow("damaged") << QStringLiteral("damaged");
        QTest::newRow("missing") << QStringLiteral("missing");
    }

    void outlineOfFilesWithoutOne()
    {
        QFETCH(QString, file);
        QVERIFY(PDF_ReadOutline(path(file + QStringLiteral(".pdf"))).empty());
    }

    void searchTextFailsWithoutRequest()
    {
        const QString output = path(QStringLiteral("search-none.xml"));
        QVERIFY(!PDF_ParseSearchText(path(QStringLiteral("no-request.xml")), output));
        QVERIFY(!QFile::exists(output));
    }

    void buildStepsNameThePdfTheyCouldNotRead_data()
    {
        QTest::addColumn<QString>("pdf");
        QTest::addColumn<int>("pdfIndex");
        QTest::addColumn<bool>("readable");
        QTest::newRow("readable page") << fLinked << 0 << true;
        QTest::newRow("missing PDF") << path(QStringLiteral("moved-away.pdf")) << 0 << false;
        QTest::newRow("damaged PDF") << fDamaged << 0 << false;
        QTest::newRow("locked PDF") << fLocked << 0 << false;
        QTest::newRow("page past the end") << fLinked << 7 << false;
    }

    // The build goes on without the links and page texts it cannot read, and says so.
    void buildStepsNameThePdfTheyCouldNotRead()
    {
        QFETCH(QString, pdf);
        QFETCH(int, pdfIndex);
        QFETCH(bool, readable);
        TImageInfo page; // a PDF page kept as a picture: the PDF is only read for links and texts
        page.setResourceImage(path(QStringLiteral("page.png")));
        page.setResourceFile(pdf);
        page.setResourceIndex(pdfIndex);
        page.setSearchText(QStringLiteral("own words"));
        QStringList warnings;
        const auto warn = [&warnings](const QString &text) { warnings << text; };

        const TJobFolder job(QStringLiteral("test-"));
        const TLinkResponseList links = ParsePdfLinks({&page}, warn, job.subfolder(QStringLiteral("links")));
        const QString search = path(QStringLiteral("search.xml"));
        WriteSearchXml({&page}, search, warn, job.subfolder(QStringLiteral("search")));

        QVERIFY(QFile::exists(search));
        QVERIFY(readRoot(search).text().contains(QStringLiteral("own words")));
        if (readable) {
            QVERIFY2(warnings.isEmpty(), qPrintable(warnings.join('\n')));
            QVERIFY(!links.isEmpty());
            return;
        }
        QVERIFY(links.isEmpty());
        QCOMPARE(warnings.size(), 2);
        QVERIFY2(warnings[0].contains(QStringLiteral("links")) && warnings[0].contains(pdf), qPrintable(warnings[0]));
        QVERIFY2(warnings[1].contains(QStringLiteral("search")) && warnings[1].contains(pdf), qPrintable(warnings[1]));
    }

    // Two jobs ask the PDF library at the same time, each about its own PDF, each in the job
    // folder a build makes: neither may get the other's links or page texts.
    void jobsAtTheSameTimeKeepTheirOwnPdf()
    {
        const QString other =
            MakePdf(fDir.path(), QStringLiteral("other.pdf"),
                    LinkedPdfPostScript(3, QStringLiteral("https://example.org/two"), QStringLiteral("otherword")));
        QVERIFY(!other.isEmpty());
        struct TJob {
            QString pdf;
            QString webLink;
            QString word;
        };
        const auto run = [this](const TJob &wanted) -> QString {
            TImageInfo page;
            page.setResourceImage(path(QStringLiteral("page.png")));
            page.setResourceFile(wanted.pdf);
            const auto warn = [](const QString &) {};
            for (int round = 0; round < 30; ++round) {
                const TJobFolder job(QStringLiteral("build-"));
                const TLinkResponseList links = ParsePdfLinks({&page}, warn, job.subfolder(QStringLiteral("links")));
                QStringList webLinks;
                for (const TLinkResponse &link : links)
                    if (link.linkType == 1)
                        webLinks << link.linkValue;
                if (webLinks != QStringList{wanted.webLink})
                    return QStringLiteral("round %1: links %2").arg(round).arg(webLinks.join(' '));
                const QString search = job.path() + QStringLiteral("search.xml");
                WriteSearchXml({&page}, search, warn, job.subfolder(QStringLiteral("search")));
                const QString text = readRoot(search).text();
                if (!text.contains(wanted.word + QLatin1Char('1')))
                    return QStringLiteral("round %1: search text \"%2\"").arg(round).arg(text);
            }
            return {};
        };
        QFuture<QString> first = QtConcurrent::run(
            run, TJob{fLinked, QStringLiteral("https://example.org/one"), QStringLiteral("quirellword")});
        QFuture<QString> second =
            QtConcurrent::run(run, TJob{other, QStringLiteral("https://example.org/two"), QStringLiteral("otherword")});
        QCOMPARE(first.result(), QString());
        QCOMPARE(second.result(), QString());
    }
};

QTEST_GUILESS_MAIN(TestPdfLib)
#include "tst_pdflib.moc"
