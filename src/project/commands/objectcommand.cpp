/*
 * Base of the per-object commands. It finds the live object and its type on the page by uid at
 * every call, and sends the magazine's objects-changed notice.
 */
#include "project/commands/objectcommand.h"

#include "model/imageinfo.h"
#include "project/magazine.h"

TObjectCommand::TObjectCommand(TMagazine &magazine, TImageInfo *page, TObjectUid uid, const QString &text,
                               QUndoCommand *parent)
    : QUndoCommand(text, parent), fMagazine(magazine), fPage(page), fUid(uid)
{
}

TEmbeddedInfo *TObjectCommand::object() const
{
    return fPage->embeddedInfos().getEmbeddedInfo(fPage->embeddedInfos().findByUid(fUid));
}

int TObjectCommand::objectType() const
{
    return fPage->embeddedInfos().getEmbeddedType(fPage->embeddedInfos().findByUid(fUid));
}

void TObjectCommand::notify() const
{
    fMagazine.notifyObjectsChanged(fPage);
}
