#pragma once

#include "ui/editor/tools/objecttool.h"

// A text box: the picture the text object renders of itself at its page size.
class TTextTool : public TObjectTool {
public:
    TEmbeddedType type() const override { return et_Text; }
    QString buttonName() const override { return QStringLiteral("btnAddMemo"); }
    QString hint() const override { return QStringLiteral("Add text"); }
    QImage look(const TEmbeddedInfo &info, QSize pageSize, QSize drawn, TObjectLooks &looks) const override;
};
