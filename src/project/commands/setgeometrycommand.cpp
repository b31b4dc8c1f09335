/*
 * Moves or resizes objects of one page by uid, recording each object's box before and after. A
 * command made while dragging takes in the following commands for the same objects, in the same
 * order, until one marked Finished ends the drag.
 */
#include "project/commands/setgeometrycommand.h"

#include "model/imageinfo.h"
#include "project/commands/commandids.h"
#include "project/magazine.h"

#include <algorithm>

TSetGeometryCommand::TSetGeometryCommand(TMagazine &magazine, TImageInfo *page,
                                         const QList<TObjectGeometry> &geometries, TGeometryStep step,
                                         QUndoCommand *parent)
    : QUndoCommand(QStringLiteral("Move object"), parent),
      fMagazine(magazine),
      fPage(page),
      fDragging(step == TGeometryStep::Dragging)
{
    const TEmbeddedInfos &objects = page->embeddedInfos();
    // Uids not found on the page are skipped, so the command holds only objects that exist; each
    // before box is read now.
    for (const TObjectGeometry &geometry : geometries) {
        if (const TEmbeddedInfo *info = objects.getEmbeddedInfo(objects.findByUid(geometry.uid)))
            fChanges.append({geometry.uid, GeometryOf(*info), geometry.rect});
    }
}

TSetGeometryCommand::TSetGeometryCommand(TMagazine &magazine, TImageInfo *page, TObjectUid uid, const QRectF &rect,
                                         TGeometryStep step, QUndoCommand *parent)
    : TSetGeometryCommand(magazine, page, QList<TObjectGeometry>{{uid, rect}}, step, parent)
{
}

QRectF TSetGeometryCommand::GeometryOf(const TEmbeddedInfo &object)
{
    return {object.left(), object.top(), object.width(), object.height()};
}

int TSetGeometryCommand::id() const
{
    return CommandIdGeometry;
}

bool TSetGeometryCommand::sameObjects(const TSetGeometryCommand &other) const
{
    // The objects must match pairwise in the same order, because mergeWith copies the after boxes
    // by position.
    return other.fPage == fPage && other.fChanges.size() == fChanges.size()
           && std::equal(fChanges.cbegin(), fChanges.cend(), other.fChanges.cbegin(),
                         [](const TChange &a, const TChange &b) { return a.uid == b.uid; });
}

bool TSetGeometryCommand::mergeWith(const QUndoCommand *other)
{
    const auto *next = static_cast<const TSetGeometryCommand *>(other);
    // A Finished command takes no more merges. A Dragging one takes the newer boxes and also the
    // newer command's step, so the final Finished step closes it.
    if (!fDragging || !sameObjects(*next))
        return false;
    for (int i = 0; i < fChanges.size(); ++i)
        fChanges[i].after = next->fChanges[i].after;
    // Example: the steps Dragging, Dragging, Finished give one command that is no longer dragging,
    // so the next drag starts a new undo step.
    fDragging = next->fDragging;
    // A drag that ends where it began leaves nothing to undo.
    setObsolete(std::all_of(fChanges.cbegin(), fChanges.cend(),
                            [](const TChange &change) { return change.before == change.after; }));
    return true;
}

void TSetGeometryCommand::apply(bool forward)
{
    const TEmbeddedInfos &objects = fPage->embeddedInfos();
    for (const TChange &change : std::as_const(fChanges)) {
        // An object gone from the page is skipped; the rest still change, and observers are told
        // once.
        TEmbeddedInfo *info = objects.getEmbeddedInfo(objects.findByUid(change.uid));
        if (!info)
            continue;
        const QRectF &rect = forward ? change.after : change.before;
        info->setLeft(rect.left());
        info->setTop(rect.top());
        info->setWidth(rect.width());
        info->setHeight(rect.height());
    }
    fMagazine.notifyObjectsChanged(fPage);
}
