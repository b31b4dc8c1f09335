#pragma once

#include "model/embeddedinfo.h"

#include <QList>
#include <QRectF>
#include <QUndoCommand>

class TImageInfo;
class TMagazine;

// The box of one object in pixels of the page picture.
struct TObjectGeometry {
    TObjectUid uid = 0;
    QRectF rect; // left, top, width, height
};

// Dragging: more steps of the same move follow and merge into this one.
// Finished: the last step (or a move made at once, such as a typed value).
enum class TGeometryStep { Dragging, Finished };

// Moves or resizes one or more objects of a page. Consecutive commands for the same objects
// merge while the earlier one is still Dragging, so a whole drag is one undo step.
class TSetGeometryCommand : public QUndoCommand {
public:
    TSetGeometryCommand(TMagazine &magazine, TImageInfo *page, const QList<TObjectGeometry> &geometries,
                        TGeometryStep step = TGeometryStep::Finished, QUndoCommand *parent = nullptr);
    TSetGeometryCommand(TMagazine &magazine, TImageInfo *page, TObjectUid uid, const QRectF &rect,
                        TGeometryStep step = TGeometryStep::Finished, QUndoCommand *parent = nullptr);

    int id() const override;
    bool mergeWith(const QUndoCommand *other) override;
    void redo() override { apply(true); }
    void undo() override { apply(false); }

    // The box of an object as the command sets it.
    static QRectF GeometryOf(const TEmbeddedInfo &object);

private:
    struct TChange {
        TObjectUid uid;
        QRectF before;
        QRectF after;
    };
    void apply(bool forward);
    bool sameObjects(const TSetGeometryCommand &other) const;

    TMagazine &fMagazine;
    TImageInfo *fPage;
    QList<TChange> fChanges;
    bool fDragging;
};
