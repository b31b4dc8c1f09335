/*
 * Puts one owned object on a page and, on undo, takes it back into fObject by uid, so redo and
 * undo hand the same object between the command and the page.
 */
#include "project/commands/addobjectcommand.h"

#include "model/imageinfo.h"

namespace {
// An object still at uid zero gets a fresh uid here, before the base class stores it.
TObjectUid uidOf(TEmbeddedInfo &object)
{
    if (object.uid() == 0)
        object.setUid(TEmbeddedInfo::NewUid());
    return object.uid();
}
} // namespace

TAddObjectCommand::TAddObjectCommand(TMagazine &magazine, TImageInfo *page, std::unique_ptr<TEmbeddedInfo> object,
                                     TEmbeddedType type, QUndoCommand *parent)
    : TObjectCommand(magazine, page, uidOf(*object), QStringLiteral("Add object"), parent),
      fObject(std::move(object)),
      fType(type)
{
}

TAddObjectCommand::~TAddObjectCommand() = default;

void TAddObjectCommand::redo()
{
    if (!fObject)
        return;
    fPage->embeddedInfos().Add(std::move(fObject), fType);
    notify();
}

void TAddObjectCommand::undo()
{
    TEmbeddedInfos &objects = fPage->embeddedInfos();
    fObject = objects.Take(objects.findByUid(fUid));
    notify();
}
