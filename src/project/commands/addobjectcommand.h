#pragma once

#include "project/commands/objectcommand.h"

#include <memory>

// Puts a new object on a page; undo takes it off again (it is the page's last entry then).
class TAddObjectCommand : public TObjectCommand {
public:
    // Takes ownership of object; its uid is assigned here, readable through uid() at once.
    TAddObjectCommand(TMagazine &magazine, TImageInfo *page, std::unique_ptr<TEmbeddedInfo> object, TEmbeddedType type,
                      QUndoCommand *parent = nullptr);
    ~TAddObjectCommand() override;

    void redo() override;
    void undo() override;

private:
    std::unique_ptr<TEmbeddedInfo> fObject; // held while the object is off the page
    TEmbeddedType fType;
};
