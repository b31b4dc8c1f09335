// Values no reader shows are brought to ones it does, with a warning for each.
#include "model/imageinfo.h"
#include "model/textembeddedinfo.h"
#include "publish/objectbounds.h"

#include <QtTest>

class TestObjectBounds : public QObject {
    Q_OBJECT
private slots:
    void clampsAndWarns_data()
    {
        QTest::addColumn<QList<double>>("geometry"); // left, top, width, height on a 100 x 200 page
        QTest::addColumn<int>("opacity");
        QTest::addColumn<QString>("link"); // page link target; empty: a text box
        QTest::addColumn<QList<double>>("expected");
        QTest::addColumn<int>("expectedOpacity");
        QTest::addColumn<QString>("expectedLink");
        QTest::addColumn<int>("warnings");
        using G = QList<double>;
        QTest::newRow("fine as it is") << G{10, 20, 30, 40} << 50 << "2" << G{10, 20, 30, 40} << 50 << "2" << 0;
        QTest::newRow("negative size") << G{10, 20, -30, -40} << 100 << "" << G{10, 20, 0, 0} << 100 << "" << 1;
        QTest::newRow("past the page") << G{-5, 150, 300, 100} << 100 << "" << G{0, 150, 100, 50} << 100 << "" << 1;
        QTest::newRow("opacity far too high") << G{0, 0, 1, 1} << 2147483647 << "" << G{0, 0, 1, 1} << 100 << "" << 1;
        QTest::newRow("link past the last page")
            << G{0, 0, 1, 1} << 100 << "999999" << G{0, 0, 1, 1} << 100 << "3" << 1;
        QTest::newRow("link to page 0") << G{0, 0, 1, 1} << 100 << "0" << G{0, 0, 1, 1} << 100 << "1" << 1;
    }
    void clampsAndWarns()
    {
        QFETCH(QList<double>, geometry);
        QFETCH(int, opacity);
        QFETCH(QString, link);
        QFETCH(QList<double>, expected);
        QFETCH(int, expectedOpacity);
        QFETCH(QString, expectedLink);
        QFETCH(int, warnings);
        TImageInfo page;
        std::unique_ptr<TEmbeddedInfo> object;
        if (link.isEmpty()) {
            object = std::make_unique<TTextEmbeddedInfo>();
        } else {
            auto pageLink = std::make_unique<TLinkEmbeddedInfo>();
            pageLink->setLinkType(elk_page);
            pageLink->setLinkDest(link);
            object = std::move(pageLink);
        }
        object->setLeft(geometry[0]);
        object->setTop(geometry[1]);
        object->setWidth(geometry[2]);
        object->setHeight(geometry[3]);
        object->setParent_width(100);
        object->setParent_height(200);
        object->setTransparency(opacity);
        page.embeddedInfos().Add(std::move(object), link.isEmpty() ? et_Text : et_Link);
        QStringList told;
        ClampToWhatTheReaderShows(page, 2, 3, [&](const QString &text) { told << text; });
        const TEmbeddedInfo &result = *page.embeddedInfos().get<TEmbeddedInfo>(0);
        QCOMPARE((QList<double>{result.left(), result.top(), result.width(), result.height()}), expected);
        QCOMPARE(result.transparency(), expectedOpacity);
        if (!link.isEmpty())
            QCOMPARE(page.embeddedInfos().get<TLinkEmbeddedInfo>(0)->linkDest(), expectedLink);
        QCOMPARE(told.size(), warnings);
        for (const QString &text : told)
            QVERIFY(text.startsWith("Page 2, object 1: "));
    }
};

QTEST_GUILESS_MAIN(TestObjectBounds)
#include "tst_objectbounds.moc"
