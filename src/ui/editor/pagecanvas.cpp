/*
 * Shows one page picture with its embedded objects in a scrollable, zoomable view and passes mouse
 * input to the current tool. showPage reads the page size and applies the zoom, which decodes the
 * picture at the drawn size. refreshObjects then rebuilds one TItem per record handle, holding its
 * rounded box, opacity, look and any GIF animation with its timer. Page and view coordinates
 * convert through origin and scale. Tools report drawn, changed and double-clicked objects back
 * through signals, and keys emit delete and nudge requests instead of editing.
 */
#include "ui/editor/pagecanvas.h"

#include "model/imageinfo.h"
#include "ui/editor/canvasgeometry.h"
#include "ui/editor/gifanimation.h"
#include "ui/editor/tools/audiotool.h"
#include "ui/editor/tools/giftool.h"
#include "ui/editor/tools/imagetool.h"
#include "ui/editor/tools/linktool.h"
#include "ui/editor/tools/selectiontool.h"
#include "ui/editor/tools/texttool.h"
#include "ui/editor/tools/videotool.h"

#include <QImageReader>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QRegion>
#include <QScrollBar>
#include <QTimer>
#include <QWheelEvent>

#include <cmath>

namespace {
// Smallest interval in milliseconds between GIF frames, whatever the object asks for.
constexpr int MinimumGifInterval = 10;
// View pixels around an object's box that its frame and grips may cover.
constexpr int Margin = TSelectionTool::Grip + 3;
const QColor GuideColor(230, 0, 160);
} // namespace

// The canvas's own state for one record: its type, rounded box, opacity and look at the drawn
// size, plus the GIF state and stepping timer for an animated object.
struct TPageCanvas::TItem {
    int type = -1;
    QRect box;
    int opacity = 255;
    QImage look;
    QString animationFile;
    std::unique_ptr<TGifAnimation> gif;
    std::unique_ptr<QTimer> timer;
};

TPageCanvas::TPageCanvas(QWidget *parent)
    : QAbstractScrollArea(parent),
      fSelectionTool(std::make_unique<TSelectionTool>()),
      fKindTools{std::make_unique<TLinkTool>(),  std::make_unique<TTextTool>(),  std::make_unique<TImageTool>(),
                 std::make_unique<TAudioTool>(), std::make_unique<TVideoTool>(), std::make_unique<TGifTool>()},
      fTool(fSelectionTool.get())
{
    setObjectName(QStringLiteral("ievPreview"));
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setMouseTracking(true);
    viewport()->setAutoFillBackground(false);
    setFrameShape(QFrame::NoFrame);
}

TPageCanvas::~TPageCanvas() = default;

TObjectTool *TPageCanvas::kindTool(int type) const
{
    // Types outside the kind-tool list give null; the index order is the order of the
    // constructor's list.
    return type >= 0 && type < int(fKindTools.size()) ? fKindTools[size_t(type)].get() : nullptr;
}

void TPageCanvas::showPage(const TImageInfo *page)
{
    fPage = page;
    fPageSize = {};
    fPicture = {};
    if (page) {
        QImageReader reader(page->resourceImage());
        // Only the picture's size is read here; the pixels are decoded later by decodePicture at
        // the zoomed size.
        fPageSize = reader.size();
    }
    // Handles from the old page mean nothing on the new one, so the selection, the preview and any
    // tool gesture are reset before the zoom is applied.
    fSelected = -1;
    clearPreview();
    fTool->cancel(*this);
    if (fFit == TFit::Width)
        fitWidth();
    else if (fFit == TFit::Height)
        fitHeight();
    else
        applyZoom(fZoom, TFit::None);
    refreshObjects();
    emit selectionChanged(-1);
}

void TPageCanvas::decodePicture()
{
    fPicture = {};
    if (!hasPage())
        return;
    const qreal dpr = devicePixelRatioF();
    // The picture is decoded at its on-screen size in device pixels, never larger than the file. A
    // 2480-wide page at scale 0.25 and ratio 2 decodes 1240 wide; at scale 2 it stays 2480.
    QSize drawn = (QSizeF(fPageSize) * scale() * dpr).toSize().boundedTo(fPageSize).expandedTo(QSize(1, 1));
    fPicture = DecodeAtSize(fPage->resourceImage(), drawn);
    // With the ratio set, the painter draws the image at its logical size.
    fPicture.setDevicePixelRatio(dpr);
}

