#pragma once

#include <QStyledItemDelegate>

// Draws a page of the page list: the thumbnail centred in its 150 x 180 box over a soft
// shadow, the page number and file name under it, a red frame around selected pages, and a
// crossed "missing" or "cannot read" picture for files that are not there or do not decode.
class TThumbnailDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    static constexpr int ThumbnailWidth = 150;
    static constexpr int ThumbnailHeight = 180;

    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    // The caption under a thumbnail: the page number and the file name ("3. cover.jpg").
    static QString CaptionText(const QModelIndex &index);

    // What the placeholder of a page without thumbnail says: nothing while it decodes.
    static QString placeholderText(int state, const QString &file);

private:
    static void paintPlaceholder(QPainter *painter, const QRect &box, const QString &text);
};
