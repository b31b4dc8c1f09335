/*
 * Unit tests, run by Qt Test, for the embedded-info list, copying a page's info, the shared page
 * pool, the string map and the custom-file save and load. Most slots build their own objects. The
 * exception is storeAccessorAndClear, which works on the process-wide pool that ImageInfoPool()
 * returns. The custom-file test writes inside a TSandbox, which points home and temporary folders
 * into a temporary directory.
 */
#include "model/custommanager.h"
#include "model/embeddedinfos.h"
#include "model/gifembeddedinfo.h"
#include "model/imageinfo.h"
#include "model/stringmap.h"
#include "model/textembeddedinfo.h"
#include "model/videoembeddedinfo.h"
#include "support/testfixtures.h"

#include <QTest>

class TestEmbeddedInfos : public QObject {
    Q_OBJECT

    static std::unique_ptr<TLinkEmbeddedInfo> link(const QString &dest)
    {
        // Each call makes a fresh owned entry; Add takes it by move, so the list owns it from then
        // on.
        auto info = std::make_unique<TLinkEmbeddedInfo>();
        info->setLinkDest(dest);
        return info;
    }

private slots:
    // Deleting an entry in the middle leaves a marked hole that keeps its index. Deleting the last
    // entry shrinks the count.
    void deletingInTheMiddleOnlyMarks()
    {
        TEmbeddedInfos list;
        list.Add(link("a"), et_Link);
        list.Add(link("b"), et_Link);
        list.Add(link("c"), et_Link);
        // With three entries, Delete(1) keeps Count() at 3, so index 2 still reaches "c".
        list.Delete(1);
        QCOMPARE(list.Count(), 3);
        QVERIFY(!list.Exists(1));
        QCOMPARE(list.get<TLinkEmbeddedInfo>(2)->linkDest(), QString("c"));
        // Deleting the last index takes Count() from 3 to 2, yet the hole at 1 stays, so the list
        // does not trim through earlier marks.
        list.Delete(2);
        QCOMPARE(list.Count(), 2);
        QVERIFY(!list.Exists(1));
        QVERIFY(list.Exists(0));
    }

    void outOfRangeIndicesAreHarmless()
    {
        TEmbeddedInfos list;
        list.Add(link("a"), et_Link);
        // Out-of-range reads return nullptr for the entry and -1 for its type, with no assertion.
        QCOMPARE(list.getEmbeddedInfo(-1), nullptr);
        QCOMPARE(list.getEmbeddedInfo(1), nullptr);
        QCOMPARE(list.getEmbeddedType(5), -1);
        // On a one-entry list, Delete(7) and Replace(3, ...) must leave the list unchanged; only
        // the in-range Replace(0, ...) takes effect.
        list.Delete(7);
        list.Replace(3, link("x"));
        QCOMPARE(list.Count(), 1);
        list.Replace(0, link("x"));
        QCOMPARE(list.get<TLinkEmbeddedInfo>(0)->linkDest(), QString("x"));
    }

    // Copy appends after existing entries rather than replacing them. One existing entry plus four
    // source slots gives 5, so source index i lands at copy index i + 1.
    void copyOfAListKeepsMarksAndEveryField()
    {
        TEmbeddedInfos source;
        auto text = std::make_unique<TTextEmbeddedInfo>();
        text->setText("hello");
        text->setFontColor(TTextEmbeddedInfo::White);
        text->setBold(true);
        text->setLeft(12.5);
        text->setParent_width(800);
        text->setTransparency(40);
        source.Add(std::move(text), et_Text);
        source.Add(link("gone"), et_Link);
        auto video = std::make_unique<TVideoEmbeddedInfo>();
        video->setResourceFile("/v.mp4");
        video->setMergedImage("/m.png");
        source.Add(std::move(video), et_Video);
        auto gif = std::make_unique<TGifEmbeddedInfo>();
        gif->addFrame("/f0.png");
        gif->setInterval(250);
        source.Add(std::move(gif), et_Gif);
        // Marking the link slot here lets the test check that the hole survives Copy, as index 2
        // of the copy.
        source.Delete(1);

        TEmbeddedInfos copy;
        copy.Add(link("existing"), et_Link);
        copy.Copy(source);
        QCOMPARE(copy.Count(), 5);
        QCOMPARE(copy.get<TLinkEmbeddedInfo>(0)->linkDest(), QString("existing"));
        const auto *t = copy.get<TTextEmbeddedInfo>(1);
        QVERIFY(t);
        QCOMPARE(t->text(), QString("hello"));
        QCOMPARE(t->fontColor(), TTextEmbeddedInfo::White);
        QVERIFY(t->Bold());
        QCOMPARE(t->left(), 12.5);
        QCOMPARE(t->parent_width(), 800.0);
        QCOMPARE(t->transparency(), 40);
        QVERIFY(!copy.Exists(2));
        // The merged image is read through storedMergedImage, which compares against the raw
        // stored path.
        QCOMPARE(copy.get<TVideoEmbeddedInfo>(3)->storedMergedImage(), QString("/m.png"));
        const auto *g = copy.get<TGifEmbeddedInfo>(4);
        QCOMPARE(g->frames(), QStringList{"/f0.png"});
        QCOMPARE(g->interval(), 250);
    }