namespace {
// What a canvas object shows: when it stays the same, its place need not be painted again.
struct TShown {
    int type = -1;
    QRect box;
    int opacity = 0;
    qint64 look = 0;
    bool operator==(const TShown &) const = default;
};
} // namespace

void TPageCanvas::refreshObjects()
{
    const int count = fPage ? fPage->embeddedInfos().Count() : 0;
    // Old items are set aside so that each handle can reuse its item and compare what it showed
    // before and after the rebuild.
    std::vector<std::unique_ptr<TItem>> previous = std::move(fItems);
    fItems.clear();
    fItems.resize(size_t(count));
    const auto shown = [](const TItem *item) {
        // A look served again from the looks cache keeps its cache key, so it counts as unchanged.
        return item ? TShown{item->type, item->box, item->opacity, item->look.cacheKey()} : TShown{};
    };
    // One object changed by an edit, an undo or a redo repaints its old and new place only.
    QRegion dirty;
    const auto repaint = [&](const TShown &look) {
        if (look.type >= 0)
            dirty += toView(QRectF(look.box)).toAlignedRect().adjusted(-Margin, -Margin, Margin, Margin);
    };
    QStringList unreadable;
    // The loop runs to the longer of the two lists, so handles that disappeared still have their
    // old place repainted.
    for (int handle = 0; handle < qMax(count, int(previous.size())); ++handle) {
        TItem *old = handle < int(previous.size()) ? previous[size_t(handle)].get() : nullptr;
        const TShown before = shown(old);
        if (handle < count) {
            // An unchanged GIF keeps its animation and frame.
            if (old)
                fItems[size_t(handle)] = std::move(previous[size_t(handle)]);
            buildItem(handle, unreadable);
        }
        const TShown after = shown(handle < count ? fItems[size_t(handle)].get() : nullptr);
        if (after != before) {
            repaint(before);
            repaint(after);
        }
    }
    // A selection whose object went away is dropped.
    if (!hasObject(fSelected))
        select(-1);
    viewport()->update(dirty);
    // The signal fires only when the list of unreadable files changes, so one failure gives one
    // message.
    if (unreadable != fUnreadable) {
        fUnreadable = unreadable;
        emit unreadableMediaChanged(fUnreadable);
    }
}

QSize TPageCanvas::drawnSize(const QRect &box) const
{
    return (QSizeF(box.size()) * scale() * devicePixelRatioF()).toSize().expandedTo(QSize(1, 1));
}

void TPageCanvas::buildItem(int handle, QStringList &unreadable)
{
    const TEmbeddedInfos &infos = fPage->embeddedInfos();
    const TEmbeddedInfo *info = infos.getEmbeddedInfo(handle);
    TObjectTool *kind = kindTool(infos.getEmbeddedType(handle));
    auto &slot = fItems[size_t(handle)];
    if (!info || !kind || !infos.Exists(handle) || !hasPage()) {
        slot.reset();
        return;
    }
    // An item is reused only for the same kind; a change of kind starts a fresh item and drops its
    // GIF and timer.
    if (!slot || slot->type != int(kind->type()))
        slot = std::make_unique<TItem>();
    TItem &item = *slot;
    item.type = kind->type();
    item.box = CanvasRect(*info);
    item.opacity = CanvasOpacity(info->transparency());
    const QSize drawn = drawnSize(item.box);
    item.look = kind->look(*info, item.box.size(), drawn, fLooks);
    item.look.setDevicePixelRatio(1);
    const QString unreadableLook = fLooks.takeUnreadable();
    // Only a failure on the object's own media file counts, and each file is listed once.
    if (!unreadableLook.isEmpty() && unreadableLook == kind->mediaFile(*info) && !unreadable.contains(unreadableLook))
        unreadable.append(unreadableLook);

    const QString animation = kind->animationFile(*info);
    // The animation is kept when the file and drawn size match, so a refresh caused by another
    // object's edit does not restart it. A zoom changes the drawn size and rebuilds it.
    const bool sameAnimation = item.gif && item.animationFile == animation && item.gif->frame().size() == drawn;
    if (!sameAnimation) {
        item.gif.reset();
        item.timer.reset();
        item.animationFile = animation;
        if (!animation.isEmpty()) {
            item.gif = std::make_unique<TGifAnimation>(animation, drawn);
            if (!item.gif->isValid())
                item.gif.reset();
        }
    }
    // A GIF file that cannot be decoded is listed as unreadable too.
    if (!animation.isEmpty() && !item.gif && !unreadable.contains(animation))
        unreadable.append(animation);
    if (item.gif && item.gif->frameCount() > 1) {
        if (!item.timer) {
            item.timer = std::make_unique<QTimer>();
            // The timer captures the handle, not the item; animate checks that the handle still
            // holds a GIF.
            QObject::connect(item.timer.get(), &QTimer::timeout, this, [this, handle] { animate(handle); });
        }
        const int interval = qMax(MinimumGifInterval, kind->animationInterval(*info));
        // The timer is restarted only for a new interval or a stopped timer, so a running timer
        // keeps its phase across refreshes.
        if (item.timer->interval() != interval || !item.timer->isActive())
            item.timer->start(interval);
    } else {
        // A single-frame or missing animation needs no timer.
        item.timer.reset();
    }
}

