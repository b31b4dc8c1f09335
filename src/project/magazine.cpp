/*
 * Holds the open magazine: the ordered page list, the store that owns the page records, the
 * settings, the properties, the caption, the path and the undo stack. Page edits are worked out on
 * a copy of the list and pushed as one TPageOrderCommand, whose redo and undo call applyPageOrder.
 * The modified flag combines the stack's clean state with changes made outside the history.
 */
#include "project/magazine.h"

#include "project/commands/pageordercommand.h"

#include <algorithm>

namespace {
const QString CaptionPrefix = QStringLiteral("Quirell-");

// Filters order down to the selected pages, keeping the order's sequence and dropping selected
// pages that are not in it.
TImageInfoList inPageOrder(const TImageInfoList &order, const TImageInfoList &selection)
{
    TImageInfoList result;
    for (TImageInfo *page : order)
        if (selection.contains(page))
            result.append(page);
    return result;
}

// The pages move in page order, whatever order they were selected in: moving them in
// selection order would swap two selected neighbours back and forth and leave them in place.
void moveUpOnce(TImageInfoList &order, const TImageInfoList &selection)
{
    for (TImageInfo *page : inPageOrder(order, selection)) {
        const qsizetype at = order.indexOf(page);
        // A page that is already first stays. Example: order A B C with selection B C gives B A C,
        // then B C A.
        if (at > 0)
            order.swapItemsAt(at, at - 1);
    }
}

void moveDownOnce(TImageInfoList &order, const TImageInfoList &selection)
{
    const TImageInfoList ordered = inPageOrder(order, selection);
    // Walks the selection from the bottom, so the lowest page moves first and makes room for the
    // one above it.
    for (auto it = ordered.crbegin(); it != ordered.crend(); ++it) {
        const qsizetype at = order.indexOf(*it);
        if (at >= 0 && at < order.size() - 1)
            order.swapItemsAt(at, at + 1);
    }
}

// True when every page of part is in whole, in the same order.
bool isSubsequence(const TImageInfoList &part, const TImageInfoList &whole)
{
    // at counts the pages of part matched so far. Example: part A C in whole A B C matches A, then
    // C, giving 2, which equals part's size.
    qsizetype at = 0;
    for (TImageInfo *page : whole)
        if (at < part.size() && part[at] == page)
            ++at;
    return at == part.size();
}
} // namespace

TMagazine::TMagazine(QObject *parent) : QObject(parent), fCaption(CaptionPrefix + QStringLiteral("New magazine"))
{
    connect(&fUndoStack, &QUndoStack::cleanChanged, this, &TMagazine::updateModified);
    // A step done, undone, redone or merged into the last one moves the index signal.
    connect(&fUndoStack, &QUndoStack::indexChanged, this, [this] { ++fChangeCount; });
}

TMagazine::~TMagazine()
{
    // The commands refer to the records: they go first, telling no observer on the way out.
    disconnect(&fUndoStack, nullptr, this, nullptr);
    fUndoStack.clear();
}

int TMagazine::indexOf(const TImageInfo *page) const
{
    return int(fPages.indexOf(const_cast<TImageInfo *>(page)));
}

void TMagazine::AddPages(const QStringList &files, int resourceType, const QString &pdfPath)
{
    if (files.isEmpty())
        return;
    // Works on a copy so that all added pages form one undoable step. The records go into fStore
    // at once, so undo only drops them from the order.
    TImageInfoList order = fPages;
    for (int i = 0; i < files.size(); ++i) {
        reportProgress(i + 1, int(files.size()));
        auto record = std::make_unique<TImageInfo>();
        record->setResourceImage(files[i]);
        // Without a pdf path each file is its own picture page at index 0. With one, every record
        // points at pdfPath with the given type and the file's position as its index, so the third
        // file gets index 2.
        if (pdfPath.isEmpty()) {
            record->setResourceType(PageTypeImage);
            record->setResourceFile(files[i]);
            record->setResourceIndex(0);
        } else {
            record->setResourceType(resourceType);
            record->setResourceFile(pdfPath);
            record->setResourceIndex(i);
        }
        order.append(keep(std::move(record)));
    }
    pushOrder(order, QStringLiteral("Add pages"));
}

