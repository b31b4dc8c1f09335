#pragma once

#include "model/imageinfo.h"

#include <QAbstractListModel>
#include <QTimer>

class TMagazine;
class TThumbnailLoader;

// The open magazine's page order as a list model: one row per page, captioned with the
// picture's file name without extension, decorated with its thumbnail. The magazine owns the
// order; this model follows its signals and turns drag moves into magazine moves.
class TPageListModel : public QAbstractListModel {
    Q_OBJECT
public:
    enum Role { PageRole = Qt::UserRole + 1, FileRole, ThumbnailStateRole };

    TPageListModel(TMagazine *magazine, TThumbnailLoader *loader, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    Qt::DropActions supportedDropActions() const override { return Qt::MoveAction; }
    Qt::DropActions supportedDragActions() const override { return Qt::MoveAction; }
    QStringList mimeTypes() const override;
    QMimeData *mimeData(const QModelIndexList &indexes) const override;
    bool canDropMimeData(const QMimeData *data, Qt::DropAction action, int row, int column,
                         const QModelIndex &parent) const override;
    bool dropMimeData(const QMimeData *data, Qt::DropAction action, int row, int column,
                      const QModelIndex &parent) override;
    // Reorders pages through the magazine, which marks the project modified.
    bool moveRows(const QModelIndex &sourceParent, int sourceRow, int count, const QModelIndex &destinationParent,
                  int destinationChild) override;

    TImageInfo *page(int row) const { return fPages.value(row); }
    int rowOf(const TImageInfo *page) const { return int(fPages.indexOf(const_cast<TImageInfo *>(page))); }
    // Moves the given pages (any order) before the page now at row (rowCount() appends).
    void movePagesTo(const TImageInfoList &pages, int row);
    // Queues every thumbnail from row first on; the view moves the visible ones forward.
    void requestThumbnails(int first);

private:
    void pagesReset();
    void pagesAdded(int first, int count);
    void pagesMoved();
    void thumbnailReady();

    TMagazine *fMagazine;
    TThumbnailLoader *fLoader;
    TImageInfoList fPages; // the magazine's order as this model last reported it
    QTimer fRepaint;       // gathers thumbnail arrivals into one repaint
};
