#pragma once

#include "model/imageinfo.h"

#include <QListView>
#include <QTimer>

class QMimeData;
class TPageListModel;
class TThumbnailLoader;

// The page list: one column of thumbnails, several pages selectable, pages reordered by
// dragging, picture files from outside accepted as new pages.
class TPageListView : public QListView {
    Q_OBJECT
public:
    explicit TPageListView(QWidget *parent = nullptr);

    void setPageModel(TPageListModel *model, TThumbnailLoader *loader);
    TPageListModel *pageModel() const { return fModel; }

    // Selected pages in the order they were selected.
    const TImageInfoList &selectionOrder() const { return fSelectionOrder; }
    // Selected rows, smallest first.
    QList<int> selectedRows() const;
    // The focused page when it is selected, else none.
    TImageInfo *currentPage() const;
    // Lays out the rows now (the view does it late) and shows the first or last selected page.
    void scrollToSelection(bool first);

    // The local files of a drop from outside; a drop is taken only when they add pages.
    static QStringList DroppedPaths(const QMimeData *mime);
    static bool AddsPages(const QMimeData *mime);

signals:
    void filesDropped(const QStringList &files);
    void pageSelectionChanged();

protected:
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void selectionUpdated(const QItemSelection &selected, const QItemSelection &deselected);
    void scheduleVisibleUpdate();
    void updateVisibleFiles();
    int dropRow(const QPoint &position) const;

    TPageListModel *fModel = nullptr;
    TThumbnailLoader *fLoader = nullptr;
    TImageInfoList fSelectionOrder;
    QTimer fVisibleTimer;
};
