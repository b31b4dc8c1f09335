#include "app/apperror.h"
#include "settings/user.h"
#include "publish/apkpacker.h"
#include "publish/assetfiles.h"
#include "publish/hermite.h"
#include "publish/pageassets.h"
#include "publish/thumbnail.h"
#include "model/gifembeddedinfo.h"
#include "support/pagefixtures.h"
#include "support/testpdf.h"
#include "support/zipreader.h"

#include <QCryptographicHash>
#include <QDir>
#include <QImage>
#include <QTemporaryDir>
#include <QtTest>

#include <zip.h>

// The file steps of the build, in process: asset names, thumbnails, PNG conversion, packing.
class TestPageAssets : public QObject {
    Q_OBJECT

    QTemporaryDir fDir;
    QString path(const QString &name) const { return fDir.filePath(name); }

    static QStringList filesIn(const QString &folder)
    {
        QStringList names = QDir(folder).entryList(QDir::Files);
        names.sort();
        return names;
    }

private slots:
    void initTestCase()
    {
        qputenv("QUIRELL_PROGRAM_DIR", QUIRELL_PROGRAM_DIR);
        qputenv("TMPDIR", QFile::encodeName(path(QStringLiteral("tmp"))));
        QDir().mkpath(path(QStringLiteral("tmp")));
        QVERIFY(WritePicture(path(QStringLiteral("src/P.JPG")), 400, 500, Qt::red));
        QVERIFY(WritePicture(path(QStringLiteral("src/b.png")), 20, 20, Qt::green));
        QVERIFY(WriteBytes(path(QStringLiteral("src/clip.GIF")), "GIF89a"));
        QVERIFY(!MakePdf(path(QStringLiteral("src")), QStringLiteral("doc.Pdf"), LinkedPdfPostScript()).isEmpty());
        QVERIFY(!MakePdf(path(QStringLiteral("src")), QStringLiteral("other.pdf"), LinkedPdfPostScript(1)).isEmpty());
    }

    // Page 1 is a picture whose second object is deleted; pages 2 and 3 show one PDF, page 4
    // another; page 5 is a PDF page kept as a picture.
    void assetNames()
    {
        std::vector<std::unique_ptr<TImageInfo>> records;
        auto first = std::make_unique<TImageInfo>();
        first->setResourceImage(path(QStringLiteral("src/P.JPG")));
        first->setResourceFile(first->resourceImage());
        first->setAudioFile(path(QStringLiteral("src/none.mp3")));
        auto picture = std::make_unique<TImageEmbeddedInfo>();
        picture->setResourceFile(path(QStringLiteral("src/b.png")));
        first->embeddedInfos().Add(std::move(picture), et_Image);
        auto deleted = std::make_unique<TImageEmbeddedInfo>();
        deleted->setResourceFile(path(QStringLiteral("src/b.png")));
        first->embeddedInfos().Add(std::move(deleted), et_Image);
        auto gif = std::make_unique<TGifEmbeddedInfo>();
        first->embeddedInfos().Add(std::move(gif), et_Gif);
        first->embeddedInfos().get<TGifEmbeddedInfo>(2)->setResourceFile(path(QStringLiteral("src/clip.GIF")));
        first->embeddedInfos().Delete(1);
        records.push_back(std::move(first));
        for (const auto &[pdf, index, type] :
             {std::tuple{"src/doc.Pdf", 0, PageTypePdf}, std::tuple{"src/doc.Pdf", 1, PageTypePdf},
              std::tuple{"src/other.pdf", 0, PageTypePdf}, std::tuple{"src/doc.Pdf", 2, PageTypeImage}}) {
            auto page = std::make_unique<TImageInfo>();
            page->setResourceType(type);
            page->setResourceFile(path(QLatin1String(pdf)));
            page->setResourceIndex(index);
            page->setResourceImage(path(QStringLiteral("src/b.png")));
            records.push_back(std::move(page));
        }
        TImageInfoList pages;
        for (const auto &r : records)
            pages.append(r.get());

        TUser user(QString{});
        user.createThumbnail = 0;
        const QString assets = path(QStringLiteral("build/assets/"));
        QVERIFY(QDir().mkpath(assets));
        QStringList warnings;
        std::atomic_bool cancelled{false};
        TBuiltPages built =
            TPageAssetWriter(pages, user, assets, [&](const QString &w) { warnings << w; }).write(cancelled);

        QCOMPARE(filesIn(assets),
                 QStringList({"embedded_gif1_3.GIF", "embedded_image1_1.png", "embedded_image1_2.png", "image1.JPG",
                              "image5.png", "pdffile1.Pdf", "pdffile2.pdf", "thumbnail1.png", "thumbnail2.png",
                              "thumbnail3.png", "thumbnail4.png", "thumbnail5.png"}));
        QStringList inApk;
        for (const auto &page : built.records)
            inApk << page->fileInApk();
        QCOMPARE(inApk, QStringList({"image1.JPG", "pdffile1.Pdf", "pdffile1.Pdf", "pdffile2.pdf", "image5.png"}));
        QCOMPARE(built.records[0]->embeddedInfos().get<TGifEmbeddedInfo>(2)->resourceFile(),
                 QStringLiteral("embedded_gif1_3.GIF"));
        QCOMPARE(built.records[0]->audioInApk(), QString());
        QCOMPARE(built.records[0]->thumbnailPath(), QStringLiteral("thumbnail1.png"));
        QImage thumbnail(assets + QStringLiteral("thumbnail1.png"));
        QCOMPARE(thumbnail.size(), QSize(40, 50));
        const QRgb centre = thumbnail.pixel(20, 25); // a JPEG source: red give or take its loss
        QVERIFY(qRed(centre) > 240 && qGreen(centre) < 16 && qBlue(centre) < 16);
        // The magazine's own records keep their paths.
        QCOMPARE(pages[0]->embeddedInfos().get<TGifEmbeddedInfo>(2)->resourceFile(),
                 path(QStringLiteral("src/clip.GIF")));
        QCOMPARE(warnings.size(), 1); // the missing page audio
    }

