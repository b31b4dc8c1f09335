#pragma once

#include "ui/editor/tools/objecttool.h"

// A picture: its file, or the picture placeholder while there is none.
class TImageTool : public TObjectTool {
public:
    TEmbeddedType type() const override { return et_Image; }
    QString buttonName() const override { return QStringLiteral("btnAddImage"); }
    QString hint() const override { return QStringLiteral("Add image"); }
    QImage look(const TEmbeddedInfo &info, QSize pageSize, QSize drawn, TObjectLooks &looks) const override;
    QString mediaFile(const TEmbeddedInfo &info) const override;
};
