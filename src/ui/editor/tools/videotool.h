#pragma once

#include "ui/editor/tools/objecttool.h"

// A video player: its preview with a play button, or the video placeholder.
class TVideoTool : public TObjectTool {
public:
    TEmbeddedType type() const override { return et_Video; }
    QString buttonName() const override { return QStringLiteral("btnAddVideo"); }
    QString hint() const override { return QStringLiteral("Add video"); }
    QImage look(const TEmbeddedInfo &info, QSize pageSize, QSize drawn, TObjectLooks &looks) const override;
    QString mediaFile(const TEmbeddedInfo &info) const override;
};
