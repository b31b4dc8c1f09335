/*
 * Presents the magazine's page order as a flat list model. fPages is a copy of that order. A reset
 * or a removal reloads it whole, an append becomes a row insertion, and a move becomes a layout
 * change that carries persistent indexes, and so the selection, to the pages' new rows. Drags
 * carry row numbers in a private MIME type, and drops turn them into a magazine move, which comes
 * back here as pagesMoved.
 */
#include "ui/pagelistmodel.h"

#include "project/magazine.h"
#include "ui/thumbnailloader.h"

#include <QDataStream>
#include <QFileInfo>
#include <QIODevice>
#include <QMimeData>

namespace {
const QString RowsMimeType = QStringLiteral("application/x-quirell-page-rows");
}

TPageListModel::TPageListModel(TMagazine *magazine, TThumbnailLoader *loader, QObject *parent)
    : QAbstractListModel(parent), fMagazine(magazine), fLoader(loader), fPages(magazine->pages())
{
    // The first thumbnail arrival starts this 30 ms single-shot timer, and later arrivals while it
    // runs are absorbed. A burst of arrivals therefore costs one dataChanged over all rows.
    fRepaint.setSingleShot(true);
    fRepaint.setInterval(30);
    connect(&fRepaint, &QTimer::timeout, this, [this] {
        if (!fPages.isEmpty())
            emit dataChanged(index(0), index(rowCount() - 1), {Qt::DecorationRole, ThumbnailStateRole});
    });
    connect(magazine, &TMagazine::pagesReset, this, &TPageListModel::pagesReset);
    // A removal reloads the whole list, as a reset does.
    connect(magazine, &TMagazine::pagesRemoved, this, &TPageListModel::pagesReset);
    connect(magazine, &TMagazine::pagesAdded, this, &TPageListModel::pagesAdded);
    connect(magazine, &TMagazine::pagesMoved, this, &TPageListModel::pagesMoved);
    connect(loader, &TThumbnailLoader::thumbnailReady, this, &TPageListModel::thumbnailReady);
}

int TPageListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(fPages.size());
}

QVariant TPageListModel::data(const QModelIndex &index, int role) const
{
    TImageInfo *info = page(index.row());
    if (!info || index.column() != 0)
        return {};
    const QString &file = info->resourceImage();
    switch (role) {
    case Qt::DisplayRole:
        return QFileInfo(file).completeBaseName();
    case Qt::ToolTipRole:
        return file;
    case Qt::DecorationRole:
        // A file the loader reports as Missing is requested when it is first painted. Files in any
        // other state are only read back from the loader.
        if (fLoader->state(file) == TThumbnailLoader::State::Missing)
            fLoader->request(file);
        return fLoader->thumbnail(file);
    case ThumbnailStateRole:
        return int(fLoader->state(file));
    case PageRole:
        return QVariant::fromValue(static_cast<void *>(info));
    case FileRole:
        return file;
    default:
        return {};
    }
}

Qt::ItemFlags TPageListModel::flags(const QModelIndex &index) const
{
    // The root index accepts drops, so dropping on empty space below the rows is allowed.
    if (!index.isValid())
        return Qt::ItemIsDropEnabled;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled;
}

QStringList TPageListModel::mimeTypes() const
{
    return {RowsMimeType};
}

QMimeData *TPageListModel::mimeData(const QModelIndexList &indexes) const
{
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    for (const QModelIndex &index : indexes)
        stream << index.row();
    auto *mime = new QMimeData;
    mime->setData(RowsMimeType, bytes);
    return mime;
}

bool TPageListModel::canDropMimeData(const QMimeData *data, Qt::DropAction, int, int, const QModelIndex &) const
{
    return data && data->hasFormat(RowsMimeType);
}

bool TPageListModel::dropMimeData(const QMimeData *data, Qt::DropAction action, int row, int column,
                                  const QModelIndex &parent)
{
    if (!canDropMimeData(data, action, row, column, parent))
        return false;
    QByteArray bytes = data->data(RowsMimeType);
    QDataStream stream(&bytes, QIODevice::ReadOnly);
    TImageInfoList moved;
    while (!stream.atEnd()) {
        int source = -1;
        stream >> source;
        // Rows that no longer name a page are skipped, and a row listed twice is moved once.
        if (TImageInfo *info = page(source); info && !moved.contains(info))
            moved.append(info);
    }
    // Dropped on a page: before that page; on empty space: at the end.
    const int target = row >= 0 ? row : (parent.isValid() ? parent.row() : rowCount());
    movePagesTo(moved, target);
    return false; // the move is done; the view must not remove the dragged rows
}

bool TPageListModel::moveRows(const QModelIndex &sourceParent, int sourceRow, int count,
                              const QModelIndex &destinationParent, int destinationChild)
{
    // Only top-level moves within range are taken. destinationChild may equal rowCount(), which
    // appends.
    if (sourceParent.isValid() || destinationParent.isValid() || count <= 0 || sourceRow < 0
        || sourceRow + count > rowCount() || destinationChild < 0 || destinationChild > rowCount())
        return false;
    movePagesTo(fPages.mid(sourceRow, count), destinationChild);
    return true;
}

void TPageListModel::movePagesTo(const TImageInfoList &pages, int row)
{
    if (pages.isEmpty())
        return;
    fMagazine->MovePages(pages, row);
}

void TPageListModel::pagesReset()
{
    beginResetModel();
    fPages = fMagazine->pages();
    endResetModel();
    requestThumbnails(0);
}

void TPageListModel::requestThumbnails(int first)
{
    QStringList files;
    for (qsizetype i = first; i < fPages.size(); ++i)
        files.append(fPages.at(i)->resourceImage());
    fLoader->request(files);
}

void TPageListModel::pagesAdded(int first, int count)
{
    if (count <= 0)
        return;
    // rowCount() still counts the old list here. So only pages added at the end become an
    // insertion; pages added anywhere else reload everything.
    if (first != rowCount()) {
        pagesReset();
        return;
    }
    beginInsertRows({}, first, first + count - 1);
    fPages = fMagazine->pages();
    endInsertRows();
    requestThumbnails(first);
}

void TPageListModel::pagesMoved()
{
    // Same pages in a new order: a layout change keeps the selection on the moved pages.
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    const TImageInfoList before = fPages;
    fPages = fMagazine->pages();
    const QModelIndexList persistent = persistentIndexList();
    for (const QModelIndex &old : persistent) {
        // Each persistent index follows the page it pointed at. With A, B, C reordered to C, A, B,
        // an index at row 2 (C) moves to row 0. A page that is gone leaves an invalid index.
        const int to = rowOf(before.value(old.row()));
        changePersistentIndex(old, to >= 0 ? index(to) : QModelIndex());
    }
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

void TPageListModel::thumbnailReady()
{
    if (!fRepaint.isActive())
        fRepaint.start();
}
