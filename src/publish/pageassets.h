#pragma once

#include "model/imageinfo.h"
#include "publish/outsideentries.h"
#include "publish/pageread.h"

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
    // Page pictures left where they are (TPagePictures::LeaveInPlace), by their names in assets/.
    TOutsideEntries pictures;
    TImageInfoList list() const;
};

// An APK packs each page picture from the magazine's own file; a web export needs copies.
enum class TPagePictures { Copy, LeaveInPlace };

// Copies every page picture, PDF, page audio and object file into assetsFolder under the
// reader's names (image3.JPG, pdffile1.pdf, audio2.mp3, embedded_image2_3.bmp, ...) and makes
// the page thumbnails on the worker threads. A missing page file or a failed copy raises its
// catalogue message; a missing object file or page audio and a thumbnail that cannot be made are
// reported through warn and skipped. cancelled is polled between pages. Left in place, the
// pictures of picture pages are not copied but listed with their digests, taken on the worker
// threads from the same reading that makes the thumbnail.
class TPageAssetWriter {
public:
    using TWarn = std::function<void(const QString &)>;

    TPageAssetWriter(const TImageInfoList &pages, const TUser &user, const QString &assetsFolder, TWarn warn,
                     TPagePictures pictures = TPagePictures::Copy);
    // Waits for the thumbnails still being made.
    ~TPageAssetWriter();
    TPageAssetWriter(const TPageAssetWriter &) = delete;
    TPageAssetWriter &operator=(const TPageAssetWriter &) = delete;

    // Starts reading the pages on the worker threads (thumbnails, digests), so that this
    // overlaps earlier steps; write() starts it itself when nobody did. The assets folder must exist.
    void startReading();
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
    TPagePictures fPictures;
    QList<QFuture<TPageRead>> fReadings;
    bool fReadingStarted = false;
};
