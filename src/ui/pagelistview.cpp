/*
 * Shows the page model as one column of thumbnails, with extended selection and drag and drop;
 * setPageModel supplies the model and the thumbnail loader. The selection is tracked as page
 * pointers in the order the pages were picked, so reorders never disturb it. Drags from inside
 * reorder pages through the model, and URLs dropped from outside go out through filesDropped.
 * Scrolling, resizing and model changes arm a 20 ms timer, which then tells the loader which files
 * are on screen.
 */
#include "ui/pagelistview.h"

#include "import/pagesources.h"

#include "ui/pagelistmodel.h"
#include "ui/thumbnaildelegate.h"
#include "ui/thumbnailloader.h"

#include <QDragEnterEvent>
#include <QMimeData>
#include <QScrollBar>

TPageListView::TPageListView(QWidget *parent) : QListView(parent)
{
    setViewMode(QListView::ListMode);
    setFlow(QListView::TopToBottom);
    setWrapping(false);
    setUniformItemSizes(true);
    setResizeMode(QListView::Adjust);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setDragEnabled(true);
    setAcceptDrops(true);
    setDropIndicatorShown(true);
    setDragDropMode(QAbstractItemView::DragDrop);
    setDefaultDropAction(Qt::MoveAction);
    setItemDelegate(new TThumbnailDelegate(this));
    QPalette look = palette();
    look.setColor(QPalette::Base, Qt::white);
    setPalette(look);
    setMinimumWidth(TThumbnailDelegate::ThumbnailWidth + 40);
    // With per-pixel scrolling, one arrow step moves 40 pixels.
    verticalScrollBar()->setSingleStep(40);
    fVisibleTimer.setSingleShot(true);
    fVisibleTimer.setInterval(20);
    connect(&fVisibleTimer, &QTimer::timeout, this, &TPageListView::updateVisibleFiles);
}

void TPageListView::setPageModel(TPageListModel *model, TThumbnailLoader *loader)
{
    fModel = model;
    fLoader = loader;
    setModel(model);
    // setModel gives the view a new selection model, so these connections must come after it.
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, &TPageListView::selectionUpdated);
    connect(selectionModel(), &QItemSelectionModel::currentChanged, this, &TPageListView::pageSelectionChanged);
    connect(model, &QAbstractItemModel::modelReset, this, [this] {
        // The selection model clears itself on a reset without sending selectionChanged. So the
        // order list is emptied here and the change is reported.
        fSelectionOrder.clear();
        scheduleVisibleUpdate();
        emit pageSelectionChanged();
    });
    connect(model, &QAbstractItemModel::rowsInserted, this, &TPageListView::scheduleVisibleUpdate);
    connect(model, &QAbstractItemModel::layoutChanged, this, &TPageListView::scheduleVisibleUpdate);
}

QList<int> TPageListView::selectedRows() const
{
    QList<int> rows;
    if (!selectionModel())
        return rows;
    const QModelIndexList indexes = selectionModel()->selectedRows();
    for (const QModelIndex &index : indexes)
        rows.append(index.row());
    std::sort(rows.begin(), rows.end());
    return rows;
}

TImageInfo *TPageListView::currentPage() const
{
    const QModelIndex current = currentIndex();
    // A focused row that is not selected counts as no page.
    if (!fModel || !current.isValid() || !selectionModel()->isSelected(current))
        return nullptr;
    return fModel->page(current.row());
}

void TPageListView::selectionUpdated(const QItemSelection &selected, const QItemSelection &deselected)
{
    // Deselected pages leave the order first. Newly selected ones are then appended in the order
    // the ranges list them, each page only once.
    for (const QModelIndex &index : deselected.indexes())
        fSelectionOrder.removeAll(fModel->page(index.row()));
    for (const QModelIndex &index : selected.indexes()) {
        TImageInfo *page = fModel->page(index.row());
        if (page && !fSelectionOrder.contains(page))
            fSelectionOrder.append(page);
    }
    emit pageSelectionChanged();
}

