#pragma once

#include <QCursor>

class QKeyEvent;
class QMouseEvent;
class QPainter;
class TPageCanvas;

// What the mouse does on the page canvas. The canvas hands its events to the active tool;
// a tool changes nothing itself but asks the canvas to report what the person did.
class TCanvasTool {
public:
    virtual ~TCanvasTool() = default;

    virtual void press(TPageCanvas &canvas, QMouseEvent *event) = 0;
    virtual void move(TPageCanvas &canvas, QMouseEvent *event) = 0;
    virtual void release(TPageCanvas &canvas, QMouseEvent *event) = 0;
    virtual void doubleClick(TPageCanvas &, QMouseEvent *) {}
    // Escape: drop what is under way. True when there was something to drop.
    virtual bool cancel(TPageCanvas &canvas) = 0;
    // Drawn over the page and its objects, in view coordinates.
    virtual void paintOverlay(TPageCanvas &, QPainter &) {}
    virtual QCursor cursor(TPageCanvas &canvas, const QPoint &viewPos) const = 0;
};
