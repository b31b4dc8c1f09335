/*
 * Checks how PDF outline entries are mapped onto the pages of a magazine and written to toc.xml.
 * Each test builds a page list with magazine(), whose records fRecords owns, so the raw pointers
 * in the list stay valid for the whole test object. Results are compared through describe() or by
 * parsing the written XML. MapOutline maps one PDF's outline, and MagazineContents gathers
 * outlines file by file through a callback. WriteTocXml writes the file, or returns false and
 * removes an old one when the PDF has no outline.
 */
#include "publish/tocxmlwriter.h"
#include "support/testpdf.h"

#include <QDomDocument>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

// toc.xml: PDF outlines mapped to magazine pages and written for the reader.
class TestTocXml : public QObject {
    Q_OBJECT

    std::vector<std::unique_ptr<TImageInfo>> fRecords;

    // A picture page, then the given pages (from 1) of pdfFile.
    TImageInfoList magazine(const QString &pdfFile, const QList<int> &pdfPages)
    {
        // The cover record has only a resource file, so it belongs to no PDF; it sits at position
        // 0 and the PDF pages follow it.
        TImageInfoList pages;
        fRecords.push_back(std::make_unique<TImageInfo>());
        fRecords.back()->setResourceFile(QStringLiteral("/data/cover.png"));
        pages << fRecords.back().get();
        for (int number : pdfPages) {
            fRecords.push_back(std::make_unique<TImageInfo>());
            fRecords.back()->setResourceType(PageTypePdf);
            fRecords.back()->setResourceFile(pdfFile);
            // Pages are given from 1 but the resource index counts from 0, so PDF page 3 is stored
            // as index 2.
            fRecords.back()->setResourceIndex(number - 1);
            pages << fRecords.back().get();
        }
        return pages;
    }

    // "title@page[children]" for a readable comparison.
    static QString describe(const std::vector<TTocEntry> &entries)
    {
        QStringList parts;
        for (const TTocEntry &e : entries)
            parts << e.title + QLatin1Char('@') + QString::number(e.page)
                         + (e.children.empty() ? QString()
                                               : QLatin1Char('[') + describe(e.children) + QLatin1Char(']'));
        // Siblings are joined by spaces and children nest in brackets, so an empty list gives an
        // empty string.
        return parts.join(QLatin1Char(' '));
    }

    static std::vector<TPdfOutlineEntry> sampleOutline()
    {
        // Nowhere points at page 0, which no record holds, so it is dropped and its child Lifted
        // takes its place.
        return {
            {QStringLiteral("News"), 2, {{QStringLiteral("Local"), 3, {}}, {QStringLiteral("World"), 4, {}}}},
            {QStringLiteral("Sport"), 5, {{QStringLiteral("Results"), 1, {}}}},
            {QStringLiteral("Nowhere"), 0, {{QStringLiteral("Lifted"), 2, {}}}},
        };
    }

private slots:
    void mapsEntriesAsLinksAreMapped_data()
    {
        QTest::addColumn<QList<int>>("pdfPages");
        QTest::addColumn<QString>("expected");
        // A mapped page is the record's position in the list, with the cover at 0: PDF page 2 sits
        // at position 2, so News@2.
        QTest::newRow("every page") << QList<int>{1, 2, 3, 4, 5}
                                    << QStringLiteral("News@2[Local@3 World@4] Sport@5[Results@1] Lifted@2");
        // Leaving out PDF page 4 drops World and moves PDF page 5 to position 4, so Sport@4.
        QTest::newRow("page 4 left out") << QList<int>{1, 2, 3, 5}
                                         << QStringLiteral("News@2[Local@3] Sport@4[Results@1] Lifted@2");
        // With pages 1, 3 and 4, News (page 2) and Sport (page 5) have no place, so Local, World
        // and Results take their parents' places.
        QTest::newRow("a parent's page left out lifts its children")
            << QList<int>{1, 3, 4} << QStringLiteral("Local@2 World@3 Results@1");
        // Positions follow the list, not the PDF: page 5 is at 1, page 1 at 2 and page 2 at 3,
        // while Local and World vanish with pages 3 and 4.
        QTest::newRow("reordered pages") << QList<int>{5, 1, 2} << QStringLiteral("News@3 Sport@1[Results@2] Lifted@3");
        QTest::newRow("no page of the outline") << QList<int>{} << QString();
    }

