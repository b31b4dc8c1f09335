#pragma once

#include <QRect>
#include <QRectF>

class TEmbeddedInfo;

// How a record's page-pixel values become canvas values. Records keep doubles; the canvas
// works in whole page pixels, taken to the nearest integer with halves going to the even one.
int RoundHalfEven(double value);
// The record's box in whole page pixels.
QRect CanvasRect(const TEmbeddedInfo &info);
// Canvas opacity 0..255 of a transparency percentage (100 = opaque): the nearest integer to
// transparency x 2.55, computed exactly (50 gives 128, 30 gives 76).
int CanvasOpacity(int transparency);
// Writes box (page pixels) into the record's left, top, width and height.
void SetRecordBox(TEmbeddedInfo &info, const QRectF &box);
// The record's box after being placed on a page of another size: the same fractions of it.
QRectF ScaledToPage(const QRectF &box, const QSizeF &fromPage, const QSizeF &toPage);
