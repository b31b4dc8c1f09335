#pragma once

#include <QStyledItemDelegate>

// Draws a page of the page list: the thumbnail centred in its 150 x 180 box over a soft
// shadow, the caption under it, a red frame around selected pages, and a "cannot read"
// picture for files that do not decode.
class TThumbnailDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    static constexpr int ThumbnailWidth = 150;
    static constexpr int ThumbnailHeight = 180;

    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    static void paintPlaceholder(QPainter *painter, const QRect &box, const QString &text);
};
