#pragma once

#include "model/custominfo.h"
#include "model/imageinfo.h"
#include "model/projectsettings.h"

#include <QObject>
#include <QStringList>
#include <QUndoStack>

// The open magazine: the pages and their order, the project settings, the custom properties,
// the project file path, the undo history and the modified flag. The page list view and the
// page canvas observe it; neither owns the page order. Edits go through commands on
// undoStack(); the magazine is modified while the stack is away from its clean state.
class TMagazine : public QObject {
    Q_OBJECT
public:
    explicit TMagazine(QObject *parent = nullptr);
    ~TMagazine() override;

    // Pages in magazine order. The magazine owns the records, removed ones too, until the
    // pages are cleared or replaced (undo may bring them back).
    const TImageInfoList &pages() const { return fPages; }
    int pageCount() const { return int(fPages.size()); }
    TImageInfo *page(int index) const { return fPages.value(index); }
    int indexOf(const TImageInfo *page) const;

    // Appends one page per picture file. Without a PDF path each page is a picture page of
    // its own file; with one, every page gets resourceType and the PDF as origin, and its
    // position in files as resourceIndex. Marks modified when anything was added.
    void AddPages(const QStringList &files, int resourceType = PageTypeImage, const QString &pdfPath = {});
    // Appends a record made elsewhere (the project reader); not an undoable edit.
    TImageInfo *appendPage(std::unique_ptr<TImageInfo> page);

    // The page operations below are commands on the undo stack.
    // The selection is given as the selected pages in the order they were selected.
    void MoveSelectionUp(const TImageInfoList &selection);
    void MoveSelectionDown(const TImageInfoList &selection);
    void MoveSelectionToFirst(const TImageInfoList &selection);
    void MoveSelectionToLast(const TImageInfoList &selection);
    // Drag reorder: the pages leave their places and are inserted, in page order, before
    // the page now at position index (index = pageCount() appends).
    void MovePages(const TImageInfoList &pagesToMove, int index);
    // The records stay owned until the pages are cleared; removing the last pages clears them
    // (and the undo history with them).
    void RemovePages(const TImageInfoList &pagesToRemove);
    // Removes every page, releases every record and empties the undo history.
    void ClearPages();
    // Every record this magazine owns, removed pages included, in the order they were made.
    const TImageInfoPool &store() const { return fStore; }

    const TCustomInfoList &customProperties() const { return fCustomProperties; }
    // Plain store (load, new magazine); edits go through TSetCustomPropertiesCommand.
    void setCustomProperties(const TCustomInfoList &list);

    const TProjectSettings &projectSettings() const { return fProjectSettings; }
    // Plain store (load, new magazine); edits go through TSetProjectSettingsCommand. A new
    // application name becomes the caption.
    void setProjectSettings(const TProjectSettings &settings);

    QUndoStack *undoStack() { return &fUndoStack; }
    // Runs the command and keeps it for undo; the stack owns it.
    void push(QUndoCommand *command) { fUndoStack.push(command); }

    const QString &projectPath() const { return fProjectPath; }
    void setProjectPath(const QString &path);

    // "Quirell-" followed by the application name, or "Quirell-New magazine".
    const QString &caption() const { return fCaption; }
    void setCaption(const QString &caption);
    void setCaptionFromName(const QString &applicationName);

    bool isModified() const { return fModified; }
    // False makes the present state the clean one (after a save); true marks a change made
    // outside the commands, which only a save or load clears.
    void setModified(bool modified);
    void markModified() { setModified(true); }
    // Counts the changes: every step done, undone, redone or merged, and every change marked
    // outside the history. A save taken from the magazine at one count makes the magazine clean
    // with setSaved(count) only when nothing changed while it was written.
    quint64 changeCount() const { return fChangeCount; }
    void setSaved(quint64 changeCount);
    // Tells the observers that one page's fields changed (audio, search text).
    void notifyPageChanged(TImageInfo *page);
    // Tells the observers that objects of one page were added, removed or changed.
    void notifyObjectsChanged(TImageInfo *page);
    // Sets the page order (TPageOrderCommand); every page must be owned by this magazine.
    void applyPageOrder(const TImageInfoList &order);

    bool isBusy() const { return fBusy; }
    void setBusy(bool busy);
    // Reports progress of a long page operation (position from 1, total).
    void reportProgress(int position, int total);

    // Replaces all pages at once (project load); the previous records are released.
    // Clearing releases only this magazine's records, so two magazines in one process
    // (a command, a test) never free each other's pages.
    void replacePages(std::vector<std::unique_ptr<TImageInfo>> newPages);

signals:
    void pagesReset(); // the whole page list was replaced or cleared
    void pagesAdded(int first, int count);
    void pagesMoved(); // same pages, new order
    void pagesRemoved();
    void pageListChanged(); // after any of the four above
    void pageChanged(TImageInfo *page);
    void objectsChanged(TImageInfo *page);
    void projectSettingsChanged();
    void customPropertiesChanged();
    void projectPathChanged(const QString &path);
    void captionChanged(const QString &caption);
    void modifiedChanged(bool modified);
    void busyChanged(bool busy);
    void progress(int position, int total);

private:
    TImageInfo *keep(std::unique_ptr<TImageInfo> record);
    void releaseStored();
    void pushOrder(const TImageInfoList &order, const QString &text);
    void updateModified();

    TImageInfoList fPages;
    TImageInfoPool fStore; // every record of this magazine, removed pages too
    TCustomInfoList fCustomProperties;
    TProjectSettings fProjectSettings;
    QUndoStack fUndoStack;
    bool fChangedOutsideHistory = false;
    QString fProjectPath;
    QString fCaption;
    bool fModified = false;
    quint64 fChangeCount = 0;
    bool fBusy = false;
};
