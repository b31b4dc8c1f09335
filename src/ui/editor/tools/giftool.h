/*
 * Gives the GIF kind its button and hint. The look is only the gif.png placeholder, while
 * animationFile and animationInterval tell the canvas which resource to animate and how fast.
 * mediaFile reuses that resource file.
 */
#pragma once

#include "ui/editor/tools/objecttool.h"

// A GIF animation: its frames, animated by the canvas, or the GIF placeholder.
class TGifTool : public TObjectTool {
public:
    TEmbeddedType type() const override { return et_Gif; }
    QString buttonName() const override { return QStringLiteral("btnAddGif"); }
    QString hint() const override { return QStringLiteral("Add gif animation"); }
    QImage look(const TEmbeddedInfo &info, QSize pageSize, QSize drawn, TObjectLooks &looks) const override;
    QString animationFile(const TEmbeddedInfo &info) const override;
    int animationInterval(const TEmbeddedInfo &info) const override;
    QString mediaFile(const TEmbeddedInfo &info) const override { return animationFile(info); }
};
