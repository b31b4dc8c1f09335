#include "project/magazine.h"

#include <QSignalSpy>
#include <QTest>

// Pages are named by their picture file; the order is checked through those names.
class TestMagazine : public QObject {
    Q_OBJECT

    static QString order(const TMagazine &magazine)
    {
        QString names;
        for (const TImageInfo *page : magazine.pages())
            names += page->resourceImage();
        return names;
    }
    static TImageInfoList pagesNamed(const TMagazine &magazine, const QString &names)
    {
        TImageInfoList selection;
        for (QChar name : names)
            for (TImageInfo *page : magazine.pages())
                if (page->resourceImage() == QString(name))
                    selection << page;
        return selection;
    }

private slots:
    void addingPages()
    {
        TMagazine magazine;
        QSignalSpy added(&magazine, &TMagazine::pagesAdded);
        magazine.AddPages({});
        QVERIFY(!magazine.isModified());
        QCOMPARE(added.count(), 0);

        magazine.AddPages({"a", "b"});
        magazine.AddPages({"p", "q"}, PageTypePdf, "/d.pdf");
        QVERIFY(magazine.isModified());
        QCOMPARE(added.count(), 2);
        QCOMPARE(added.at(1), (QVariantList{2, 2}));
        QCOMPARE(magazine.page(0)->resourceFile(), QString("a"));
        QCOMPARE(magazine.page(3)->resourceFile(), QString("/d.pdf"));
        QCOMPARE(magazine.page(3)->resourceIndex(), 1);
        QCOMPARE(magazine.page(3)->resourceType(), PageTypePdf);
    }

    void moves_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QString>("selection"); // in the order selected
        QTest::addColumn<QString>("expected");
        QTest::newRow("down two of five") << "down"
                                          << "bc"
                                          << "adbce";
        QTest::newRow("up keeps order") << "up"
                                        << "dc"
                                        << "acdbe";
        QTest::newRow("last from second") << "last"
                                          << "b"
                                          << "acdeb";
        QTest::newRow("first of two") << "first"
                                      << "dc"
                                      << "cdabe";
        QTest::newRow("last of two apart") << "last"
                                           << "bd"
                                           << "acbed";
        QTest::newRow("first of two apart") << "first"
                                            << "db"
                                            << "badce";
        QTest::newRow("first already first") << "first"
                                             << "a"
                                             << "abcde";
        QTest::newRow("drag to front") << "drag0"
                                       << "db"
                                       << "bdace";
        QTest::newRow("drag to end") << "drag5"
                                     << "ac"
                                     << "bdeac";
        QTest::newRow("drag into the middle") << "drag3"
                                              << "ae"
                                              << "bcaed";
    }
    void moves()
    {
        QFETCH(QString, operation);
        QFETCH(QString, selection);
        QFETCH(QString, expected);
        TMagazine magazine;
        magazine.AddPages({"a", "b", "c", "d", "e"});
        const TImageInfoList storeOrder = magazine.store().list();
        const TImageInfoList selected = pagesNamed(magazine, selection);
        if (operation == "down")
            magazine.MoveSelectionDown(selected);
        else if (operation == "up")
            magazine.MoveSelectionUp(selected);
        else if (operation == "first")
            magazine.MoveSelectionToFirst(selected);
        else if (operation == "last")
            magazine.MoveSelectionToLast(selected);
        else
            magazine.MovePages(selected, operation.mid(4).toInt());
        QCOMPARE(order(magazine), expected);
        QCOMPARE(magazine.store().list(), storeOrder); // moving never reorders the store
    }

    void removingTheLastPagesClearsTheStore()
    {
        TMagazine magazine;
        magazine.AddPages({"a", "b", "c"});
        magazine.setModified(false);
        magazine.RemovePages(pagesNamed(magazine, "b"));
        QCOMPARE(order(magazine), QString("ac"));
        QVERIFY(magazine.isModified());
        QCOMPARE(magazine.store().count(), 3); // kept until the next clear
        magazine.RemovePages(pagesNamed(magazine, "ca"));
        QCOMPARE(magazine.pageCount(), 0);
        QCOMPARE(magazine.store().count(), 0);
        QVERIFY(!magazine.isModified());
    }
};

QTEST_GUILESS_MAIN(TestMagazine)
#include "tst_magazine.moc"
