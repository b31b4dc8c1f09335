#include "ui/editor/pageedits.h"

#include "model/imageinfo.h"
#include "project/magazine.h"
#include "ui/editor/canvasgeometry.h"

int TPageEdits::addObject(TImageInfo *page, std::unique_ptr<TEmbeddedInfo> info, TEmbeddedType type)
{
    const int handle = page->embeddedInfos().Add(std::move(info), type);
    fMagazine.markModified();
    fMagazine.notifyPageChanged(page);
    return handle;
}

void TPageEdits::setBox(TImageInfo *page, int handle, const QRectF &box)
{
    TEmbeddedInfo *info = page->embeddedInfos().getEmbeddedInfo(handle);
    if (!info)
        return;
    SetRecordBox(*info, box);
    fMagazine.markModified();
    fMagazine.notifyPageChanged(page);
}

void TPageEdits::deleteObject(TImageInfo *page, int handle)
{
    if (!page->embeddedInfos().Exists(handle))
        return;
    page->embeddedInfos().Delete(handle);
    fMagazine.markModified();
    fMagazine.notifyPageChanged(page);
}

void TPageEdits::editObject(TImageInfo *page, int handle, const QString &,
                            const std::function<void(TEmbeddedInfo &)> &change, const QString &)
{
    TEmbeddedInfo *info = page->embeddedInfos().getEmbeddedInfo(handle);
    if (!info)
        return;
    change(*info);
    fMagazine.markModified();
    fMagazine.notifyPageChanged(page);
}

void TPageEdits::setAudioFile(TImageInfo *page, const QString &file)
{
    page->setAudioFile(file);
    fMagazine.markModified();
    fMagazine.notifyPageChanged(page);
}

void TPageEdits::setSearchText(TImageInfo *page, const QString &text)
{
    page->setSearchText(text);
    fMagazine.markModified();
    fMagazine.notifyPageChanged(page);
}