TImageInfo *TMagazine::appendPage(std::unique_ptr<TImageInfo> page)
{
    TImageInfo *record = keep(std::move(page));
    fPages.append(record);
    emit pagesAdded(pageCount() - 1, 1);
    emit pageListChanged();
    return record;
}

void TMagazine::pushOrder(const TImageInfoList &order, const QString &text)
{
    if (order != fPages)
        push(new TPageOrderCommand(*this, order, text));
}

void TMagazine::applyPageOrder(const TImageInfoList &order)
{
    const TImageInfoList before = fPages;
    fPages = order;
    // Picks the narrowest signal: pages appended at the end, pages dropped while the rest keep
    // their order, the same pages reordered, or else a full reset. Example: going from A B to A B
    // C D emits pagesAdded(2, 2).
    if (order.size() > before.size() && order.mid(0, before.size()) == before)
        emit pagesAdded(int(before.size()), int(order.size() - before.size()));
    else if (order.size() < before.size() && isSubsequence(order, before))
        emit pagesRemoved();
    else if (order.size() == before.size() && std::is_permutation(order.cbegin(), order.cend(), before.cbegin()))
        emit pagesMoved();
    else
        emit pagesReset();
    emit pageListChanged();
}

void TMagazine::MoveSelectionUp(const TImageInfoList &selection)
{
    TImageInfoList order = fPages;
    moveUpOnce(order, selection);
    pushOrder(order, QStringLiteral("Move pages"));
}

void TMagazine::MoveSelectionDown(const TImageInfoList &selection)
{
    TImageInfoList order = fPages;
    moveDownOnce(order, selection);
    pushOrder(order, QStringLiteral("Move pages"));
}

void TMagazine::MoveSelectionToFirst(const TImageInfoList &selection)
{
    if (selection.isEmpty())
        return;
    TImageInfoList order = fPages;
    // Lowest current index of any selected page in the order, or order.size() when none is in it.
    auto lowest = [&] {
        qsizetype result = order.size();
        for (TImageInfo *page : selection)
            if (const qsizetype at = order.indexOf(page); at >= 0)
                result = std::min(result, at);
        return result;
    };
    // Moves the block up one place per pass until a selected page is first; the step count limits
    // the passes to the page count.
    for (int step = 0; lowest() > 0 && lowest() < order.size() && step < order.size(); ++step)
        moveUpOnce(order, selection);
    pushOrder(order, QStringLiteral("Move pages"));
}

void TMagazine::MoveSelectionToLast(const TImageInfoList &selection)
{
    if (selection.isEmpty())
        return;
    TImageInfoList order = fPages;
    auto highest = [&] {
        qsizetype result = -1;
        for (TImageInfo *page : selection)
            result = std::max(result, order.indexOf(page));
        return result;
    };
    for (int step = 0; highest() >= 0 && highest() < order.size() - 1 && step < order.size(); ++step)
        moveDownOnce(order, selection);
    pushOrder(order, QStringLiteral("Move pages"));
}

void TMagazine::MovePages(const TImageInfoList &pagesToMove, int index)
{
    // index is an insert position in the present list, from 0 to pageCount.
    index = std::clamp(index, 0, pageCount());
    TImageInfoList moving;
    // Each moved page before index lowers the insert point by one in the list without the moved
    // pages. Example: moving A in A B C D to index 3 gives insertAt 2, so the result is B C A D.
    int insertAt = index;
    for (int i = 0; i < pageCount(); ++i) {
        if (!pagesToMove.contains(fPages[i]))
            continue;
        moving.append(fPages[i]);
        if (i < index)
            --insertAt;
    }
    if (moving.isEmpty())
        return;
    TImageInfoList rest;
    for (TImageInfo *page : std::as_const(fPages))
        if (!moving.contains(page))
            rest.append(page);
    for (int i = 0; i < moving.size(); ++i)
        rest.insert(insertAt + i, moving[i]);
    pushOrder(rest, QStringLiteral("Move pages"));
}

