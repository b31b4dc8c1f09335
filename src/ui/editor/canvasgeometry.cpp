/*
 * Converts a record's double page-pixel values into the canvas's whole-pixel values. Boxes are
 * rounded half to even. Transparency percentages become 0..255 opacity in integer arithmetic. A
 * box is rescaled by the same fractions when a record is placed on a page of another size.
 */
#include "ui/editor/canvasgeometry.h"

#include "model/embeddedinfo.h"

#include <QSizeF>

#include <cmath>

int RoundHalfEven(double value)
{
    const double floor = std::floor(value);
    const double rest = value - floor;
    double result = floor;
    // Ties go to the even neighbour: 2.5 gives 2 and 3.5 gives 4. For -2.5 the floor is -3 with a
    // rest of 0.5, and -3 is odd, so the result is -2.
    if (rest > 0.5 || (rest == 0.5 && std::fmod(floor, 2.0) != 0.0))
        result = floor + 1;
    return int(result);
}

QRect CanvasRect(const TEmbeddedInfo &info)
{
    return QRect(RoundHalfEven(info.left()), RoundHalfEven(info.top()), RoundHalfEven(info.width()),
                 RoundHalfEven(info.height()));
}

int CanvasOpacity(int transparency)
{
    // transparency x 255 / 100 in integers, so 2.55 never meets binary rounding.
    const int scaled = qBound(0, transparency, 100) * 255;
    int whole = scaled / 100;
    const int rest = scaled % 100;
    if (rest > 50 || (rest == 50 && whole % 2 != 0))
        ++whole;
    return whole;
}

QRectF ScaledToPage(const QRectF &box, const QSizeF &fromPage, const QSizeF &toPage)
{
    // A source page with no area, or the same page size, returns the box as it is, so there is
    // never a division by zero.
    if (fromPage.width() <= 0 || fromPage.height() <= 0 || fromPage == toPage)
        return box;
    const double sx = toPage.width() / fromPage.width();
    const double sy = toPage.height() / fromPage.height();
    return QRectF(box.left() * sx, box.top() * sy, box.width() * sx, box.height() * sy);
}

void SetRecordBox(TEmbeddedInfo &info, const QRectF &box)
{
    info.setLeft(box.left());
    info.setTop(box.top());
    info.setWidth(box.width());
    info.setHeight(box.height());
}