void TPageCanvas::animate(int handle)
{
    if (!hasObject(handle) || !fItems[size_t(handle)]->gif)
        return;
    fItems[size_t(handle)]->gif->step();
    viewport()->update(viewBox(handle));
}

int TPageCanvas::animationFrame(int handle) const
{
    if (!hasObject(handle) || !fItems[size_t(handle)]->gif)
        return -1;
    return fItems[size_t(handle)]->gif->frameIndex();
}

bool TPageCanvas::hasObject(int handle) const
{
    return handle >= 0 && handle < int(fItems.size()) && fItems[size_t(handle)];
}

int TPageCanvas::objectType(int handle) const
{
    return hasObject(handle) ? fItems[size_t(handle)]->type : -1;
}

QRect TPageCanvas::itemRect(int handle) const
{
    return hasObject(handle) ? fItems[size_t(handle)]->box : QRect();
}

QList<QRect> TPageCanvas::otherRects(int except) const
{
    QList<QRect> rects;
    for (int handle = 0; handle < int(fItems.size()); ++handle)
        if (handle != except && fItems[size_t(handle)])
            rects.append(fItems[size_t(handle)]->box);
    return rects;
}

int TPageCanvas::handleAt(const QPointF &pagePos) const
{
    // The search starts from the last handle, and painting runs in handle order, so the object
    // drawn on top wins where boxes overlap.
    for (int handle = int(fItems.size()) - 1; handle >= 0; --handle)
        if (fItems[size_t(handle)] && QRectF(fItems[size_t(handle)]->box).contains(pagePos))
            return handle;
    return -1;
}

QRect TPageCanvas::clampToPage(const QRect &box) const
{
    return box.intersected(QRect(QPoint(0, 0), fPageSize));
}

void TPageCanvas::select(int handle)
{
    if (!hasObject(handle))
        handle = -1;
    // An unknown handle selects nothing, and selecting the current object again emits no signal.
    if (handle == fSelected)
        return;
    fSelected = handle;
    viewport()->update();
    emit selectionChanged(handle);
}

void TPageCanvas::setTool(TCanvasTool *tool)
{
    if (!tool)
        tool = fSelectionTool.get();
    if (tool == fTool)
        return;
    // The old tool abandons any gesture in progress before the switch.
    fTool->cancel(*this);
    fTool = tool;
    viewport()->unsetCursor();
    emit toolChanged();
}

QPointF TPageCanvas::origin() const
{
    const QSizeF content = QSizeF(fPageSize) * scale();
    const QSize view = viewport()->size();
    const double x =
        content.width() < view.width() ? (view.width() - content.width()) / 2 : -horizontalScrollBar()->value();
    const double y =
        content.height() < view.height() ? (view.height() - content.height()) / 2 : -verticalScrollBar()->value();
    // A page smaller than the view is centred, and a larger one is offset by the scroll position.
    // Flooring keeps the page on whole view pixels: a view 801 wide with content 600 wide gives x
    // = 100.
    return {std::floor(x), std::floor(y)};
}