void TMagazine::RemovePages(const TImageInfoList &pagesToRemove)
{
    TImageInfoList rest = fPages;
    rest.removeIf([&](TImageInfo *page) { return pagesToRemove.contains(page); });
    if (rest.size() == fPages.size())
        return;
    // Removing every page clears the store and the history instead of pushing a step.
    if (rest.isEmpty()) {
        ClearPages();
        return;
    }
    pushOrder(rest, QStringLiteral("Remove pages"));
}

TImageInfo *TMagazine::keep(std::unique_ptr<TImageInfo> record)
{
    // fStore takes the record; the returned pointer is what the page list and the commands hold.
    return fStore.put(std::move(record));
}

void TMagazine::releaseStored()
{
    // The commands refer to the records: the history goes with them.
    fUndoStack.clear();
    // The list is emptied before the store, so no pointer in it outlives its record.
    fPages.clear();
    fStore.Clear();
}

void TMagazine::ClearPages()
{
    releaseStored();
    emit pagesReset();
    emit pageListChanged();
    // Without pages there is nothing to save.
    setModified(false);
}

void TMagazine::replacePages(std::vector<std::unique_ptr<TImageInfo>> newPages)
{
    // No progress reports in here: an observer that lets events run would paint records
    // already released before it has heard of the reset.
    releaseStored();
    for (auto &record : newPages)
        fPages.append(keep(std::move(record)));
    emit pagesReset();
    emit pageListChanged();
}

void TMagazine::setCustomProperties(const TCustomInfoList &list)
{
    fCustomProperties = list;
    emit customPropertiesChanged();
}

void TMagazine::setProjectSettings(const TProjectSettings &settings)
{
    if (fProjectSettings == settings)
        return;
    const bool renamed = fProjectSettings.ApplicationName != settings.ApplicationName;
    fProjectSettings = settings;
    // The caption names the magazine, so a rename and its undo both show.
    if (renamed)
        setCaptionFromName(settings.ApplicationName);
    emit projectSettingsChanged();
}

void TMagazine::setProjectPath(const QString &path)
{
    if (fProjectPath == path)
        return;
    fProjectPath = path;
    emit projectPathChanged(path);
}

void TMagazine::setCaption(const QString &caption)
{
    if (fCaption == caption)
        return;
    fCaption = caption;
    emit captionChanged(caption);
}

void TMagazine::setCaptionFromName(const QString &applicationName)
{
    setCaption(CaptionPrefix + applicationName);
}

void TMagazine::setModified(bool modified)
{
    // A change made outside the history also advances fChangeCount, so a save that started earlier
    // no longer matches.
    if (modified)
        ++fChangeCount;
    fChangedOutsideHistory = modified;
    // Marking unmodified also marks the stack clean, so undoing past this point shows the project
    // as modified again.
    if (!modified)
        fUndoStack.setClean();
    updateModified();
}

void TMagazine::setSaved(quint64 changeCount)
{
    // A save reports the count it saw when it began, and any later step raised fChangeCount.
    // Example: a save that starts at 5, followed by one edit to 6, makes setSaved(5) do nothing.
    if (changeCount == fChangeCount)
        setModified(false);
}

void TMagazine::updateModified()
{
    // Modified while an outside change is unsaved or while the stack is away from its clean index.
    const bool modified = fChangedOutsideHistory || !fUndoStack.isClean();
    if (fModified == modified)
        return;
    fModified = modified;
    emit modifiedChanged(modified);
}

void TMagazine::notifyPageChanged(TImageInfo *page)
{
    emit pageChanged(page);
}

void TMagazine::notifyObjectsChanged(TImageInfo *page)
{
    emit objectsChanged(page);
    emit pageChanged(page);
}

void TMagazine::setBusy(bool busy)
{
    if (fBusy == busy)
        return;
    fBusy = busy;
    emit busyChanged(busy);
}

void TMagazine::reportProgress(int position, int total)
{
    emit progress(position, total);
}
