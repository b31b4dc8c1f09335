// Thumbnails kept between builds: found only for the very file they were made from, never
// from a folder others could write into, and pruned.
#include "publish/pageassets.h"
#include "publish/thumbnail.h"
#include "publish/thumbnailcache.h"
#include "settings/user.h"
#include "support/pagefixtures.h"

#include <QBuffer>
#include <QDateTime>
#include <QDir>
#include <QImage>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

namespace {
// Makes a PNG at the thumbnail size filled with one colour, so tests can check that the cache
// returns exactly the stored bytes.
QByteArray thumbnailOf(Qt::GlobalColor color)
{
    QImage image(ThumbnailWidth, ThumbnailHeight, QImage::Format_RGB32);
    image.fill(color);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png;
}

// Returns an empty array if the file cannot be opened.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
} // namespace

class TestThumbnailCache : public QObject {
    Q_OBJECT

    QTemporaryDir fDir;
    QString path(const QString &name) const { return fDir.filePath(name); }

private slots:
    void initTestCase()
    {
        // Sends the user cache folder into fDir, which the expected path in userFolderIsOwnerOnly
        // relies on.
        qputenv("XDG_CACHE_HOME", QFile::encodeName(path(QStringLiteral("cache"))));
        QVERIFY(WritePicture(path(QStringLiteral("src/page.jpg")), 400, 500, Qt::red));
    }

    void userFolderIsOwnerOnly()
    {
        // UserFolder creates both the Quirell folder and its thumbnails folder; neither may be
        // readable or writable by group or others.
        const QString folder = TThumbnailCache::UserFolder();
        QCOMPARE(folder, path(QStringLiteral("cache/Quirell/thumbnails")));
        for (const QString &made : {folder, path(QStringLiteral("cache/Quirell"))})
            QCOMPARE(QFile::permissions(made) & (QFileDevice::ReadGroup | QFileDevice::WriteGroup
                                                 | QFileDevice::ReadOther | QFileDevice::WriteOther),
                     QFileDevice::Permissions());
    }

    void folderOthersCanWriteIsNotUsed()
    {
        const QString cache = path(QStringLiteral("shared-cache"));
        QVERIFY(QDir().mkpath(cache + QStringLiteral("/Quirell")));
        // Mode 0777 makes the Quirell folder writable by others. UserFolder must then give an
        // empty path and create no thumbnails folder inside it.
        QVERIFY(::chmod(QFile::encodeName(cache + QStringLiteral("/Quirell")).constData(), 0777) == 0);
        qputenv("XDG_CACHE_HOME", QFile::encodeName(cache));
        const QString folder = TThumbnailCache::UserFolder();
        // The variable is restored before any check, so a failing comparison cannot leave later
        // cases using the shared folder.
        qputenv("XDG_CACHE_HOME", QFile::encodeName(path(QStringLiteral("cache"))));
        QCOMPARE(folder, QString());
        QVERIFY(!QFileInfo::exists(cache + QStringLiteral("/Quirell/thumbnails")));
    }

    // An entry is found only for the file with the stamp it was stored with.
    void foundOnlyForTheSameFile_data()
    {
        // changedField indexes the fields array below, with 0 for size, 1 for device, 2 for inode,
        // 3 for modified and 4 for changed; -1 changes nothing.
        QTest::addColumn<QString>("otherPath");
        QTest::addColumn<int>("changedField");
        QTest::addColumn<bool>("found");
        QTest::newRow("same file") << QString() << -1 << true;
        QTest::newRow("other path") << QStringLiteral("src/other.jpg") << -1 << false;
        QTest::newRow("other size") << QString() << 0 << false;
        QTest::newRow("other device") << QString() << 1 << false;
        QTest::newRow("other inode") << QString() << 2 << false;
        QTest::newRow("modified") << QString() << 3 << false;
        QTest::newRow("inode changed") << QString() << 4 << false;
    }

    void foundOnlyForTheSameFile()
    {
        QFETCH(QString, otherPath);
        QFETCH(int, changedField);
        QFETCH(bool, found);
        const TThumbnailCache cache(path(QStringLiteral("entries")));
        QVERIFY(QDir().mkpath(path(QStringLiteral("entries"))));
        const QString source = path(QStringLiteral("src/page.jpg"));
        const TFileStamp stamp = FileStampOf(source);
        const QByteArray png = thumbnailOf(Qt::blue);
        cache.store(source, stamp, png);
        TFileStamp asked = stamp;
        // For the "other inode" row, asked.inode becomes stamp.inode + 1, and the lookup must
        // miss.
        qint64 *fields[] = {&asked.size, &asked.device, &asked.inode, &asked.modified, &asked.changed};
        if (changedField >= 0)
            ++*fields[changedField];
        // An empty otherPath means the lookup asks for the stored source itself.
        const QByteArray hit = cache.find(otherPath.isEmpty() ? source : path(otherPath), asked);
        QCOMPARE(hit, found ? png : QByteArray());
    }

