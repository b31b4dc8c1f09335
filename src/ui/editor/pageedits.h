#pragma once

#include "model/embeddedinfo.h"

#include <QRectF>
#include <QString>

#include <functional>
#include <memory>

class TImageInfo;
class TMagazine;
class QUndoCommand;

// The changes the page editor makes to the open magazine. Each is one command on the
// magazine's undo stack; the canvas and the panels follow the magazine's signals, so undo and
// redo repaint them as the edit did. Handles are list indices; the commands find their
// object again by its uid.
class TPageEdits {
public:
    explicit TPageEdits(TMagazine &magazine) : fMagazine(magazine) {}

    TMagazine &magazine() const { return fMagazine; }

    // Appends the object to the page as the step named what; returns its index (= canvas handle).
    int addObject(TImageInfo *page, std::unique_ptr<TEmbeddedInfo> info, TEmbeddedType type, const QString &what);
    // A box equal to the present one makes no step.
    void setBox(TImageInfo *page, int handle, const QRectF &box);
    void deleteObject(TImageInfo *page, int handle);
    // Changes a copy of the object and puts it in place as one step named what. Edits of the
    // same object with the same non-empty merge key (one field's keystrokes) make one step.
    void editObject(TImageInfo *page, int handle, const QString &what,
                    const std::function<void(TEmbeddedInfo &)> &change, const QString &mergeKey = {});
    // Keystrokes of one typed path (typing true) make one step.
    void setAudioFile(TImageInfo *page, const QString &file, bool typing = false);
    void setSearchText(TImageInfo *page, const QString &text);

private:
    void push(QUndoCommand *command, const QString &what);

    TMagazine &fMagazine;
};
