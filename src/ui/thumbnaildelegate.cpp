/*
 * Paints one page cell of the page list and reports its size. sizeHint() and paint() use the same
 * Margin, Shadow and CaptionGap constants, so the caption that paint() places under the box falls
 * inside the height the view reserves. The picture comes from the model's DecorationRole, the
 * loader state from ThumbnailStateRole and the file path from FileRole. When there is no pixmap,
 * placeholderText() and paintPlaceholder() draw a grey box instead, which is crossed out and
 * labelled once the loader marks the file unreadable.
 */
#include "ui/thumbnaildelegate.h"

#include "ui/pagelistmodel.h"
#include "ui/thumbnailloader.h"

#include <QFileInfo>
#include <QPainter>
#include <QPainterPath>

namespace {
constexpr int Margin = 8; // inner border around the thumbnail box
// Shadow is both the number of offset shadow layers and the largest offset, in pixels.
constexpr int Shadow = 4;
constexpr int CaptionGap = 4;
const QColor SelectionColor(220, 30, 30);
} // namespace

QSize TThumbnailDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &) const
{
    const int caption = option.fontMetrics.height();
    // With a 16-pixel font line this gives 150+16+4 = 170 wide and 180+16+4+4+16 = 220 high.
    return {ThumbnailWidth + 2 * Margin + Shadow, ThumbnailHeight + 2 * Margin + Shadow + CaptionGap + caption};
}

void TThumbnailDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, false);
    const QRect cell = option.rect;
    const bool selected = option.state & QStyle::State_Selected;
    painter->fillRect(cell, selected ? SelectionColor.lighter(185) : QColor(Qt::white));

    // The box is centred horizontally but never closer than Margin to the left edge. In a 300-wide
    // cell it starts (300-150-4)/2 = 73 pixels in; in a 160-wide cell it starts 8 pixels in.
    const QRect box(cell.left() + qMax(Margin, (cell.width() - ThumbnailWidth - Shadow) / 2), cell.top() + Margin,
                    ThumbnailWidth, ThumbnailHeight);
    const auto state = TThumbnailLoader::State(index.data(TPageListModel::ThumbnailStateRole).toInt());
    const QPixmap pixmap = index.data(Qt::DecorationRole).value<QPixmap>();
    QRect picture = box;
    if (!pixmap.isNull()) {
        // The pixmap is scaled to fit the box, keeping its aspect ratio, and centred in it. A 300
        // x 200 picture becomes 150 x 100, with 40 pixels above and below.
        const QSize fitted = pixmap.size().scaled(box.size(), Qt::KeepAspectRatio);
        picture = QRect(QPoint(0, 0), fitted);
        picture.moveCenter(box.center());
    }
    // The layers go from offset 4 down to 1 with alpha 18, 36, 54 and 72. The darkest layer is
    // drawn last and nearest the picture, so the shadow fades outward.
    for (int i = Shadow; i > 0; --i) // soft shadow: fading layers to the lower right
        painter->fillRect(picture.translated(i, i), QColor(0, 0, 0, 18 * (Shadow - i + 1)));
    if (!pixmap.isNull()) {
        painter->setRenderHint(QPainter::SmoothPixmapTransform);
        painter->drawPixmap(picture, pixmap);
    } else {
        // Without a pixmap, picture is still the whole box, so the shadow and the frame surround
        // the placeholder.
        paintPlaceholder(painter, box, placeholderText(int(state), index.data(TPageListModel::FileRole).toString()));
    }
    painter->setPen(QColor(180, 180, 180));
    // The -1 adjustment keeps the one-pixel frame inside the picture rectangle instead of one
    // pixel past its right and bottom edges.
    painter->drawRect(picture.adjusted(0, 0, -1, -1));

    // The caption starts below the shadow plus the gap, and leaves 2 pixels free on each side of
    // the cell.
    const QRect captionRect(cell.left() + 2, box.bottom() + Shadow + CaptionGap, cell.width() - 4,
                            option.fontMetrics.height());
    painter->setPen(selected ? SelectionColor.darker(150) : option.palette.color(QPalette::Text));
    // Long captions are shortened in the middle, keeping the page number at the start and the end
    // of the file name.
    const QString caption = option.fontMetrics.elidedText(CaptionText(index), Qt::ElideMiddle, captionRect.width());
    painter->drawText(captionRect, Qt::AlignHCenter | Qt::AlignTop, caption);

    if (selected) {
        painter->setPen(QPen(SelectionColor, 2));
        painter->drawRect(cell.adjusted(1, 1, -1, -1));
    }
    // The dotted focus frame is inset 3 pixels, inside the 2-pixel selection frame.
    if (option.state & QStyle::State_HasFocus) {
        painter->setPen(QPen(SelectionColor.darker(130), 1, Qt::DotLine));
        painter->drawRect(cell.adjusted(3, 3, -4, -4));
    }
    painter->restore();
}

QString TThumbnailDelegate::placeholderText(int state, const QString &file)
{
    // Only the Unreadable state gets text. Pending, Missing and Ready give an empty string, which
    // paintPlaceholder() draws as a plain grey box. An unreadable path that no longer exists reads
    // "missing"; one that exists reads "cannot read".
    if (TThumbnailLoader::State(state) != TThumbnailLoader::State::Unreadable)
        return {};
    return QFileInfo::exists(file) ? tr("cannot read") : tr("missing");
}

QString TThumbnailDelegate::CaptionText(const QModelIndex &index)
{
    // The page number first: it is what links and the reader's page index count by.
    return QStringLiteral("%1. %2").arg(index.row() + 1).arg(index.data(Qt::DisplayRole).toString());
}

void TThumbnailDelegate::paintPlaceholder(QPainter *painter, const QRect &box, const QString &text)
{
    painter->fillRect(box, QColor(240, 240, 240));
    if (text.isEmpty())
        return; // still decoding
    // A picture that does not decode: a crossed box with the reason, visibly not a page.
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(QPen(QColor(200, 60, 60), 2));
    painter->drawLine(box.topLeft() + QPoint(12, 12), box.bottomRight() - QPoint(12, 12));
    painter->drawLine(box.topRight() + QPoint(-12, 12), box.bottomLeft() + QPoint(12, -12));
    // The label is 10 pixels narrower than the box and 6 taller than a text line. It is centred on
    // the crossing point, so the ends of the cross stay visible.
    QRect label(0, 0, box.width() - 10, painter->fontMetrics().height() + 6);
    label.moveCenter(box.center());
    painter->fillRect(label, QColor(255, 255, 255, 230));
    painter->setPen(QColor(160, 30, 30));
    painter->drawText(label, Qt::AlignCenter, text);
}