    void damagedEntryIsNoThumbnail()
    {
        const QString folder = path(QStringLiteral("damaged"));
        QVERIFY(QDir().mkpath(folder));
        const TThumbnailCache cache(folder);
        const QString source = path(QStringLiteral("src/page.jpg"));
        cache.store(source, FileStampOf(source), thumbnailOf(Qt::blue));
        const QStringList entries = QDir(folder).entryList(QDir::Files);
        QCOMPARE(entries.size(), 1);
        QFile entry(folder + QLatin1Char('/') + entries.first());
        QVERIFY(entry.open(QIODevice::ReadWrite));
        // Cutting the single entry to half its size damages it, and find must then give an empty
        // array rather than partial bytes.
        QVERIFY(entry.resize(entry.size() / 2));
        entry.close();
        QCOMPARE(cache.find(source, FileStampOf(source)), QByteArray());
        // A default-constructed cache also finds nothing for this file.
        QCOMPARE(TThumbnailCache().find(source, FileStampOf(source)), QByteArray());
    }

    void pruneRemovesLongUnused()
    {
        const QString folder = path(QStringLiteral("pruned"));
        QVERIFY(QDir().mkpath(folder));
        const TThumbnailCache cache(folder);
        const QString old = path(QStringLiteral("src/old.jpg"));
        const QString recent = path(QStringLiteral("src/recent.jpg"));
        QVERIFY(WriteBytes(old, "old"));
        QVERIFY(WriteBytes(recent, "recent"));
        cache.store(old, FileStampOf(old), thumbnailOf(Qt::blue));
        const QStringList oldEntries = QDir(folder).entryList(QDir::Files);
        QCOMPARE(oldEntries.size(), 1);
        QFile oldEntry(folder + QLatin1Char('/') + oldEntries.first());
        QVERIFY(oldEntry.open(QIODevice::ReadWrite));
        // The entry written just now still exists after prune, while one dated 40 days back is
        // removed.
        QVERIFY(oldEntry.setFileTime(QDateTime::currentDateTimeUtc().addDays(-40), QFileDevice::FileModificationTime));
        oldEntry.close();
        cache.store(recent, FileStampOf(recent), thumbnailOf(Qt::blue));
        QCOMPARE(QDir(folder).entryList(QDir::Files).size(), 2);

        cache.prune();
        QCOMPARE(QDir(folder).entryList(QDir::Files).size(), 1);
        // QFile::exists checks the disk again, so this sees the removal.
        QVERIFY(!oldEntry.exists());
        QVERIFY(!cache.find(recent, FileStampOf(recent)).isEmpty());
    }

    // A build takes the thumbnail the cache holds for the page's file as it is, and keeps the
    // ones it makes.
    void writerUsesTheCache()
    {
        const QString source = path(QStringLiteral("src/page.jpg"));
        TImageInfo page;
        page.setResourceImage(source);
        page.setResourceFile(source);
        const TImageInfoList pages{&page};
        TUser user(QString{});
        user.createThumbnail = 0;
        // Uses the owner-only folder from initTestCase's XDG_CACHE_HOME.
        const TThumbnailCache cache(TThumbnailCache::UserFolder());
        std::atomic_bool cancelled{false};
        const auto build = [&](const QString &assets) {
            QVERIFY(QDir().mkpath(assets));
            TPageAssetWriter writer(pages, user, assets, [](const QString &) {}, TAssetsFolder::BuildTree);
            writer.setThumbnailCache(cache);
            // The thumbnail keeps the same name whether it was made or taken from the cache.
            QCOMPARE(writer.write(cancelled).records.front()->thumbnailPath(), QStringLiteral("thumbnail1.png"));
        };
        build(path(QStringLiteral("first/assets/")));
        const QByteArray made = readAll(path(QStringLiteral("first/assets/thumbnail1.png")));
        // The first build stores the thumbnail it made under the file's stamp.
        QCOMPARE(cache.find(source, FileStampOf(source)), made);
        // The pixel's high red value shows the thumbnail was made from the red source.
        QCOMPARE(QImage::fromData(made).pixelColor(20, 25).red() > 240, true);

        const QByteArray kept = thumbnailOf(Qt::green);
        // A green entry under the same stamp is copied as it is by the next build, not
        // regenerated.
        cache.store(source, FileStampOf(source), kept);
        build(path(QStringLiteral("second/assets/")));
        QCOMPARE(readAll(path(QStringLiteral("second/assets/thumbnail1.png"))), kept);

        // Rewriting the file gives it a new stamp, so the green entry no longer matches. The third
        // build then makes a fresh thumbnail, byte-equal to the first because the picture is the
        // same.
        QVERIFY(WritePicture(source, 400, 500, Qt::red)); // the same picture written again
        build(path(QStringLiteral("third/assets/")));
        QCOMPARE(readAll(path(QStringLiteral("third/assets/thumbnail1.png"))), made);
    }
};

QTEST_GUILESS_MAIN(TestThumbnailCache)
#include "tst_thumbnailcache.moc"
