#pragma once

#include "model/custominfo.h"
#include "model/imageinfo.h"

#include <QObject>
#include <QStringList>

// The open magazine: the page order (references into the process-wide page store), the
// custom properties, the project file path and the modified flag. The page list view and
// the page canvas observe it; neither owns the page order.
class TMagazine : public QObject {
    Q_OBJECT
public:
    explicit TMagazine(QObject *parent = nullptr);
    ~TMagazine() override;

    // Pages in magazine order. The records belong to ImageInfoPool().
    const TImageInfoList &pages() const { return fPages; }
    int pageCount() const { return int(fPages.size()); }
    TImageInfo *page(int index) const { return fPages.value(index); }
    int indexOf(const TImageInfo *page) const;

    // Appends one page per picture file. Without a PDF path each page is a picture page of
    // its own file; with one, every page gets resourceType and the PDF as origin, and its
    // position in files as resourceIndex. Marks modified when anything was added.
    void AddPages(const QStringList &files, int resourceType = PageTypeImage, const QString &pdfPath = {});
    // Appends a record made elsewhere (the project reader); does not mark modified.
    TImageInfo *appendPage(std::unique_ptr<TImageInfo> page);

    // The selection is given as the selected pages in the order they were selected.
    void MoveSelectionUp(const TImageInfoList &selection);
    void MoveSelectionDown(const TImageInfoList &selection);
    void MoveSelectionToFirst(const TImageInfoList &selection);
    void MoveSelectionToLast(const TImageInfoList &selection);
    // Drag reorder: the pages leave their places and are inserted, in page order, before
    // the page now at position index (index = pageCount() appends).
    void MovePages(const TImageInfoList &pagesToMove, int index);
    // The records stay in the store until it is cleared; removing the last pages clears it.
    void RemovePages(const TImageInfoList &pagesToRemove);
    // Removes every page and releases from the store every record this magazine put there.
    void ClearPages();

    // Stops the frame timers of the GIF objects of every page.
    void StopAllGifAnimations();

    const TCustomInfoList &customProperties() const { return fCustomProperties; }
    void setCustomProperties(const TCustomInfoList &list);

    const QString &projectPath() const { return fProjectPath; }
    void setProjectPath(const QString &path);

    // "Quirell-" followed by the application name, or "Quirell-New magazine".
    const QString &caption() const { return fCaption; }
    void setCaption(const QString &caption);
    void setCaptionFromName(const QString &applicationName);

    bool isModified() const { return fModified; }
    void setModified(bool modified);
    // Called after every edit of pages, objects, page audio or search text.
    void markModified() { setModified(true); }
    // Tells the observers that one page's fields or objects changed.
    void notifyPageChanged(TImageInfo *page);

    bool isBusy() const { return fBusy; }
    void setBusy(bool busy);
    // Reports progress of a long page operation (position from 1, total).
    void reportProgress(int position, int total);

    // Replaces all pages at once (project load); the previous records are released.
    // Clearing releases only this magazine's records, so two magazines in one process
    // (a command, a test) never free each other's pages.
    void replacePages(std::vector<std::unique_ptr<TImageInfo>> newPages);

signals:
    void pagesReset();                   // the whole page list was replaced or cleared
    void pagesAdded(int first, int count);
    void pagesMoved();                   // same pages, new order
    void pagesRemoved();
    void pageListChanged();              // after any of the four above
    void pageChanged(TImageInfo *page);
    void customPropertiesChanged();
    void projectPathChanged(const QString &path);
    void captionChanged(const QString &caption);
    void modifiedChanged(bool modified);
    void busyChanged(bool busy);
    void progress(int position, int total);

private:
    TImageInfo *store(std::unique_ptr<TImageInfo> record);
    void releaseStored();
    TImageInfoList inPageOrder(const TImageInfoList &selection) const;
    void moveUpOnce(const TImageInfoList &selection);
    void moveDownOnce(const TImageInfoList &selection);

    TImageInfoList fPages;
    TImageInfoList fStored; // every record this magazine put into the store, removed pages too
    TCustomInfoList fCustomProperties;
    QString fProjectPath;
    QString fCaption;
    bool fModified = false;
    bool fBusy = false;
};
