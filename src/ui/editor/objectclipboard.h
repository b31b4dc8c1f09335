#pragma once

#include "model/embeddedinfo.h"

#include <QPointF>
#include <QSizeF>

#include <memory>

// The object last copied or cut in the editor, kept as a copy of its record so that it can
// be pasted onto any page, also after the original changed or went.
class TObjectClipboard {
public:
    bool isEmpty() const { return !fInfo; }
    int type() const { return fType; }
    void put(const TEmbeddedInfo &info, int type);
    // A new record for a page of pageSize: the same page-relative place and size, scaled
    // when the page has another size, and offset by shift page pixels; kept on the page.
    std::unique_ptr<TEmbeddedInfo> make(const QSizeF &pageSize, const QPointF &shift = {}) const;

private:
    std::unique_ptr<TEmbeddedInfo> fInfo;
    int fType = -1;
};
