/*
 * Selects an object on press, then moves it or resizes it by one of eight grips while the mouse
 * drags. Each move rebuilds the box from the original rectangle and the total mouse offset and
 * snaps it to the page and other objects unless Alt is held. The result goes to the canvas as a
 * preview. Release reports the final box once, and only when it differs from the original.
 * paintOverlay outlines the selection from that preview while one exists for the object.
 */
#include "ui/editor/tools/selectiontool.h"

#include "ui/editor/pagecanvas.h"
#include "ui/editor/snapping.h"

#include <QMouseEvent>
#include <QPainter>

namespace {
// Snapping catches within this many view pixels.
constexpr double SnapDistance = 6;
// The smallest width or height a resize can leave, in page pixels.
constexpr int MinimumSize = 1;

// The eight grip centres run clockwise from the top-left corner, alternating between corners and
// edge midpoints.
QList<QPointF> gripPoints(const QRectF &r)
{
    const QPointF c = r.center();
    return {r.topLeft(),     QPointF(c.x(), r.top()),    r.topRight(),   QPointF(r.right(), c.y()),
            r.bottomRight(), QPointF(c.x(), r.bottom()), r.bottomLeft(), QPointF(r.left(), c.y())};
}

// Indexed like gripPoints: entry i names the edges that the grip at point i moves.
const Qt::Edges GripEdges[8] = {
    Qt::TopEdge | Qt::LeftEdge,     Qt::TopEdge,    Qt::TopEdge | Qt::RightEdge,   Qt::RightEdge,
    Qt::BottomEdge | Qt::RightEdge, Qt::BottomEdge, Qt::BottomEdge | Qt::LeftEdge, Qt::LeftEdge};
} // namespace

Qt::Edges TSelectionTool::gripAt(TPageCanvas &canvas, const QPointF &viewPos)
{
    const int handle = canvas.selectedHandle();
    if (handle < 0)
        return {};
    const QList<QPointF> points = gripPoints(canvas.toView(QRectF(canvas.itemRect(handle))));
    for (int i = 0; i < points.size(); ++i) {
        // The hit area is Grip + 2 = 9 view pixels square, two wider than the drawn grip. Grips
        // are tested in order and the first hit wins.
        QRectF grip(0, 0, Grip + 2, Grip + 2);
        grip.moveCenter(points.at(i));
        if (grip.contains(viewPos))
            return GripEdges[i];
    }
    return {};
}

void TSelectionTool::press(TPageCanvas &canvas, QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || !canvas.hasPage())
        return;
    fEdges = gripAt(canvas, event->position());
    // A grip keeps the current selection. Otherwise whatever handleAt finds, possibly -1, becomes
    // the selection.
    fHandle = fEdges ? canvas.selectedHandle() : canvas.handleAt(canvas.toPage(event->position()));
    canvas.select(fHandle);
    if (fHandle < 0)
        return;
    fStart = canvas.toPage(event->position());
    fOriginal = canvas.itemRect(fHandle);
    fDragging = true;
    fMoved = false;
}

QRect TSelectionTool::dragged(TPageCanvas &canvas, const QPointF &pagePos, bool snap)
{
    // Every call starts from fOriginal and the total offset since press, so rounding and snapping
    // do not build up over successive moves.
    const QPoint delta = (pagePos - fStart).toPoint();
    const QSize page = canvas.pageSize();
    // SnapDistance is in view pixels; dividing by the scale turns it into page pixels, for example
    // 6 / 2 = 3 at scale 2.
    const double tolerance = SnapDistance / canvas.scale();
    const QList<QRect> others = canvas.otherRects(fHandle);
    if (!fEdges) {
        QRect box = fOriginal.translated(delta);
        if (snap) {
            const TSnapResult result = SnapMove(box, others, page, tolerance);
            box = result.box;
            canvas.setGuides(result.guides);
        }
        // The whole box stays on the page.
        box.moveLeft(qBound(0, box.left(), qMax(0, page.width() - box.width())));
        box.moveTop(qBound(0, box.top(), qMax(0, page.height() - box.height())));
        return box;
    }
    // Right and bottom are exclusive here (left + width), unlike QRect::right, so width is simply
    // right - left.
    int left = fOriginal.left(), top = fOriginal.top();
    int right = left + fOriginal.width(), bottom = top + fOriginal.height();
    // Each moved edge stays on the page and at least MinimumSize from the opposite edge. For
    // example, dragging the left edge of a 10-wide box at x 50 by +20 stops at 59.
    if (fEdges & Qt::LeftEdge)
        left = qBound(0, left + delta.x(), right - MinimumSize);
    if (fEdges & Qt::RightEdge)
        right = qBound(left + MinimumSize, right + delta.x(), page.width());
    if (fEdges & Qt::TopEdge)
        top = qBound(0, top + delta.y(), bottom - MinimumSize);
    if (fEdges & Qt::BottomEdge)
        bottom = qBound(top + MinimumSize, bottom + delta.y(), page.height());
    QRect box(left, top, right - left, bottom - top);
    // Snapping runs after the bounds above, so a snapped edge is not bounded again here.
    if (snap) {
        const TSnapResult result = SnapResize(box, fEdges, others, page, tolerance);
        box = result.box;
        canvas.setGuides(result.guides);
    }
    return box;
}

