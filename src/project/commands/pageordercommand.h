#pragma once

#include "model/imageinfo.h"

#include <QUndoCommand>

class TMagazine;

// Gives the magazine a new page order: adding, removing and moving pages are all this
// command. Pages taken out stay owned by the magazine, so undo can put them back.
class TPageOrderCommand : public QUndoCommand {
public:
    TPageOrderCommand(TMagazine &magazine, const TImageInfoList &order, const QString &text,
                      QUndoCommand *parent = nullptr);
    void redo() override;
    void undo() override;

private:
    TMagazine &fMagazine;
    TImageInfoList fBefore;
    TImageInfoList fAfter;
};
