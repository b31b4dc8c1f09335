#pragma once

#include "project/commands/objectcommand.h"

// Marks an object deleted. The entry stays in the page's list, so the indices after it keep
// matching the canvas's handles; undo clears the mark.
class TDeleteObjectCommand : public TObjectCommand {
public:
    TDeleteObjectCommand(TMagazine &magazine, TImageInfo *page, TObjectUid uid, QUndoCommand *parent = nullptr);

    void redo() override { mark(true); }
    void undo() override { mark(false); }

private:
    void mark(bool deleted);
};