    // Copying a page leaves the picture and audio fields empty. The resource file, index, search
    // text and embedded list are carried over.
    void pageCopyLeavesPictureAndAudioAlone()
    {
        TImageInfo source;
        source.setResourceImage("/p.png");
        source.setAudioFile("/a.mp3");
        source.setResourceType(PageTypePdf);
        source.setResourceFile("/d.pdf");
        source.setResourceIndex(3);
        source.setSearchText("words");
        source.embeddedInfos().Add(link("1"), et_Link);
        TImageInfo copy;
        copy.Copy(source);
        QVERIFY(copy.resourceImage().isEmpty());
        QVERIFY(copy.audioFile().isEmpty());
        QCOMPARE(copy.resourceFile(), QString("/d.pdf"));
        QCOMPARE(copy.resourceIndex(), 3);
        QCOMPARE(copy.searchText(), QString("words"));
        QCOMPARE(copy.embeddedInfos().Count(), 1);
    }

    void pdfOriginIsJudgedByExtension_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("fromPdf");
        // The "upper" row uses a backslash path and upper-case extension, so the check ignores
        // case and separator style; an empty path counts as not from PDF.
        QTest::newRow("lower") << "/x/a.pdf" << true;
        QTest::newRow("upper") << "C:\\x\\A.PDF" << true;
        QTest::newRow("picture") << "/x/a.png" << false;
        QTest::newRow("empty") << "" << false;
    }
    void pdfOriginIsJudgedByExtension()
    {
        QFETCH(QString, file);
        QFETCH(bool, fromPdf);
        TImageInfo page;
        page.setResourceFile(file);
        QCOMPARE(page.isFromPdf(), fromPdf);
    }

    void storeAccessorAndClear()
    {
        TImageInfoPool &pool = ImageInfoPool();
        // Two calls return the same object, so the pool is a single shared instance; Clear twice
        // in a row must be harmless.
        QCOMPARE(&ImageInfoPool(), &pool);
        pool.put(std::make_unique<TImageInfo>());
        pool.Clear();
        pool.Clear();
        QCOMPARE(pool.list().size(), 0);
        ImageInfoPool().put(std::make_unique<TImageInfo>());
        // After FreeImageInfoPool, a later ImageInfoPool() call yields an empty pool.
        FreeImageInfoPool();
        QCOMPARE(ImageInfoPool().count(), 0);
    }

    void stringMap_data()
    {
        QTest::addColumn<QStringList>("puts"); // key=value pairs in order
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<int>("keyCount");
        QTest::newRow("second value replaces") << QStringList{"a=1", "a=2"} << "a"
                                               << "2" << 1;
        QTest::newRow("empty value ignored") << QStringList{"b="} << "b"
                                             << "" << 0;
        QTest::newRow("lookup is case-sensitive") << QStringList{"a=1"} << "A"
                                                  << "" << 1;
        QTest::newRow("other case appends") << QStringList{"a=1", "A=2"} << "a"
                                            << "1" << 2;
    }
    void stringMap()
    {
        QFETCH(QStringList, puts);
        QFETCH(QString, key);
        QFETCH(QString, expected);
        QFETCH(int, keyCount);
        TStringMap map;
        for (const QString &pair : puts)
            map.Put(pair.section('=', 0, 0), pair.section('=', 1));
        QCOMPARE(map.Get(key), expected);
        // Exists is expected to agree with a non-empty Get.
        QCOMPARE(map.Exists(key), !expected.isEmpty());
        QCOMPARE(map.Keys().size(), keyCount);
    }

    // Round-trips duplicate keys in order, plus an empty key with XML-special characters. Also
    // checks that an empty save keeps the old file, that any root name is read, and that a missing
    // file gives no entries.
    void customFileKeepsDuplicatesInOrderAndIgnoresRootName()
    {
        fixtures::TSandbox sandbox;
        const QString file = sandbox.path("custom.xml");
        TCustomContent content;
        content.Add({"k", "1"});
        content.Add({"k", "2"});
        content.Add({"", "<&\"'>"});
        TCustomManager::SaveToSingleFile(content, file);
        QCOMPARE(TCustomManager::LoadFromSingleFile(file).list(), content.list());

        TCustomManager::SaveToSingleFile(TCustomContent(), file);
        QCOMPARE(TCustomManager::LoadFromSingleFile(file).Count(), 3); // an empty list writes nothing

        // Only property elements are read; the skip element is dropped and the missing value
        // becomes an empty string.
        fixtures::writeFile(file, "<other><property key=\"x\"/><skip key=\"y\"/></other>");
        const TCustomContent read = TCustomManager::LoadFromSingleFile(file);
        QCOMPARE(read.list(), (TCustomInfoList{{"x", ""}}));
        QCOMPARE(TCustomManager::LoadFromSingleFile(sandbox.path("none.xml")).Count(), 0);
    }
};

// QTEST_MAIN supplies main and runs every private slot. The moc include is needed because the
// Q_OBJECT class lives in this .cpp.
QTEST_MAIN(TestEmbeddedInfos)
#include "tst_embeddedinfos.moc"
