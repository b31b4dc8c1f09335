/*
 * Computes where a dragged box snaps. The target lines are the page's edges and centre lines plus
 * the left, right, top and bottom edges of the other boxes. The probes are the box's edges and its
 * centre on each axis. nearest chooses the smallest shift within tolerance that puts a probe on a
 * line. A move shifts the whole box on each axis that catches; a resize moves only the dragged
 * edge, and a result that would invert the box is dropped. Each axis that snaps adds one guide
 * line across the page.
 */
#include "ui/editor/snapping.h"

#include <QVector>

#include <cmath>
#include <optional>

namespace {
struct TLines {
    QVector<int> xs;
    QVector<int> ys;
};

TLines targets(const QList<QRect> &others, const QSize &page)
{
    // For a 800×600 page, xs starts as 0, 400, 800 and ys as 0, 300, 600. Other boxes add their
    // edges but not their centres.
    TLines lines{{0, page.width() / 2, page.width()}, {0, page.height() / 2, page.height()}};
    for (const QRect &other : others) {
        // left + width is the exclusive right edge, one past QRect::right().
        lines.xs << other.left() << other.left() + other.width();
        lines.ys << other.top() << other.top() + other.height();
    }
    return lines;
}

struct TCatch {
    int shift = 0;
    int line = 0;
};

// The smallest shift that puts one of the probes onto one of the lines, within tolerance.
std::optional<TCatch> nearest(const QVector<int> &probes, const QVector<int> &lines, double tolerance)
{
    std::optional<TCatch> best;
    for (int probe : probes)
        for (int line : lines) {
            const int shift = line - probe;
            // The strict < keeps the first candidate found when two shifts are equally small, so
            // earlier probes win ties.
            if (std::abs(shift) <= tolerance && (!best || std::abs(shift) < std::abs(best->shift)))
                best = TCatch{shift, line};
        }
    return best;
}

QLineF vertical(int x, const QSize &page)
{
    return QLineF(x, 0, x, page.height());
}

QLineF horizontal(int y, const QSize &page)
{
    return QLineF(0, y, page.width(), y);
}
} // namespace

TSnapResult SnapMove(const QRect &box, const QList<QRect> &others, const QSize &page, double tolerance)
{
    const TLines lines = targets(others, page);
    TSnapResult result{box, {}};
    const int right = box.left() + box.width();
    const int bottom = box.top() + box.height();
    // For example, left 98, width 50, tolerance 5 and a line at 100: the probes are 98, 123 and
    // 148, the left probe catches with shift 2, and the box moves to left 100.
    if (auto x = nearest({box.left(), box.left() + box.width() / 2, right}, lines.xs, tolerance)) {
        result.box.translate(x->shift, 0);
        result.guides << vertical(x->line, page);
    }
    if (auto y = nearest({box.top(), box.top() + box.height() / 2, bottom}, lines.ys, tolerance)) {
        result.box.translate(0, y->shift);
        result.guides << horizontal(y->line, page);
    }
    return result;
}

TSnapResult SnapResize(const QRect &box, Qt::Edges moving, const QList<QRect> &others, const QSize &page,
                       double tolerance)
{
    const TLines lines = targets(others, page);
    TSnapResult result{box, {}};
    int left = box.left();
    int top = box.top();
    int right = box.left() + box.width();
    int bottom = box.top() + box.height();
    const auto snapEdge = [&](int &edge, const QVector<int> &candidates, bool isX) {
        if (auto hit = nearest({edge}, candidates, tolerance)) {
            edge += hit->shift;
            result.guides << (isX ? vertical(hit->line, page) : horizontal(hit->line, page));
        }
    };
    // When both the left and the right edge are moving, only the left one is snapped; the same
    // holds for top over bottom.
    if (moving & Qt::LeftEdge)
        snapEdge(left, lines.xs, true);
    else if (moving & Qt::RightEdge)
        snapEdge(right, lines.xs, true);
    if (moving & Qt::TopEdge)
        snapEdge(top, lines.ys, false);
    else if (moving & Qt::BottomEdge)
        snapEdge(bottom, lines.ys, false);
    // For example, left 100 with right snapped to 98 fails this test, so the box keeps its
    // unsnapped rectangle and shows no guides.
    if (right > left && bottom > top)
        result.box = QRect(left, top, right - left, bottom - top);
    else
        result.guides.clear(); // a snap that would turn the box inside out is not taken
    return result;
}
