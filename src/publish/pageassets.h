#pragma once

#include "model/imageinfo.h"
#include "publish/outsideentries.h"
#include "publish/pageread.h"
#include "publish/thumbnailcache.h"

#include <QFuture>
#include <QStringList>

#include <atomic>
#include <functional>
#include <memory>
#include <vector>

class TUser;

// The pages as they go into the app: copies of the magazine's pages whose file fields name
// their files in assets/. The magazine's own records are never changed.
struct TBuiltPages {
    std::vector<std::unique_ptr<TImageInfo>> records;
    // Page pictures left where they are (TAssetsFolder::BuildTree), by their names in assets/.
    TOutsideEntries pictures;
    TImageInfoList list() const;
};

// Where the assets go. Published: a folder that is the result (a web export), written with
// copies of everything and saved file by file. BuildTree: a build's private tree, packed and
// then removed: page pictures are packed from the magazine's own files instead of copied, and
// thumbnails are written without the cost of flushing them to the disk.
enum class TAssetsFolder { Published, BuildTree };

// Copies every page picture, PDF, page audio and object file into assetsFolder under the
// reader's names (image3.JPG, pdffile1.pdf, audio2.mp3, embedded_image2_3.bmp, ...) and makes
// the page thumbnails on the worker threads. A missing page file or a failed copy raises its
// catalogue message; a missing object file or page audio and a thumbnail that cannot be made are
// reported through warn and skipped. cancelled is polled between pages. In a build tree, the
// pictures of picture pages are not copied but listed with their digests, taken on the worker
// threads from the same reading that makes the thumbnail.
class TPageAssetWriter {
public:
    using TWarn = std::function<void(const QString &)>;

    TPageAssetWriter(const TImageInfoList &pages, const TUser &user, const QString &assetsFolder, TWarn warn,
                     TAssetsFolder folder = TAssetsFolder::Published);
    // Waits for the thumbnails still being made.
    ~TPageAssetWriter();
    TPageAssetWriter(const TPageAssetWriter &) = delete;
    TPageAssetWriter &operator=(const TPageAssetWriter &) = delete;

    // Starts reading the pages on the worker threads (thumbnails, digests), so that this
    // overlaps earlier steps; write() starts it itself when nobody did. The assets folder must exist.
    void startReading();
    // Thumbnails are taken from and kept in cache (none by default); set before startReading.
    void setThumbnailCache(const TThumbnailCache &cache) { fCache = cache; }
    [[nodiscard]] TBuiltPages write(const std::atomic_bool &cancelled);

private:
    void copyPage(int n, const TImageInfo &page, TImageInfo &built, TOutsideEntries &pictures);
    bool makesThumbnails() const;
    void takeReadings(TBuiltPages &built);
    void copyObjects(int n, TImageInfo &built);
    QString copyPlain(const QString &source, const QString &name, int failureMessage);
    QString copyAsset(const QString &source, const QString &name, int failureMessage);
    void checkPdfOpens(const QString &pdfFile);

    const TImageInfoList &fPages;
    const TUser &fUser;
    QString fAssets;
    TWarn fWarn;
    QStringList fPdfFiles; // distinct PDFs copied so far, compared without case
    TAssetsFolder fFolder;
    TThumbnailCache fCache;
    QList<QFuture<TPageRead>> fReadings;
    bool fReadingStarted = false;
};
