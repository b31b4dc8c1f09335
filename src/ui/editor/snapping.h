#pragma once

#include <QLineF>
#include <QList>
#include <QRect>
#include <QSize>

// Where a dragged box comes to rest: its edges and centre lines meet the page's edges and
// centre lines and the other objects' edges when they come within tolerance page pixels.
struct TSnapResult {
    QRect box;
    QList<QLineF> guides; // page pixels, one per axis that snapped
};

// A moved box: the whole box shifts, its size stays.
TSnapResult SnapMove(const QRect &box, const QList<QRect> &others, const QSize &page, double tolerance);
// A resized box: only the edges in moving follow the snap.
TSnapResult SnapResize(const QRect &box, Qt::Edges moving, const QList<QRect> &others, const QSize &page,
                       double tolerance);
