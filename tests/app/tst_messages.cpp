#include "app/messages.h"

#include <QTest>

class TestMessages : public QObject {
    Q_OBJECT
private slots:
    void formatsPlaceholdersInOrder_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QVariantList>("args");
        QTest::addColumn<QString>("expected");
        QTest::newRow("text and number") << "%s has %d pages" << QVariantList{"Mag", 12} << "Mag has 12 pages";
        QTest::newRow("no placeholders") << "plain" << QVariantList{} << "plain";
        QTest::newRow("percent sign kept") << "100%% done %s" << QVariantList{"x"} << "100% done x";
        QTest::newRow("empty entry stays empty") << "" << QVariantList{"ignored"} << "";
    }
    void formatsPlaceholdersInOrder()
    {
        QFETCH(QString, text);
        QFETCH(QVariantList, args);
        QFETCH(QString, expected);
        QCOMPARE(FormatText(text, args), expected);
    }

    void placeholderCountMismatchIsAnError()
    {
        QVERIFY_THROWS_EXCEPTION(TAppError, FormatText("%s and %s", {"one"}));
        QVERIFY_THROWS_EXCEPTION(TAppError, FormatText("%s", {"one", "two"}));
    }
};

QTEST_GUILESS_MAIN(TestMessages)
#include "tst_messages.moc"
