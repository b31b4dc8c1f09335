/*
 * Snapshots one object before and after an edit function, and copies one snapshot or the other
 * back into the live object on redo or undo. Merging keeps the first before snapshot and takes a
 * clone of the newer after snapshot.
 */
#include "project/commands/editobjectcommand.h"

#include "model/embeddedinfos.h"
#include "model/imageinfo.h"
#include "project/commands/commandids.h"

TEditObjectCommand::TEditObjectCommand(TMagazine &magazine, TImageInfo *page, TObjectUid uid, const TEdit &edit,
                                       const QString &text, const QString &mergeKey, QUndoCommand *parent)
    : TObjectCommand(magazine, page, uid, text, parent), fType(objectType()), fMergeKey(mergeKey)
{
    const TEmbeddedInfo *live = object();
    // An object that is not on the page gives an obsolete command with no snapshots, so redo and
    // undo do nothing.
    if (!live) {
        setObsolete(true);
        return;
    }
    fBefore = CloneEmbeddedInfo(fType, *live);
    fAfter = CloneEmbeddedInfo(fType, *live);
    edit(*fAfter);
}

TEditObjectCommand::~TEditObjectCommand() = default;

int TEditObjectCommand::id() const
{
    return fMergeKey.isEmpty() ? -1 : CommandIdEditObject;
}

bool TEditObjectCommand::mergeWith(const QUndoCommand *other)
{
    const auto *next = static_cast<const TEditObjectCommand *>(other);
    // Merging only happens within one id, so another page or object, a different key, or a newer
    // command without snapshots keeps a separate step.
    if (next->fPage != fPage || next->fUid != fUid || next->fMergeKey != fMergeKey || !next->fAfter)
        return false;
    fAfter = CloneEmbeddedInfo(fType, *next->fAfter);
    return true;
}

void TEditObjectCommand::redo()
{
    if (fAfter)
        restore(*fAfter);
}

void TEditObjectCommand::undo()
{
    if (fBefore)
        restore(*fBefore);
}

void TEditObjectCommand::restore(const TEmbeddedInfo &snapshot)
{
    if (TEmbeddedInfo *live = object()) {
        CopyEmbeddedInfo(fType, *live, snapshot);
        notify();
    }
}
