#pragma once

#include "ui/editor/tools/canvastool.h"

#include <QPointF>
#include <QRect>

// Selects, moves and resizes objects ("Select and operate graphs"). While dragging, the box
// snaps to the page and to the other objects unless Alt is held; the object's record changes
// once, when the mouse is released.
class TSelectionTool : public TCanvasTool {
public:
    // Grip size in view pixels.
    static constexpr int Grip = 7;

    void press(TPageCanvas &canvas, QMouseEvent *event) override;
    void move(TPageCanvas &canvas, QMouseEvent *event) override;
    void release(TPageCanvas &canvas, QMouseEvent *event) override;
    void doubleClick(TPageCanvas &canvas, QMouseEvent *event) override;
    bool cancel(TPageCanvas &canvas) override;
    void paintOverlay(TPageCanvas &canvas, QPainter &painter) override;
    QCursor cursor(TPageCanvas &canvas, const QPoint &viewPos) const override;

    // The edges a grip at viewPos moves for the selected object; none when no grip is there.
    static Qt::Edges gripAt(TPageCanvas &canvas, const QPointF &viewPos);

private:
    QRect dragged(TPageCanvas &canvas, const QPointF &pagePos, bool snap);

    int fHandle = -1;
    Qt::Edges fEdges; // empty: moving the whole box
    QPointF fStart;   // page pixels
    QRect fOriginal;
    bool fDragging = false;
    bool fMoved = false;
};
