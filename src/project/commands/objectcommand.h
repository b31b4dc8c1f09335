#pragma once

#include "model/embeddedinfo.h"

#include <QUndoCommand>

class TImageInfo;
class TMagazine;

// A command on one object of one page, which it finds again by uid: list indices are only
// the canvas's handles, while the uid survives every edit, delete and undo.
class TObjectCommand : public QUndoCommand {
public:
    TImageInfo *page() const { return fPage; }
    TObjectUid uid() const { return fUid; }

protected:
    TObjectCommand(TMagazine &magazine, TImageInfo *page, TObjectUid uid, const QString &text, QUndoCommand *parent);
    // The live object, or nullptr when the page no longer holds it.
    TEmbeddedInfo *object() const;
    int objectType() const;
    void notify() const;

    TMagazine &fMagazine;
    TImageInfo *fPage;
    TObjectUid fUid;
};
