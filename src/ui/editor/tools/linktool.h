/*
 * Declares the link kind. look returns an empty image, and the overridden paint fills and outlines
 * the target box itself, so links need no picture.
 */
#pragma once

#include "ui/editor/tools/objecttool.h"

// A link area: a box tinted yellow over the page.
class TLinkTool : public TObjectTool {
public:
    TEmbeddedType type() const override { return et_Link; }
    QString buttonName() const override { return QStringLiteral("btnAddLink"); }
    QString hint() const override { return QStringLiteral("Add link"); }
    QImage look(const TEmbeddedInfo &info, QSize pageSize, QSize drawn, TObjectLooks &looks) const override;
    void paint(QPainter &painter, const QRectF &target, const QImage &look, int opacity) const override;
};
