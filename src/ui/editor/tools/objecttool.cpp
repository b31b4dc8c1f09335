/*
 * Implements the drag gesture every object kind shares. Press records a start point in page
 * pixels, move updates the end and repaints, and release turns both points into a box kept on the
 * page and reports it with the subclass's type. paintOverlay previews that box while drawing, and
 * cancel drops it.
 */
#include "ui/editor/tools/objecttool.h"

#include "ui/editor/objectlooks.h"
#include "ui/editor/pagecanvas.h"

#include <QMouseEvent>
#include <QPainter>

namespace {
// A click without a drag gives a box of this many view pixels.
constexpr int ClickBoxWidth = 120;
constexpr int ClickBoxHeight = 80;
// A drag under this many view pixels in both width and height counts as a plain click.
constexpr int DragThreshold = 4;
} // namespace

QImage TObjectTool::pictureOr(TObjectLooks &looks, const QString &file, const QString &placeholder, QSize drawn)
{
    if (!file.isEmpty()) {
        QImage image = looks.picture(file, drawn);
        if (!image.isNull())
            return image;
    }
    return looks.placeholder(placeholder, drawn);
}

void TObjectTool::paint(QPainter &painter, const QRectF &target, const QImage &look, int opacity) const
{
    painter.setOpacity(opacity / 255.0);
    painter.drawImage(target, look);
    painter.setOpacity(1.0);
}

void TObjectTool::press(TPageCanvas &canvas, QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || !canvas.hasPage())
        return;
    fDrawing = true;
    fStart = fEnd = canvas.toPage(event->position());
}

void TObjectTool::move(TPageCanvas &canvas, QMouseEvent *event)
{
    if (!fDrawing)
        return;
    fEnd = canvas.toPage(event->position());
    canvas.viewport()->update();
}

QRect TObjectTool::drawnBox(TPageCanvas &canvas) const
{
    const double scale = canvas.scale();
    QRectF box = QRectF(fStart, fEnd).normalized();
    // The threshold is in view pixels, so the page box is scaled first. At scale 2, a 1.5 by 1
    // page-pixel drag is 3 by 2 view pixels, under 4, so it becomes a 60 by 40 page-pixel box that
    // shows as 120 by 80.
    if (box.width() * scale < DragThreshold && box.height() * scale < DragThreshold)
        box = QRectF(fStart, QSizeF(ClickBoxWidth / scale, ClickBoxHeight / scale));
    return canvas.clampToPage(box.toRect());
}

void TObjectTool::release(TPageCanvas &canvas, QMouseEvent *event)
{
    if (!fDrawing || event->button() != Qt::LeftButton)
        return;
    fDrawing = false;
    fEnd = canvas.toPage(event->position());
    const QRect box = drawnBox(canvas);
    canvas.viewport()->update();
    // An empty box is dropped without any report.
    if (!box.isEmpty())
        canvas.reportDrawn(type(), box);
}

bool TObjectTool::cancel(TPageCanvas &canvas)
{
    // Returns whether a drawing was under way; the viewport repaints either way, so no stale
    // overlay box remains.
    const bool was = fDrawing;
    fDrawing = false;
    canvas.viewport()->update();
    return was;
}

void TObjectTool::paintOverlay(TPageCanvas &canvas, QPainter &painter)
{
    if (!fDrawing)
        return;
    painter.setPen(QPen(QColor(0, 120, 215), 1, Qt::DashLine));
    painter.setBrush(QColor(0, 120, 215, 40));
    painter.drawRect(canvas.toView(QRectF(drawnBox(canvas))));
}

QCursor TObjectTool::cursor(TPageCanvas &, const QPoint &) const
{
    return Qt::CrossCursor;
}
