/*
 * Turns canvas signals and menu commands into page edits. Every change to the page's object
 * records goes through fContext.edits, and the added object is then selected on the canvas. Copy,
 * cut, paste and duplicate pass through fClipboard, which holds a copy of one record; paste and
 * duplicate both end in pasteShifted. A double-click opens the chooser of the object's kind
 * through that kind's panel.
 */
#include "ui/editor/pageeditor.h"

#include "model/embeddedinfos.h"
#include "model/imageinfo.h"
#include "model/textembeddedinfo.h"
#include "model/videoembeddedinfo.h"
#include "ui/editor/canvasgeometry.h"
#include "ui/editor/pagecanvas.h"
#include "ui/editor/tools/objecttool.h"
#include "ui/panels/audiopanel.h"
#include "ui/panels/gifpanel.h"
#include "ui/panels/imagepanel.h"
#include "ui/panels/textpanel.h"
#include "ui/panels/videopanel.h"

namespace {
// A duplicate lands this many page pixels to the lower right of its original.
constexpr double DuplicateShift = 10;
} // namespace

void TPageEditor::objectDrawn(int type, const QRect &box)
{
    if (!fPage || !fCanvas->hasPage())
        return;
    std::unique_ptr<TEmbeddedInfo> info = CreateEmbeddedInfo(type);
    if (!info)
        return;
    // The drawn box is already in page pixels. The record also stores the page size it was placed
    // on, which the clipboard later uses to rescale it for a page of another size.
    SetRecordBox(*info, QRectF(box));
    info->setParent_width(fCanvas->pageSize().width());
    info->setParent_height(fCanvas->pageSize().height());
    const int handle =
        fContext.edits.addObject(fPage, std::move(info), TEmbeddedType(type), fCanvas->kindTool(type)->hint());
    fCanvas->select(handle);
}

void TPageEditor::objectChanged(int handle, const QRectF &box)
{
    if (fPage && fPage->embeddedInfos().Exists(handle))
        fContext.edits.setBox(fPage, handle, box);
}

void TPageEditor::nudgeSelected(const QPoint &delta)
{
    const int handle = fCanvas->selectedHandle();
    if (!fPage || handle < 0)
        return;
    const TEmbeddedInfo *info = fPage->embeddedInfos().getEmbeddedInfo(handle);
    QRectF box(info->left(), info->top(), info->width(), info->height());
    const QSizeF page = fCanvas->pageSize();
    box.translate(delta);
    // Keeps the moved box on the page: a 100-wide box on a 600-wide page stays within left 0..500,
    // and a box wider than the page is held at 0.
    box.moveLeft(qBound(0.0, box.left(), qMax(0.0, page.width() - box.width())));
    box.moveTop(qBound(0.0, box.top(), qMax(0.0, page.height() - box.height())));
    objectChanged(handle, box);
}

void TPageEditor::deleteSelected()
{
    const int handle = fCanvas->selectedHandle();
    if (!fPage || handle < 0)
        return;
    // The selection is dropped before the record is removed, so the canvas does not stay selected
    // on a handle whose record is going.
    fCanvas->select(-1);
    fContext.edits.deleteObject(fPage, handle);
}

void TPageEditor::copySelected()
{
    const int handle = fCanvas->selectedHandle();
    if (!fPage || handle < 0)
        return;
    const TEmbeddedInfos &infos = fPage->embeddedInfos();
    fClipboard.put(*infos.getEmbeddedInfo(handle), infos.getEmbeddedType(handle));
    enableEditActions();
}

void TPageEditor::cutSelected()
{
    // Copying comes first, while the record still exists to be read.
    copySelected();
    deleteSelected();
}

void TPageEditor::paste()
{
    pasteShifted({});
}

void TPageEditor::duplicateSelected()
{
    // Duplicating replaces whatever the clipboard held with the selected object.
    copySelected();
    pasteShifted({DuplicateShift, DuplicateShift});
}

void TPageEditor::pasteShifted(const QPointF &shift)
{
    if (!fPage || !fCanvas->hasPage() || fClipboard.isEmpty())
        return;
    std::unique_ptr<TEmbeddedInfo> info = fClipboard.make(QSizeF(fCanvas->pageSize()), shift);
    const int handle = fContext.edits.addObject(fPage, std::move(info), TEmbeddedType(fClipboard.type()),
                                                shift.isNull() ? tr("Paste object") : tr("Duplicate object"));
    fCanvas->select(handle);
}

void TPageEditor::objectDoubleClicked(int handle)
{
    if (!fPage)
        return;
    const TEmbeddedInfos &infos = fPage->embeddedInfos();
    const int type = infos.getEmbeddedType(handle);
    switch (type) {
    case et_Image:
        static_cast<TImagePanel *>(fPanels[et_Image])->choosePicture();
        break;
    case et_Gif:
        static_cast<TGifPanel *>(fPanels[et_Gif])->chooseGif();
        break;
    case et_Text:
        editText();
        break;
    case et_Audio:
        // Audio and video open the chooser only for file-based resources; other resource types
        // ignore the double-click.
        if (infos.get<TAudioEmbeddedInfo>(handle)->resourceType() == ert_FromFile)
            static_cast<TAudioPanel *>(fPanels[et_Audio])->chooseMedia();
        break;
    case et_Video:
        if (infos.get<TVideoEmbeddedInfo>(handle)->resourceType() == ert_FromFile)
            static_cast<TVideoPanel *>(fPanels[et_Video])->chooseMedia();
        break;
    default:
        break;
    }
}

void TPageEditor::editText()
{
    const int handle = fCanvas->selectedHandle();
    if (!fPage || handle < 0 || !fContext.inputText)
        return;
    const auto *text = fPage->embeddedInfos().get<TTextEmbeddedInfo>(handle);
    if (!text)
        return;
    const QString edited = fContext.inputText(this, text->text());
    // An empty answer or unchanged text makes no edit at all.
    if (edited.isEmpty() || edited == text->text())
        return;
    fContext.edits.editObject(fPage, handle, tr("Change text"),
                              [&](TEmbeddedInfo &info) { static_cast<TTextEmbeddedInfo &>(info).setText(edited); });
}
