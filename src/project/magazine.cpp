#include "project/magazine.h"

#include <algorithm>

namespace {
const QString CaptionPrefix = QStringLiteral("Quirell-");
}

TMagazine::TMagazine(QObject *parent)
    : QObject(parent), fCaption(CaptionPrefix + QStringLiteral("New magazine"))
{
}

TMagazine::~TMagazine() = default;

int TMagazine::indexOf(const TImageInfo *page) const
{
    return int(fPages.indexOf(const_cast<TImageInfo *>(page)));
}

void TMagazine::AddPages(const QStringList &files, int resourceType, const QString &pdfPath)
{
    if (files.isEmpty())
        return;
    StopAllGifAnimations();
    const int first = pageCount();
    for (int i = 0; i < files.size(); ++i) {
        reportProgress(i + 1, int(files.size()));
        auto record = std::make_unique<TImageInfo>();
        record->setResourceImage(files[i]);
        if (pdfPath.isEmpty()) {
            record->setResourceType(PageTypeImage);
            record->setResourceFile(files[i]);
            record->setResourceIndex(0);
        } else {
            record->setResourceType(resourceType);
            record->setResourceFile(pdfPath);
            record->setResourceIndex(i);
        }
        fPages.append(store(std::move(record)));
    }
    emit pagesAdded(first, int(files.size()));
    emit pageListChanged();
    markModified();
}

TImageInfo *TMagazine::appendPage(std::unique_ptr<TImageInfo> page)
{
    TImageInfo *record = store(std::move(page));
    fPages.append(record);
    emit pagesAdded(pageCount() - 1, 1);
    emit pageListChanged();
    return record;
}

TImageInfoList TMagazine::inPageOrder(const TImageInfoList &selection) const
{
    TImageInfoList result;
    for (TImageInfo *page : fPages)
        if (selection.contains(page))
            result.append(page);
    return result;
}

// The pages move in page order, whatever order they were selected in: moving them in
// selection order would swap two selected neighbours back and forth and leave them in place.
void TMagazine::moveUpOnce(const TImageInfoList &selection)
{
    for (TImageInfo *page : inPageOrder(selection)) {
        const int at = indexOf(page);
        if (at > 0)
            fPages.swapItemsAt(at, at - 1);
    }
}

void TMagazine::moveDownOnce(const TImageInfoList &selection)
{
    const TImageInfoList ordered = inPageOrder(selection);
    for (auto it = ordered.crbegin(); it != ordered.crend(); ++it) {
        const int at = indexOf(*it);
        if (at >= 0 && at < pageCount() - 1)
            fPages.swapItemsAt(at, at + 1);
    }
}

void TMagazine::MoveSelectionUp(const TImageInfoList &selection)
{
    moveUpOnce(selection);
    emit pagesMoved();
    emit pageListChanged();
    markModified();
}

void TMagazine::MoveSelectionDown(const TImageInfoList &selection)
{
    moveDownOnce(selection);
    emit pagesMoved();
    emit pageListChanged();
    markModified();
}

void TMagazine::MoveSelectionToFirst(const TImageInfoList &selection)
{
    if (selection.isEmpty())
        return;
    auto lowest = [&] {
        int result = pageCount();
        for (TImageInfo *page : selection)
            if (const int at = indexOf(page); at >= 0)
                result = std::min(result, at);
        return result;
    };
    for (int step = 0; lowest() > 0 && lowest() < pageCount() && step < pageCount(); ++step)
        moveUpOnce(selection);
    emit pagesMoved();
    emit pageListChanged();
    markModified();
}

void TMagazine::MoveSelectionToLast(const TImageInfoList &selection)
{
    if (selection.isEmpty())
        return;
    auto highest = [&] {
        int result = -1;
        for (TImageInfo *page : selection)
            result = std::max(result, indexOf(page));
        return result;
    };
    for (int step = 0; highest() >= 0 && highest() < pageCount() - 1 && step < pageCount(); ++step)
        moveDownOnce(selection);
    emit pagesMoved();
    emit pageListChanged();
    markModified();
}

void TMagazine::MovePages(const TImageInfoList &pagesToMove, int index)
{
    index = std::clamp(index, 0, pageCount());
    TImageInfoList moving;
    int insertAt = index;
    for (int i = 0; i < pageCount(); ++i) {
        if (!pagesToMove.contains(fPages[i]))
            continue;
        moving.append(fPages[i]);
        if (i < index)
            --insertAt;
    }
    if (moving.isEmpty())
        return;
    TImageInfoList rest;
    for (TImageInfo *page : std::as_const(fPages))
        if (!moving.contains(page))
            rest.append(page);
    for (int i = 0; i < moving.size(); ++i)
        rest.insert(insertAt + i, moving[i]);
    if (rest == fPages)
        return;
    fPages = rest;
    emit pagesMoved();
    emit pageListChanged();
    markModified();
}

void TMagazine::RemovePages(const TImageInfoList &pagesToRemove)
{
    const qsizetype before = fPages.size();
    fPages.removeIf([&](TImageInfo *page) { return pagesToRemove.contains(page); });
    if (fPages.size() == before)
        return;
    if (fPages.isEmpty()) {
        ClearPages();
        return;
    }
    emit pagesRemoved();
    emit pageListChanged();
    markModified();
}

TImageInfo *TMagazine::store(std::unique_ptr<TImageInfo> record)
{
    TImageInfo *stored = ImageInfoPool().put(std::move(record));
    fStored.append(stored);
    return stored;
}

void TMagazine::releaseStored()
{
    fPages.clear();
    ImageInfoPool().Release(fStored);
    fStored.clear();
}

void TMagazine::ClearPages()
{
    StopAllGifAnimations();
    releaseStored();
    emit pagesReset();
    emit pageListChanged();
    // Without pages there is nothing to save.
    setModified(false);
}

void TMagazine::replacePages(std::vector<std::unique_ptr<TImageInfo>> newPages)
{
    StopAllGifAnimations();
    // No progress reports in here: an observer that lets events run would paint records
    // already released before it has heard of the reset.
    releaseStored();
    for (auto &record : newPages)
        fPages.append(store(std::move(record)));
    emit pagesReset();
    emit pageListChanged();
}

void TMagazine::StopAllGifAnimations()
{
    for (TImageInfo *record : std::as_const(fStored))
        record->embeddedInfos().stopGifs();
}

void TMagazine::setCustomProperties(const TCustomInfoList &list)
{
    fCustomProperties = list;
    emit customPropertiesChanged();
}

void TMagazine::setProjectPath(const QString &path)
{
    if (fProjectPath == path)
        return;
    fProjectPath = path;
    emit projectPathChanged(path);
}

void TMagazine::setCaption(const QString &caption)
{
    if (fCaption == caption)
        return;
    fCaption = caption;
    emit captionChanged(caption);
}

void TMagazine::setCaptionFromName(const QString &applicationName)
{
    setCaption(CaptionPrefix + applicationName);
}

void TMagazine::setModified(bool modified)
{
    if (fModified == modified)
        return;
    fModified = modified;
    emit modifiedChanged(modified);
}

void TMagazine::notifyPageChanged(TImageInfo *page)
{
    emit pageChanged(page);
}

void TMagazine::setBusy(bool busy)
{
    if (fBusy == busy)
        return;
    fBusy = busy;
    emit busyChanged(busy);
}

void TMagazine::reportProgress(int position, int total)
{
    emit progress(position, total);
}
