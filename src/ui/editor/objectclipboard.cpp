/*
 * Holds one copied record and builds new records from it. put stores a fresh copy of the record.
 * make copies that record again, scales its box to the target page, shifts it by the given offset
 * and clamps it onto the page.
 */
#include "ui/editor/objectclipboard.h"

#include "model/embeddedinfos.h"
#include "ui/editor/canvasgeometry.h"

#include <QRectF>

void TObjectClipboard::put(const TEmbeddedInfo &info, int type)
{
    std::unique_ptr<TEmbeddedInfo> copy = CreateEmbeddedInfo(type);
    if (!copy)
        return;
    CopyEmbeddedInfo(type, *copy, info);
    // The stored copy is always marked live, so a record flagged as deleted still pastes as a live
    // object.
    copy->setIsDelete(false);
    fInfo = std::move(copy);
    fType = type;
}

std::unique_ptr<TEmbeddedInfo> TObjectClipboard::make(const QSizeF &pageSize, const QPointF &shift) const
{
    if (!fInfo)
        return nullptr;
    std::unique_ptr<TEmbeddedInfo> info = CreateEmbeddedInfo(fType);
    CopyEmbeddedInfo(fType, *info, *fInfo);
    // The page size saved with the copied record is the size its box is scaled from.
    const QSizeF from(fInfo->parent_width(), fInfo->parent_height());
    QRectF box = ScaledToPage(QRectF(fInfo->left(), fInfo->top(), fInfo->width(), fInfo->height()), from, pageSize);
    box.translate(shift);
    // A shifted box that would leave the page is pushed back inside it; a box larger than the page
    // is held at 0.
    box.moveLeft(qBound(0.0, box.left(), qMax(0.0, pageSize.width() - box.width())));
    box.moveTop(qBound(0.0, box.top(), qMax(0.0, pageSize.height() - box.height())));
    SetRecordBox(*info, box);
    info->setParent_width(pageSize.width());
    info->setParent_height(pageSize.height());
    return info;
}
