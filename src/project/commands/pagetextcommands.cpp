#include "project/commands/pagetextcommands.h"

#include "model/imageinfo.h"
#include "project/commands/commandids.h"
#include "project/magazine.h"

TSetPageAudioCommand::TSetPageAudioCommand(TMagazine &magazine, TImageInfo *page, const QString &audioFile,
                                           const QString &mergeKey, QUndoCommand *parent)
    : QUndoCommand(QStringLiteral("Page audio"), parent), fMagazine(magazine), fPage(page),
      fBefore(page->audioFile()), fAfter(audioFile), fMergeKey(mergeKey)
{
}

int TSetPageAudioCommand::id() const
{
    return fMergeKey.isEmpty() ? -1 : CommandIdPageAudio;
}

bool TSetPageAudioCommand::mergeWith(const QUndoCommand *other)
{
    const auto *next = static_cast<const TSetPageAudioCommand *>(other);
    if (next->fPage != fPage || next->fMergeKey != fMergeKey)
        return false;
    fAfter = next->fAfter;
    setObsolete(fAfter == fBefore);
    return true;
}

void TSetPageAudioCommand::apply(const QString &value)
{
    fPage->setAudioFile(value);
    fMagazine.notifyPageChanged(fPage);
}

TSetSearchTextCommand::TSetSearchTextCommand(TMagazine &magazine, TImageInfo *page, const QString &searchText,
                                             QUndoCommand *parent)
    : QUndoCommand(QStringLiteral("Search text"), parent), fMagazine(magazine), fPage(page),
      fBefore(page->searchText()), fAfter(searchText)
{
}

int TSetSearchTextCommand::id() const
{
    return CommandIdSearchText;
}

bool TSetSearchTextCommand::mergeWith(const QUndoCommand *other)
{
    const auto *next = static_cast<const TSetSearchTextCommand *>(other);
    if (next->fPage != fPage)
        return false;
    fAfter = next->fAfter;
    setObsolete(fAfter == fBefore);
    return true;
}

void TSetSearchTextCommand::apply(const QString &value)
{
    fPage->setSearchText(value);
    fMagazine.notifyPageChanged(fPage);
}