    void mapsEntriesAsLinksAreMapped()
    {
        QFETCH(QList<int>, pdfPages);
        QFETCH(QString, expected);
        const QString pdf = QStringLiteral("/data/Issue.pdf");
        const TImageInfoList pages = magazine(pdf, pdfPages);
        QCOMPARE(describe(MapOutline(pages, pdf, sampleOutline())), expected);
    }

    void contentsFollowTheOrderOfThePdfs()
    {
        TImageInfoList pages = magazine(QStringLiteral("/data/b.pdf"), {1});
        // Each magazine() call adds its own cover, and mid(1) drops it, leaving one cover, then
        // b.pdf page 1, a.PDF page 1 and b.pdf page 2.
        pages << magazine(QStringLiteral("/data/a.PDF"), {1}).mid(1)
              << magazine(QStringLiteral("/data/b.pdf"), {2}).mid(1);
        QStringList asked;
        const auto contents = MagazineContents(pages, [&asked](const QString &file) {
            asked << file;
            return std::vector<TPdfOutlineEntry>{{file.section(QLatin1Char('/'), -1), 1, {}},
                                                 {QStringLiteral("second"), 2, {}}};
        });
        // b.pdf is asked for once although two of its pages appear, and before a.PDF because its
        // first page comes first.
        QCOMPARE(asked, (QStringList{QStringLiteral("/data/b.pdf"), QStringLiteral("/data/a.PDF")}));
        // second of b.pdf lands at position 3, where its page 2 sits; second of a.PDF is dropped
        // because a.PDF has no page 2 in the magazine.
        QCOMPARE(describe(contents), QStringLiteral("b.pdf@1 second@3 a.PDF@2"));
    }

    void writesTheOutlineOfARealPdf()
    {
        QTemporaryDir dir;
        const QString pdf = MakePdf(dir.path(), QStringLiteral("outlined.pdf"), OutlinedPdfPostScript());
        QVERIFY(!pdf.isEmpty());
        const QString target = dir.filePath(QStringLiteral("toc.xml"));
        QVERIFY(WriteTocXml(magazine(pdf, {1, 2, 3, 5}), target));
        QFile file(target);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QDomDocument doc;
        QVERIFY(doc.setContent(&file));
        const QDomElement root = doc.documentElement();
        QCOMPARE(root.tagName(), QStringLiteral("contents"));
        const QDomElement news = root.firstChildElement(QStringLiteral("entry"));
        QCOMPARE(news.attribute(QStringLiteral("title")), QStringLiteral("News"));
        QCOMPARE(news.attribute(QStringLiteral("page")), QStringLiteral("2"));
        const QDomElement local = news.firstChildElement(QStringLiteral("entry"));
        QCOMPARE(local.attribute(QStringLiteral("title")), QStringLiteral("Local"));
        QCOMPARE(local.attribute(QStringLiteral("page")), QStringLiteral("3"));
        // World is gone with PDF page 4, so Local is News's only child.
        QVERIFY(local.nextSiblingElement(QStringLiteral("entry")).isNull());
        const QDomElement sport = news.nextSiblingElement(QStringLiteral("entry"));
        QCOMPARE(sport.attribute(QStringLiteral("title")), QStringLiteral("Caf\u00e9 and sport"));
        QCOMPARE(sport.attribute(QStringLiteral("page")), QStringLiteral("4"));
        QCOMPARE(sport.firstChildElement(QStringLiteral("entry")).attribute(QStringLiteral("page")),
                 QStringLiteral("1"));
    }

    void noOutlineWritesNoFileAndRemovesAnOldOne()
    {
        QTemporaryDir dir;
        const QString pdf = MakePdf(dir.path(), QStringLiteral("plain.pdf"), LinkedPdfPostScript());
        QVERIFY(!pdf.isEmpty());
        const QString target = dir.filePath(QStringLiteral("toc.xml"));
        QFile old(target);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("<contents/>");
        old.close();
        // A PDF without an outline makes WriteTocXml return false and delete the toc.xml already
        // there.
        QVERIFY(!WriteTocXml(magazine(pdf, {1, 2}), target));
        QVERIFY(!QFile::exists(target));
    }
};

QTEST_GUILESS_MAIN(TestTocXml)
#include "tst_tocxml.moc"
