#pragma once

#include "model/embeddedinfo.h"

#include <QRectF>
#include <QString>

#include <functional>
#include <memory>

class TImageInfo;
class TMagazine;

// The changes the page editor makes to the open magazine. Each is one undoable step on the
// magazine's stack; the canvas and the panels follow the magazine's signals.
class TPageEdits {
public:
    explicit TPageEdits(TMagazine &magazine) : fMagazine(magazine) {}

    TMagazine &magazine() const { return fMagazine; }

    // Appends the object to the page; returns its index (= canvas handle).
    int addObject(TImageInfo *page, std::unique_ptr<TEmbeddedInfo> info, TEmbeddedType type);
    void setBox(TImageInfo *page, int handle, const QRectF &box);
    void deleteObject(TImageInfo *page, int handle);
    // Changes a copy of the object and puts it in place as one step named what. Edits of the
    // same object with the same non-empty merge key (one field's keystrokes) make one step.
    void editObject(TImageInfo *page, int handle, const QString &what,
                    const std::function<void(TEmbeddedInfo &)> &change, const QString &mergeKey = {});
    void setAudioFile(TImageInfo *page, const QString &file);
    void setSearchText(TImageInfo *page, const QString &text);

private:
    TMagazine &fMagazine;
};
