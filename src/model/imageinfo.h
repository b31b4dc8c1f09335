#pragma once

#include "model/embeddedinfos.h"

#include <QList>
#include <QString>

#include <memory>
#include <vector>

// Kinds of page content (resourceType): what the reader app shows.
constexpr int PageTypeImage = 0; // the page picture
constexpr int PageTypePdf = 1;   // the PDF page itself

// One page of the magazine. The store owns it; page lists only refer to it.
class TImageInfo {
public:
    TImageInfo() = default;
    TImageInfo(const TImageInfo &) = delete;
    TImageInfo &operator=(const TImageInfo &) = delete;

    // Copies resourceType, resourceFile, resourceIndex, deep copies of the objects (appended)
    // and searchText; leaves resourceImage, audioFile and the build-time fields alone.
    void Copy(const TImageInfo &imageInfo);

    // True when the page came from a PDF (its resourceFile ends in ".pdf", any case),
    // whatever resourceType says: links and search text can be read from it.
    bool isFromPdf() const;

    int resourceType() const { return FresourceType; }
    const QString &resourceImage() const { return FresourceImage; }
    const QString &resourceFile() const { return FresourceFile; }
    int resourceIndex() const { return FresourceIndex; }
    const QString &audioFile() const { return FaudioFile; }
    TEmbeddedInfos &embeddedInfos() { return FembeddedInfos; }
    const TEmbeddedInfos &embeddedInfos() const { return FembeddedInfos; }
    const QString &thumbnailPath() const { return FthumbnailPath; }
    const QString &fileInApk() const { return FfileInApk; }
    const QString &audioInApk() const { return FaudioInApk; }
    const QString &searchText() const { return FsearchText; }

    void setResourceType(int value) { FresourceType = value; }
    void setResourceImage(const QString &value) { FresourceImage = value; }
    void setResourceFile(const QString &value) { FresourceFile = value; }
    void setResourceIndex(int value) { FresourceIndex = value; }
    void setAudioFile(const QString &value) { FaudioFile = value; }
    void setThumbnailPath(const QString &value) { FthumbnailPath = value; }
    void setFileInApk(const QString &value) { FfileInApk = value; }
    void setAudioInApk(const QString &value) { FaudioInApk = value; }
    void setSearchText(const QString &value) { FsearchText = value; }

private:
    int FresourceType = PageTypeImage;
    QString FresourceImage; // picture shown for the page
    QString FresourceFile;  // origin: the picture itself, or the PDF
    int FresourceIndex = 0; // page position within the PDF's pictures
    QString FaudioFile;
    TEmbeddedInfos FembeddedInfos;
    QString FthumbnailPath; // build-time only
    QString FfileInApk;     // build-time only
    QString FaudioInApk;    // build-time only
    QString FsearchText;
};

// An ordered list of pages that does not own them.
using TImageInfoList = QList<TImageInfo *>;

// The store of page records. It owns every record put into it; its order is insertion
// order, never the page order (the open magazine keeps that).
class TImageInfoPool {
public:
    TImageInfoPool() = default;
    ~TImageInfoPool() { Clear(); }
    TImageInfoPool(const TImageInfoPool &) = delete;
    TImageInfoPool &operator=(const TImageInfoPool &) = delete;

    // Takes ownership and returns the record.
    TImageInfo *put(std::unique_ptr<TImageInfo> imageInfo);
    void Clear();
    // Releases the given records only (those of one magazine); others stay.
    void Release(const TImageInfoList &records);
    TImageInfoList list() const;
    int count() const { return int(imageInfos.size()); }
    bool contains(const TImageInfo *imageInfo) const;

private:
    std::vector<std::unique_ptr<TImageInfo>> imageInfos;
};

// The process-wide store, created on first use.
TImageInfoPool &ImageInfoPool();
// Releases the store and its records; a later ImageInfoPool() makes a fresh one.
void FreeImageInfoPool();
