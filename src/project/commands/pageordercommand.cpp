/*
 * Switches the magazine's page list between the order captured at construction and the given one;
 * both lists hold pointers to records the magazine keeps.
 */
#include "project/commands/pageordercommand.h"

#include "project/magazine.h"

TPageOrderCommand::TPageOrderCommand(TMagazine &magazine, const TImageInfoList &order, const QString &text,
                                     QUndoCommand *parent)
    : QUndoCommand(text, parent), fMagazine(magazine), fBefore(magazine.pages()), fAfter(order)
{
}

void TPageOrderCommand::redo()
{
    fMagazine.applyPageOrder(fAfter);
}

void TPageOrderCommand::undo()
{
    fMagazine.applyPageOrder(fBefore);
}