QPointF TPageCanvas::toPage(const QPointF &viewPos) const
{
    return (viewPos - origin()) / scale();
}

QRectF TPageCanvas::toView(const QRectF &pageBox) const
{
    const QPointF o = origin();
    const double s = scale();
    return QRectF(o.x() + pageBox.left() * s, o.y() + pageBox.top() * s, pageBox.width() * s, pageBox.height() * s);
}

QRect TPageCanvas::viewBox(int handle) const
{
    const QRect box = fPreviewHandle == handle ? fPreview : itemRect(handle);
    // When this object is being dragged, the preview box is used; 2 view pixels are added around
    // it for its frame.
    return toView(QRectF(box)).toAlignedRect().adjusted(-2, -2, 2, 2);
}

void TPageCanvas::setZoom(double percent)
{
    applyZoom(percent, TFit::None);
}

void TPageCanvas::fitWidth()
{
    // This is the zoom percent that makes the page exactly as wide as the view: an 800-pixel
    // viewport and a 3200-pixel page give 25.
    if (fPageSize.width() > 0)
        applyZoom(100.0 * viewport()->width() / fPageSize.width(), TFit::Width);
}

void TPageCanvas::fitHeight()
{
    if (fPageSize.height() > 0)
        applyZoom(100.0 * viewport()->height() / fPageSize.height(), TFit::Height);
}

void TPageCanvas::applyZoom(double percent, TFit fit)
{
    fFit = fit;
    if (percent <= 0)
        return; // a zoom of 0 or less is never set
    // Only a real change decodes the picture again and rebuilds the looks; a null picture, as left
    // by showPage, is decoded in any case.
    const bool changed = !qFuzzyCompare(percent, fZoom);
    fZoom = percent;
    if (changed || fPicture.isNull())
        decodePicture();
    updateScrollBars();
    if (changed) {
        refreshObjects(); // looks follow the drawn size
        emit zoomChanged(fZoom);
    }
    viewport()->update();
}

void TPageCanvas::updateScrollBars()
{
    const QSize content = (QSizeF(fPageSize) * scale()).toSize();
    const QSize view = viewport()->size();
    // The scroll range is how far the content exceeds the view, and 0 when the content fits.
    horizontalScrollBar()->setRange(0, qMax(0, content.width() - view.width()));
    horizontalScrollBar()->setPageStep(view.width());
    verticalScrollBar()->setRange(0, qMax(0, content.height() - view.height()));
    verticalScrollBar()->setPageStep(view.height());
}

void TPageCanvas::setPreview(int handle, const QRect &box)
{
    // Both the old and the new place of the preview are repainted.
    QRect dirty = viewBox(handle);
    fPreviewHandle = handle;
    fPreview = box;
    dirty |= viewBox(handle);
    viewport()->update(dirty);
    emit objectDragged(handle, box);
}

void TPageCanvas::clearPreview()
{
    if (fPreviewHandle < 0 && fGuides.isEmpty())
        return;
    fPreviewHandle = -1;
    fPreview = {};
    fGuides.clear();
    viewport()->update();
}

void TPageCanvas::setGuides(const QList<QLineF> &pageLines)
{
    if (pageLines == fGuides)
        return;
    fGuides = pageLines;
    viewport()->update();
}

void TPageCanvas::reportDrawn(int type, const QRect &box)
{
    // Drawing one object ends the kind tool, so the selection tool is back before the editor adds
    // the record.
    setTool(nullptr);
    emit objectDrawn(type, box);
}

void TPageCanvas::reportChanged(int handle, const QRect &box)
{
    emit objectChanged(handle, box);
}

void TPageCanvas::reportDoubleClick(int handle)
{
    emit objectDoubleClicked(handle);
}

