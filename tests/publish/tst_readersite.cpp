/*
 * Builds reader web sites from picture pages and PDF pages with WriteReaderSite, each case in its
 * own folder under www, and checks what ends up there. The checks cover which entries exist, which
 * files survive from an earlier site and what the index page links to. SiteIndexPage is tested
 * alone for the base tag it inserts. The picturePage and pdfPage helpers create page records owned
 * by fRecords, so the raw pointers in each page list stay valid for the whole test object.
 * initTestCase sets the environment and writes the source pictures and PDF that every case reads.
 */
#include "app/apperror.h"
#include "settings/user.h"
#include "publish/readersite.h"
#include "model/coverconfig.h"
#include "support/pagefixtures.h"
#include "support/testpdf.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

// The magazine as a web site: the layout, relative addresses, and an old site kept whole when
// a new one fails.
class TestReaderSite : public QObject {
    Q_OBJECT

    QTemporaryDir fDir;
    // Owns every record the helpers make; because the vector holds unique_ptrs, growing it never
    // moves a record that a page list points to.
    std::vector<std::unique_ptr<TImageInfo>> fRecords;

    QString path(const QString &name) const { return fDir.filePath(name); }

    // Sorted so comparisons with fixed lists do not depend on directory order; Hidden is included
    // so dot files would show up.
    static QStringList entries(const QString &folder)
    {
        QStringList names = QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
        names.sort();
        return names;
    }

    TImageInfo *picturePage(const QString &file)
    {
        fRecords.push_back(std::make_unique<TImageInfo>());
        fRecords.back()->setResourceImage(file);
        fRecords.back()->setResourceFile(file);
        return fRecords.back().get();
    }

    // A PDF page also carries src/a.png as its resource image, besides the PDF file and page
    // index.
    TImageInfo *pdfPage(const QString &file, int index)
    {
        fRecords.push_back(std::make_unique<TImageInfo>());
        fRecords.back()->setResourceType(PageTypePdf);
        fRecords.back()->setResourceFile(file);
        fRecords.back()->setResourceIndex(index);
        fRecords.back()->setResourceImage(path(QStringLiteral("src/a.png")));
        return fRecords.back().get();
    }

