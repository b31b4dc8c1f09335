/*
 * Copies page records and keeps their owning store. The pool holds each record in a unique_ptr in
 * insertion order, while page lists elsewhere hold raw pointers, so a record must leave every page
 * list before it is released. The process-wide pool sits behind a lazily created pointer that
 * FreeImageInfoPool resets.
 */
#include "model/imageinfo.h"

#include <QSet>

#include <algorithm>

void TImageInfo::Copy(const TImageInfo &imageInfo)
{
    FresourceType = imageInfo.FresourceType;
    FresourceFile = imageInfo.FresourceFile;
    FresourceIndex = imageInfo.FresourceIndex;
    // Objects are appended, so a page that already has objects keeps them and gets the source's
    // after them.
    FembeddedInfos.Copy(imageInfo.FembeddedInfos);
    FsearchText = imageInfo.FsearchText;
}

bool TImageInfo::isFromPdf() const
{
    // For example "Book.PDF" counts, "book.pdf.png" does not.
    return FresourceFile.toLower().endsWith(QLatin1String(".pdf"));
}

TImageInfo *TImageInfoPool::put(std::unique_ptr<TImageInfo> imageInfo)
{
    imageInfos.push_back(std::move(imageInfo));
    return imageInfos.back().get();
}

void TImageInfoPool::Clear()
{
    // Move the records out first, so nothing reached from a destructor sees a half-cleared pool.
    std::vector<std::unique_ptr<TImageInfo>> released;
    released.swap(imageInfos);
}

void TImageInfoPool::Release(const TImageInfoList &records)
{
    if (records.isEmpty())
        return;
    // A set keeps the pass linear; pointers the pool does not hold are ignored.
    const QSet<TImageInfo *> doomed(records.begin(), records.end());
    std::vector<std::unique_ptr<TImageInfo>> released;
    std::vector<std::unique_ptr<TImageInfo>> kept;
    // One pass splits the records and keeps their order; the released ones are destroyed only when
    // released goes out of scope, after imageInfos already holds just the kept ones.
    for (auto &record : imageInfos)
        (doomed.contains(record.get()) ? released : kept).push_back(std::move(record));
    imageInfos.swap(kept);
}

TImageInfoList TImageInfoPool::list() const
{
    TImageInfoList result;
    result.reserve(qsizetype(imageInfos.size()));
    for (const auto &record : imageInfos)
        result.append(record.get());
    return result;
}

bool TImageInfoPool::contains(const TImageInfo *imageInfo) const
{
    return std::any_of(imageInfos.begin(), imageInfos.end(),
                       [&](const auto &record) { return record.get() == imageInfo; });
}

namespace {
std::unique_ptr<TImageInfoPool> &poolInstance()
{
    static std::unique_ptr<TImageInfoPool> pool;
    return pool;
}
} // namespace

TImageInfoPool &ImageInfoPool()
{
    auto &pool = poolInstance();
    if (!pool)
        pool = std::make_unique<TImageInfoPool>();
    return *pool;
}

void FreeImageInfoPool()
{
    // References taken from earlier ImageInfoPool() calls no longer name a live store.
    poolInstance().reset();
}
