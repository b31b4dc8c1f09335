/*
 * Sets or clears the delete mark of the object found by uid, and tells observers only when the
 * page still holds it.
 */
#include "project/commands/deleteobjectcommand.h"

TDeleteObjectCommand::TDeleteObjectCommand(TMagazine &magazine, TImageInfo *page, TObjectUid uid, QUndoCommand *parent)
    : TObjectCommand(magazine, page, uid, QStringLiteral("Delete object"), parent)
{
}

void TDeleteObjectCommand::mark(bool deleted)
{
    if (TEmbeddedInfo *info = object()) {
        info->setIsDelete(deleted);
        notify();
    }
}