    static QByteArray read(const QString &file)
    {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

private slots:
    void initTestCase()
    {
        // Set before any site is written: the program folder comes from the build's macro, and
        // TMPDIR sends temporary files into fDir.
        qputenv("QUIRELL_PROGRAM_DIR", QUIRELL_PROGRAM_DIR);
        qputenv("TMPDIR", QFile::encodeName(path(QStringLiteral("tmp"))));
        QDir().mkpath(path(QStringLiteral("tmp")));
        QVERIFY(WritePicture(path(QStringLiteral("src/a.png")), 40, 50, Qt::red));
        QVERIFY(WritePicture(path(QStringLiteral("src/b.jpg")), 40, 50, Qt::green));
        // An empty result from MakePdf counts as failure.
        QVERIFY(
            !MakePdf(path(QStringLiteral("src")), QStringLiteral("outlined.pdf"), OutlinedPdfPostScript()).isEmpty());
    }

    void indexPageGetsABase()
    {
        // The base tag goes right after the head opening tag on a new line, matched regardless of
        // case, with the tag's attributes kept. Input with no head element is refused with
        // TAppError.
        QCOMPARE(
            SiteIndexPage("<!doctype html>\n<HTML><Head lang=\"x\"><title>t</title></head></html>"),
            QByteArray(
                "<!doctype html>\n<HTML><Head lang=\"x\">\n<base href=\"reader/\"><title>t</title></head></html>"));
        QVERIFY_THROWS_EXCEPTION(TAppError, SiteIndexPage("<html><body></body></html>"));
    }

    // The folder already holds a robots.txt and an old pdfjs file. After a picture-only build,
    // robots.txt remains, pdfjs is gone and the site entries are added.
    void writesTheSiteBesideOtherFiles()
    {
        const QString site = path(QStringLiteral("www/magazine"));
        QVERIFY(WriteBytes(site + QStringLiteral("/robots.txt"), "keep me"));
        QVERIFY(WriteBytes(site + QStringLiteral("/pdfjs/old.js"), "an old site's renderer"));
        TUser user(QString{});
        user.createThumbnail = 0;
        const std::atomic_bool cancelled{false};
        const TImageInfoList pages{picturePage(path(QStringLiteral("src/a.png"))),
                                   picturePage(path(QStringLiteral("src/b.jpg")))};
        (void)WriteReaderSite(pages, TCoverConfig{}, user, site, cancelled);
        QCOMPARE(entries(site), (QStringList{QStringLiteral("assets"), QStringLiteral("index.html"),
                                             QStringLiteral("reader"), QStringLiteral("robots.txt")}));
        QCOMPARE(read(site + QStringLiteral("/robots.txt")), QByteArray("keep me"));
        // Pictures become image1, image2 and so on, keeping their own extensions.
        for (const char *name : {"images.xml", "cover.xml", "image1.png", "image2.jpg", "thumbnail1.png"})
            QVERIFY2(QFile::exists(site + QStringLiteral("/assets/") + QLatin1String(name)), name);
        // Picture-only pages produce no toc.xml.
        QVERIFY(!QFile::exists(site + QStringLiteral("/assets/toc.xml")));
        QVERIFY(QFile::exists(site + QStringLiteral("/reader/main.js")));
        const QByteArray index = read(site + QStringLiteral("/index.html"));
        QVERIFY(index.contains("<base href=\"reader/\">"));
        // No root-relative address may remain, so the site works from any subfolder, under the
        // base tag.
        QVERIFY(!index.contains("href=\"/") && !index.contains("src=\"/") && !index.contains("('/"));
    }

    // PDF pages make the writer add the pdfjs renderer, a toc.xml taken from the PDF outline and a
    // search.xml holding the PDF's words.
    void pdfPagesBringTheRendererAndTheContents()
    {
        const QString site = path(QStringLiteral("www/pdf"));
        TUser user(QString{});
        const std::atomic_bool cancelled{false};
        const QString pdf = path(QStringLiteral("src/outlined.pdf"));
        (void)WriteReaderSite({pdfPage(pdf, 0), pdfPage(pdf, 1), pdfPage(pdf, 2)}, TCoverConfig{}, user, site,
                              cancelled);
        QVERIFY(QFile::exists(site + QStringLiteral("/pdfjs/pdf.min.js")));
        QVERIFY(read(site + QStringLiteral("/assets/toc.xml")).contains("title=\"Local\""));
        QVERIFY(read(site + QStringLiteral("/assets/search.xml")).contains("quirellword3"));
    }

    // The first build succeeds; the second fails on a missing picture and must leave the first
    // site's files and entry list exactly as they were.
    void aFailedSiteLeavesTheOldOneWhole()
    {
        const QString site = path(QStringLiteral("www/kept"));
        TUser user(QString{});
        const std::atomic_bool cancelled{false};
        (void)WriteReaderSite({picturePage(path(QStringLiteral("src/a.png")))}, TCoverConfig{}, user, site, cancelled);
        const QByteArray images = read(site + QStringLiteral("/assets/images.xml"));
        QVERIFY(!images.isEmpty());
        QVERIFY_THROWS_EXCEPTION(TAppError,
                                 (void)WriteReaderSite({picturePage(path(QStringLiteral("src/missing.png")))},
                                                       TCoverConfig{}, user, site, cancelled));
        QCOMPARE(read(site + QStringLiteral("/assets/images.xml")), images);
        QCOMPARE(entries(site),
                 (QStringList{QStringLiteral("assets"), QStringLiteral("index.html"), QStringLiteral("reader")}));
    }

    // An existing file at the site path is refused, and the file's contents stay unchanged.
    void refusesAFileAsTheFolder()
    {
        QVERIFY(WriteBytes(path(QStringLiteral("www/file")), "a file"));
        TUser user(QString{});
        const std::atomic_bool cancelled{false};
        QVERIFY_THROWS_EXCEPTION(TAppError,
                                 (void)WriteReaderSite({picturePage(path(QStringLiteral("src/a.png")))}, TCoverConfig{},
                                                       user, path(QStringLiteral("www/file")), cancelled));
        QCOMPARE(read(path(QStringLiteral("www/file"))), QByteArray("a file"));
    }
};

QTEST_GUILESS_MAIN(TestReaderSite)
#include "tst_readersite.moc"