void TSelectionTool::move(TPageCanvas &canvas, QMouseEvent *event)
{
    if (!fDragging)
        return;
    // Alt turns snapping off for this move and clears any guides left from an earlier one.
    const bool snap = !(event->modifiers() & Qt::AltModifier);
    if (!snap)
        canvas.setGuides({});
    const QRect box = dragged(canvas, canvas.toPage(event->position()), snap);
    // Once the box has differed from the original, previews continue even if it comes back, so the
    // preview can follow it home.
    fMoved = fMoved || box != fOriginal;
    if (fMoved)
        canvas.setPreview(fHandle, box);
}

void TSelectionTool::release(TPageCanvas &canvas, QMouseEvent *event)
{
    if (!fDragging || event->button() != Qt::LeftButton)
        return;
    fDragging = false;
    // Without a real move the preview is never read, so a plain click leaves the object as it was.
    const QRect box = fMoved ? canvas.previewRect() : fOriginal;
    canvas.clearPreview();
    // A drag that ends where it began reports nothing.
    if (box != fOriginal)
        canvas.reportChanged(fHandle, box);
}

void TSelectionTool::doubleClick(TPageCanvas &canvas, QMouseEvent *event)
{
    // Hits the object under the mouse, whatever is selected and whether or not a grip is there.
    const int handle = canvas.handleAt(canvas.toPage(event->position()));
    if (handle >= 0)
        canvas.reportDoubleClick(handle);
}

bool TSelectionTool::cancel(TPageCanvas &canvas)
{
    if (!fDragging)
        return false;
    fDragging = false;
    canvas.clearPreview();
    return true;
}

void TSelectionTool::paintOverlay(TPageCanvas &canvas, QPainter &painter)
{
    const int handle = canvas.selectedHandle();
    if (handle < 0)
        return;
    // While this object is being dragged, the outline follows the preview and not the stored
    // rectangle.
    const QRect box = canvas.previewHandle() == handle ? canvas.previewRect() : canvas.itemRect(handle);
    const QRectF view = canvas.toView(QRectF(box));
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QPen(QColor(0, 90, 200), 1, Qt::DashLine));
    painter.setBrush(Qt::NoBrush);
    // Shrinking by one pixel keeps the one-pixel outline inside the box.
    painter.drawRect(view.adjusted(0, 0, -1, -1));
    painter.setPen(QColor(0, 90, 200));
    painter.setBrush(Qt::white);
    for (const QPointF &point : gripPoints(view)) {
        QRectF grip(0, 0, Grip, Grip);
        grip.moveCenter(point);
        painter.drawRect(grip);
    }
}

QCursor TSelectionTool::cursor(TPageCanvas &canvas, const QPoint &viewPos) const
{
    const Qt::Edges edges = gripAt(canvas, viewPos);
    // Opposite corners share a diagonal cursor; edge midpoints get the horizontal or vertical one.
    if (edges == (Qt::TopEdge | Qt::LeftEdge) || edges == (Qt::BottomEdge | Qt::RightEdge))
        return Qt::SizeFDiagCursor;
    if (edges == (Qt::TopEdge | Qt::RightEdge) || edges == (Qt::BottomEdge | Qt::LeftEdge))
        return Qt::SizeBDiagCursor;
    if (edges & (Qt::LeftEdge | Qt::RightEdge))
        return Qt::SizeHorCursor;
    if (edges)
        return Qt::SizeVerCursor;
    // Away from the grips, the move cursor shows over any object, not only the selected one.
    return canvas.handleAt(canvas.toPage(viewPos)) >= 0 ? Qt::SizeAllCursor : Qt::ArrowCursor;
}
