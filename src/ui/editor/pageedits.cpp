/*
 * Turns each page edit into one undo command pushed onto the magazine, named for the Edit menu's
 * Undo entry. Handles are converted to object uids before the command is built. A missing object,
 * null page or unchanged value pushes nothing.
 */
#include "ui/editor/pageedits.h"

#include "model/imageinfo.h"
#include "project/commands/addobjectcommand.h"
#include "project/commands/deleteobjectcommand.h"
#include "project/commands/editobjectcommand.h"
#include "project/commands/pagetextcommands.h"
#include "project/commands/setgeometrycommand.h"
#include "project/magazine.h"

#include <QCoreApplication>

namespace {
// Gives these strings the "TPageEdits" translation context, since TPageEdits is not a QObject and
// has no tr of its own.
QString tr(const char *text)
{
    return QCoreApplication::translate("TPageEdits", text);
}

// The uid of a live object at handle; 0 when there is none.
TObjectUid uidAt(const TImageInfo *page, int handle)
{
    // A null page or a handle with no live entry gives 0, which the callers below treat as "no
    // object".
    if (!page || !page->embeddedInfos().Exists(handle))
        return 0;
    return page->embeddedInfos().getEmbeddedInfo(handle)->uid();
}
} // namespace

void TPageEdits::push(QUndoCommand *command, const QString &what)
{
    // The Edit menu shows "Undo <what>".
    if (!what.isEmpty())
        command->setText(what);
    fMagazine.push(command);
}

int TPageEdits::addObject(TImageInfo *page, std::unique_ptr<TEmbeddedInfo> info, TEmbeddedType type,
                          const QString &what)
{
    auto *command = new TAddObjectCommand(fMagazine, page, std::move(info), type);
    // The uid is read before pushing; afterwards the object's index is looked up by that uid in
    // the page's list.
    const TObjectUid uid = command->uid();
    push(command, what);
    return page->embeddedInfos().findByUid(uid);
}

void TPageEdits::setBox(TImageInfo *page, int handle, const QRectF &box)
{
    const TObjectUid uid = uidAt(page, handle);
    if (!uid)
        return;
    // An equal geometry makes no step, so a click without a drag adds nothing to the undo stack.
    if (TSetGeometryCommand::GeometryOf(*page->embeddedInfos().getEmbeddedInfo(handle)) == box)
        return;
    push(new TSetGeometryCommand(fMagazine, page, uid, box), tr("Move object"));
}

void TPageEdits::deleteObject(TImageInfo *page, int handle)
{
    if (const TObjectUid uid = uidAt(page, handle))
        push(new TDeleteObjectCommand(fMagazine, page, uid), tr("Delete object"));
}

void TPageEdits::editObject(TImageInfo *page, int handle, const QString &what,
                            const std::function<void(TEmbeddedInfo &)> &change, const QString &mergeKey)
{
    if (const TObjectUid uid = uidAt(page, handle))
        push(new TEditObjectCommand(fMagazine, page, uid, change, what, mergeKey), what);
}

void TPageEdits::setAudioFile(TImageInfo *page, const QString &file, bool typing)
{
    if (!page || page->audioFile() == file)
        return;
    const QString what = file.isEmpty() ? tr("Remove page audio") : tr("Set page audio");
    // With typing, the merge key "edtAudio" lets consecutive keystrokes join one step; otherwise
    // the empty key keeps each change separate.
    push(new TSetPageAudioCommand(fMagazine, page, file, typing ? QStringLiteral("edtAudio") : QString()), what);
}

void TPageEdits::setSearchText(TImageInfo *page, const QString &text)
{
    if (page && page->searchText() != text)
        push(new TSetSearchTextCommand(fMagazine, page, text), tr("Change search text"));
}