void TPageCanvas::paintEvent(QPaintEvent *event)
{
    QPainter painter(viewport());
    painter.fillRect(event->rect(), Qt::white);
    if (!fPage)
        return;
    const QRectF page = toView(QRectF(QPointF(0, 0), QSizeF(fPageSize)));
    if (!hasPage()) {
        painter.setPen(QColor(160, 30, 30));
        painter.drawText(viewport()->rect(), Qt::AlignCenter,
                         tr("The page picture cannot be read:\n%1").arg(fPage->resourceImage()));
        return;
    }
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    if (!fPicture.isNull())
        painter.drawImage(page.topLeft(), fPicture); // decoded at the drawn size: a plain copy
    painter.setPen(QColor(170, 170, 170));
    painter.drawRect(page.adjusted(-1, -1, 0, 0));
    for (int handle = 0; handle < int(fItems.size()); ++handle) {
        const TItem *item = fItems[size_t(handle)].get();
        if (!item)
            continue;
        const QRectF target = toView(QRectF(fPreviewHandle == handle ? fPreview : item->box));
        // Objects outside the area being repainted are skipped.
        if (!target.toAlignedRect().intersects(event->rect()))
            continue;
        // An animated object shows its current GIF frame in place of its still look.
        const QImage &look = item->gif ? item->gif->frame() : item->look;
        kindTool(item->type)->paint(painter, target, look, item->opacity);
    }
    if (!fGuides.isEmpty()) {
        painter.setPen(QPen(GuideColor, 1));
        const double s = scale();
        const QPointF o = origin();
        for (const QLineF &line : std::as_const(fGuides))
            painter.drawLine(QLineF(o + line.p1() * s, o + line.p2() * s));
    }
    fSelectionTool->paintOverlay(*this, painter);
    // The selection overlay is always drawn; another active tool adds its own overlay on top.
    if (fTool != fSelectionTool.get())
        fTool->paintOverlay(*this, painter);
}

void TPageCanvas::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    if (fFit == TFit::Width)
        fitWidth();
    else if (fFit == TFit::Height)
        fitHeight();
    updateScrollBars();
}

void TPageCanvas::scrollContentsBy(int, int)
{
    // origin reads the scroll bars, so any scroll repaints the whole viewport rather than shifting
    // pixels.
    viewport()->update();
}

void TPageCanvas::mousePressEvent(QMouseEvent *event)
{
    setFocus(Qt::MouseFocusReason);
    fTool->press(*this, event);
}

void TPageCanvas::mouseMoveEvent(QMouseEvent *event)
{
    fTool->move(*this, event);
    // The cursor is left alone while the left button is held, so it stays fixed during a drag.
    if (!(event->buttons() & Qt::LeftButton))
        viewport()->setCursor(fTool->cursor(*this, event->position().toPoint()));
}

void TPageCanvas::mouseReleaseEvent(QMouseEvent *event)
{
    fTool->release(*this, event);
}

void TPageCanvas::mouseDoubleClickEvent(QMouseEvent *event)
{
    fTool->doubleClick(*this, event);
}

void TPageCanvas::wheelEvent(QWheelEvent *event)
{
    if (!(event->modifiers() & Qt::ControlModifier)) {
        QAbstractScrollArea::wheelEvent(event);
        return;
    }
    const double step = event->angleDelta().y() > 0 ? 20 : -20;
    // Ctrl+wheel zooms 20 percent per notch. A step that would reach 0 or below is ignored, so
    // zooming out from 20 does nothing.
    if (fZoom + step > 0)
        setZoom(fZoom + step);
    event->accept();
}

void TPageCanvas::keyPressEvent(QKeyEvent *event)
{
    // With Shift held, the arrow keys request a nudge of 10 page pixels instead of 1; the editor
    // then clamps the moved box to the page.
    const int step = event->modifiers() & Qt::ShiftModifier ? 10 : 1;
    switch (event->key()) {
    case Qt::Key_Delete:
        emit deletePressed();
        return;
    case Qt::Key_Escape:
        // Escape first lets the tool cancel its gesture. With nothing to cancel, it switches from
        // a kind tool back to the selection tool, or else clears the selection.
        if (!fTool->cancel(*this)) {
            if (fTool != fSelectionTool.get())
                setTool(nullptr);
            else
                select(-1);
        }
        return;
    case Qt::Key_Left:
        emit nudgeRequested({-step, 0});
        return;
    case Qt::Key_Right:
        emit nudgeRequested({step, 0});
        return;
    case Qt::Key_Up:
        emit nudgeRequested({0, -step});
        return;
    case Qt::Key_Down:
        emit nudgeRequested({0, step});
        return;
    default:
        QAbstractScrollArea::keyPressEvent(event);
    }
}
