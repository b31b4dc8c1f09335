/*
 * Commands that set one string of a page through a member-function pointer and keep the old and
 * new values. The audio and search-text kinds differ only in setter, caption, merge id and key.
 */
#include "project/commands/pagetextcommands.h"

#include "model/imageinfo.h"
#include "project/commands/commandids.h"
#include "project/magazine.h"

TSetPageTextCommand::TSetPageTextCommand(const QString &text, int mergeId, TSetter set, TMagazine &magazine,
                                         TImageInfo *page, const QString &before, const QString &after,
                                         const QString &mergeKey, QUndoCommand *parent)
    : QUndoCommand(text, parent),
      fMergeId(mergeId),
      fSet(set),
      fMagazine(magazine),
      fPage(page),
      fBefore(before),
      fAfter(after),
      fMergeKey(mergeKey)
{
}

int TSetPageTextCommand::id() const
{
    // An empty key gives -1, which QUndoStack never merges.
    return fMergeKey.isEmpty() ? -1 : fMergeId;
}

bool TSetPageTextCommand::mergeWith(const QUndoCommand *other)
{
    // The stack asks only commands of the same id, so of the same kind.
    const auto *next = static_cast<const TSetPageTextCommand *>(other);
    if (next->fPage != fPage || next->fMergeKey != fMergeKey)
        return false;
    fAfter = next->fAfter;
    // Typing a value and then deleting back to the old one, such as "a" to "ab" and back to "a",
    // makes the merged step obsolete, and the stack removes it.
    setObsolete(fAfter == fBefore);
    return true;
}

void TSetPageTextCommand::apply(const QString &value)
{
    (fPage->*fSet)(value);
    fMagazine.notifyPageChanged(fPage);
}

TSetPageAudioCommand::TSetPageAudioCommand(TMagazine &magazine, TImageInfo *page, const QString &audioFile,
                                           const QString &mergeKey, QUndoCommand *parent)
    : TSetPageTextCommand(QStringLiteral("Page audio"), CommandIdPageAudio, &TImageInfo::setAudioFile, magazine, page,
                          page->audioFile(), audioFile, mergeKey, parent)
{
}

TSetSearchTextCommand::TSetSearchTextCommand(TMagazine &magazine, TImageInfo *page, const QString &searchText,
                                             QUndoCommand *parent)
    : TSetPageTextCommand(QStringLiteral("Search text"), CommandIdSearchText, &TImageInfo::setSearchText, magazine,
                          page, page->searchText(), searchText, QStringLiteral("search text"), parent)
{
}