QStringList TPageListView::DroppedPaths(const QMimeData *mime)
{
    QStringList files;
    for (const QUrl &url : mime->urls()) {
        if (url.isLocalFile())
            files.append(url.toLocalFile());
    }
    return files;
}

bool TPageListView::AddsPages(const QMimeData *mime)
{
    return mime->hasUrls() && !DroppedPages(DroppedPaths(mime)).isEmpty();
}

void TPageListView::scrollToSelection(bool first)
{
    const QList<int> rows = selectedRows();
    if (rows.isEmpty())
        return;
    doItemsLayout();
    scrollTo(fModel->index(first ? rows.first() : rows.last()));
}

void TPageListView::dragEnterEvent(QDragEnterEvent *event)
{
    // Outside drags that carry URLs are judged here. Drags from this view go to the base class,
    // which draws the reorder indicator.
    if (event->source() != this && event->mimeData()->hasUrls()) {
        // No copy cursor for what would add nothing.
        if (AddsPages(event->mimeData()))
            event->acceptProposedAction();
        else
            event->ignore();
        return;
    }
    QListView::dragEnterEvent(event);
}

void TPageListView::dragMoveEvent(QDragMoveEvent *event)
{
    if (event->source() != this && event->mimeData()->hasUrls()) {
        if (AddsPages(event->mimeData()))
            event->acceptProposedAction();
        else
            event->ignore();
        return;
    }
    QListView::dragMoveEvent(event);
}

int TPageListView::dropRow(const QPoint &position) const
{
    const QModelIndex target = indexAt(position);
    if (!target.isValid())
        return model()->rowCount();
    const QRect cell = visualRect(target);
    // Below a cell's middle, the drop goes after that page. For row 5 spanning y 200 to 239
    // (middle 219), y 230 gives 6 and y 210 gives 5.
    return position.y() > cell.center().y() ? target.row() + 1 : target.row();
}

void TPageListView::dropEvent(QDropEvent *event)
{
    const QMimeData *mime = event->mimeData();
    // Outside files are accepted at once; the receiver of filesDropped decides which of them
    // become pages.
    if (mime->hasUrls() && event->source() != this) {
        event->acceptProposedAction();
        emit filesDropped(DroppedPaths(mime));
        return;
    }
    if (event->source() == this && fModel) {
        TImageInfoList moved;
        // Selected pages are moved in list order, whatever order they were selected in.
        for (int row : selectedRows())
            moved.append(fModel->page(row));
        fModel->movePagesTo(moved, dropRow(event->position().toPoint()));
        // Copy, not move: the pages are already in place, nothing must be removed afterwards.
        event->setDropAction(Qt::CopyAction);
        event->accept();
        // The base drop handler is bypassed, so the auto-scroll and drag state it would end are
        // ended here. The viewport is then repainted to clear the drop indicator.
        stopAutoScroll();
        setState(NoState);
        viewport()->update();
        return;
    }
    event->ignore();
}

void TPageListView::scrollContentsBy(int dx, int dy)
{
    QListView::scrollContentsBy(dx, dy);
    scheduleVisibleUpdate();
}

void TPageListView::resizeEvent(QResizeEvent *event)
{
    QListView::resizeEvent(event);
    scheduleVisibleUpdate();
}

void TPageListView::scheduleVisibleUpdate()
{
    if (!fVisibleTimer.isActive())
        fVisibleTimer.start();
}

void TPageListView::updateVisibleFiles()
{
    if (!fModel || !fLoader || fModel->rowCount() == 0)
        return;
    // The row under a point just inside the top left corner is the first visible one. A gap at
    // that point starts from row 0.
    const QModelIndex top = indexAt(QPoint(4, 4));
    int first = top.isValid() ? top.row() : 0;
    QStringList files;
    for (int row = first; row < fModel->rowCount(); ++row) {
        const QRect cell = visualRect(fModel->index(row));
        // Rows are taken until one starts below the viewport's bottom, so a partly shown last row
        // is included.
        if (cell.top() > viewport()->height())
            break;
        files.append(fModel->page(row)->resourceImage());
    }
    fLoader->setVisibleFiles(files);
}