    // Left in place, picture pages are listed with their own file's digest and stamp instead
    // of copied; PDF pages and thumbnails are written as before.
    void picturesLeftInPlace_data()
    {
        QTest::addColumn<int>("createThumbnail");
        QTest::newRow("with thumbnails") << 0;
        QTest::newRow("without thumbnails") << 2;
    }

    void picturesLeftInPlace()
    {
        QFETCH(int, createThumbnail);
        std::vector<std::unique_ptr<TImageInfo>> records;
        for (const auto &[picture, type] : {std::pair{"src/P.JPG", PageTypeImage}, std::pair{"src/b.png", PageTypePdf},
                                            std::pair{"src/b.png", PageTypeImage}}) {
            auto page = std::make_unique<TImageInfo>();
            page->setResourceType(type);
            page->setResourceImage(path(QLatin1String(picture)));
            page->setResourceFile(type == PageTypePdf ? path(QStringLiteral("src/doc.Pdf")) : page->resourceImage());
            records.push_back(std::move(page));
        }
        TImageInfoList pages;
        for (const auto &r : records)
            pages.append(r.get());
        TUser user(QString{});
        user.createThumbnail = createThumbnail;
        const QString assets = path(QStringLiteral("inplace%1/assets/").arg(createThumbnail));
        QVERIFY(QDir().mkpath(assets));
        std::atomic_bool cancelled{false};
        const TBuiltPages built = TPageAssetWriter(pages, user, assets, [](const QString &) {},
                                                   TAssetsFolder::BuildTree)
                                      .write(cancelled);

        QStringList expectedFiles{"pdffile1.Pdf"};
        if (createThumbnail == 0)
            expectedFiles << "thumbnail1.png" << "thumbnail2.png" << "thumbnail3.png";
        QCOMPARE(filesIn(assets), expectedFiles);
        QCOMPARE(built.records[0]->fileInApk(), QStringLiteral("image1.JPG"));
        QCOMPARE(built.records[2]->fileInApk(), QStringLiteral("image3.png"));
        QCOMPARE(built.pictures.keys(), QStringList({"image1.JPG", "image3.png"}));
        for (const auto &[name, source] : {std::pair{"image1.JPG", "src/P.JPG"}, std::pair{"image3.png", "src/b.png"}}) {
            const TOutsideEntry &entry = built.pictures.value(QLatin1String(name));
            QCOMPARE(entry.path, path(QLatin1String(source)));
            QFile file(entry.path);
            QVERIFY(file.open(QIODevice::ReadOnly));
            QCOMPARE(entry.sha256, QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256));
            QVERIFY(entry.stamp == FileStampOf(entry.path));
            QVERIFY(entry.modified > 0);
        }
    }

    void missingPagePictureFails()
    {
        TImageInfo page;
        page.setResourceImage(path(QStringLiteral("src/gone.png")));
        TUser user(QString{});
        user.createThumbnail = 2;
        const QString assets = path(QStringLiteral("build2/assets/"));
        QDir().mkpath(assets);
        std::atomic_bool cancelled{false};
        QVERIFY_THROWS_EXCEPTION(
            TAppError, (void)TPageAssetWriter({&page}, user, assets, [](const QString &) {}).write(cancelled));
    }

    void hermiteKeepsFlatColourAndAverages()
    {
        QImage flat(97, 131, QImage::Format_RGB32);
        flat.fill(QColor(10, 200, 30));
        const QImage small = HermiteResample(flat, 40, 50);
        QCOMPARE(small.size(), QSize(40, 50));
        for (const QPoint p : {QPoint(0, 0), QPoint(39, 49), QPoint(20, 25)})
            QCOMPARE(QColor(small.pixel(p)), QColor(10, 200, 30));
        QImage stripes(80, 100, QImage::Format_RGB32);
        for (int x = 0; x < 80; ++x)
            for (int y = 0; y < 100; ++y)
                stripes.setPixel(x, y, x % 2 ? qRgb(255, 255, 255) : qRgb(0, 0, 0));
        const int grey = qRed(HermiteResample(stripes, 40, 50).pixel(20, 25));
        QVERIFY2(grey > 115 && grey < 140, qPrintable(QString::number(grey)));
        QVERIFY(HermiteResample(QImage(), 40, 50).isNull());
    }

    void thumbnailOfUnreadableSource()
    {
        QVERIFY(!MakePageThumbnail(path(QStringLiteral("src/clip.GIF")), path(QStringLiteral("t.png"))));
        QVERIFY(!MakePageThumbnail(path(QStringLiteral("src/none.png")), path(QStringLiteral("t.png"))));
    }

    void convertToPng_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<bool>("decodes");
        QTest::newRow("jpeg") << "src/P.JPG" << true;
        QTest::newRow("png under another name") << "src/b.png" << true;
        QTest::newRow("not a picture: refused") << "src/clip.GIF" << false;
    }

    void convertToPng()
    {
        QFETCH(QString, source);
        QFETCH(bool, decodes);
        const QString target = path(QStringLiteral("converted.png"));
        QFile::remove(target);
        if (!decodes) {
            // Copying its bytes would let any file (a key, a password file) into the app as an icon.
            QVERIFY_THROWS_EXCEPTION(TAppError, (void)ConvertToPng(path(source), target));
            QVERIFY(!QFile::exists(target));
            return;
        }
        QVERIFY(ConvertToPng(path(source), target));
        QVERIFY(!QImage(target).isNull());
        // The same path in other letters counts as converted and is left alone.
        QVERIFY(ConvertToPng(path(source), path(source).toUpper()));
        QVERIFY(!QFile::exists(path(source).toUpper()));
        QVERIFY_THROWS_EXCEPTION(TAppError, (void)ConvertToPng(path(QStringLiteral("src/none.png")), target));
    }

    void packKeepsFoldersAndStoresAssets()
    {
        const QString folder = path(QStringLiteral("pack/"));
        QVERIFY(WriteBytes(folder + QStringLiteral("classes.dex"), QByteArray(1000, 'a')));
        QVERIFY(WriteBytes(folder + QStringLiteral("assets/images.xml"), QByteArray(1000, 'b')));
        QVERIFY(WriteBytes(folder + QStringLiteral("res/raw/book.js"), QByteArray(1000, 'c')));
        QVERIFY(QDir().mkpath(folder + QStringLiteral("res/empty")));
        const QString dest = path(QStringLiteral("new/folder/app.apk"));
        const QString archive = PackApk(folder, dest);
        QCOMPARE(archive, folder + QStringLiteral("app.apk"));
        QVERIFY(QFileInfo(path(QStringLiteral("new/folder"))).isDir());
        const TZipEntries entries = ReadZip(archive);
        QVERIFY(entries.ok);
        QCOMPARE(entries.methods.keys(), QStringList({"assets/", "assets/images.xml", "classes.dex", "res/",
                                                      "res/empty/", "res/raw/", "res/raw/book.js"}));
        QCOMPARE(entries.methods.value("assets/images.xml"), ZIP_CM_STORE);
        QCOMPARE(entries.methods.value("classes.dex"), ZIP_CM_DEFLATE);
        QCOMPARE(entries.contents.value("res/raw/book.js"), QByteArray(1000, 'c'));
        QCOMPARE(PackApk(path(QStringLiteral("nothing-here/")), dest), QString());
    }
};

QTEST_GUILESS_MAIN(TestPageAssets)
#include "tst_pageassets.moc"
