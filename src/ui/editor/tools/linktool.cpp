#include "ui/editor/tools/linktool.h"

#include <QPainter>

namespace {
const QColor LinkYellow(255, 255, 0);
}

QImage TLinkTool::look(const TEmbeddedInfo &, QSize, QSize, TObjectLooks &) const
{
    return {}; // a box, painted directly
}

void TLinkTool::paint(QPainter &painter, const QRectF &target, const QImage &, int opacity) const
{
    // Highlighted: the page shows through the yellow, as a marker pen would leave it.
    painter.setOpacity(opacity / 255.0);
    painter.fillRect(target, QColor(LinkYellow.red(), LinkYellow.green(), LinkYellow.blue(), 110));
    painter.setPen(QPen(LinkYellow.darker(115), 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(target.adjusted(0, 0, -1, -1));
    painter.setOpacity(1.0);
}
