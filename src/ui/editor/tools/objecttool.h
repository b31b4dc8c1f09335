#pragma once

#include "model/embeddedinfo.h"
#include "ui/editor/tools/canvastool.h"

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QString>

class QPainter;
class TObjectLooks;

// Draws one kind of page object: press, drag, release gives the new object's box. Each kind
// also knows how its objects look on the canvas. One small subclass per kind.
class TObjectTool : public TCanvasTool {
public:
    virtual TEmbeddedType type() const = 0;
    // The tool button's object name and hint.
    virtual QString buttonName() const = 0;
    virtual QString hint() const = 0;

    // The object's look at the drawn size; pageSize is the object's box in page pixels.
    virtual QImage look(const TEmbeddedInfo &info, QSize pageSize, QSize drawn, TObjectLooks &looks) const = 0;
    // Paints the object into target (view coordinates) with the given look and opacity.
    virtual void paint(QPainter &painter, const QRectF &target, const QImage &look, int opacity) const;
    // The GIF file the canvas animates for this object; empty for kinds that do not animate.
    virtual QString animationFile(const TEmbeddedInfo &) const { return {}; }
    // Milliseconds between the frames of that animation.
    virtual int animationInterval(const TEmbeddedInfo &) const { return 100; }
    // The media file the look comes from, for the message when it cannot be read.
    virtual QString mediaFile(const TEmbeddedInfo &) const { return {}; }

    void press(TPageCanvas &canvas, QMouseEvent *event) override;
    void move(TPageCanvas &canvas, QMouseEvent *event) override;
    void release(TPageCanvas &canvas, QMouseEvent *event) override;
    bool cancel(TPageCanvas &canvas) override;
    void paintOverlay(TPageCanvas &canvas, QPainter &painter) override;
    QCursor cursor(TPageCanvas &canvas, const QPoint &viewPos) const override;

protected:
    // A picture file's look, or the placeholder when the file is empty or unreadable.
    static QImage pictureOr(TObjectLooks &looks, const QString &file, const QString &placeholder, QSize drawn);

private:
    QRect drawnBox(TPageCanvas &canvas) const;

    bool fDrawing = false;
    QPointF fStart; // page pixels
    QPointF fEnd;
};
