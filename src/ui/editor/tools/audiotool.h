/*
 * Links the audio type to its tool button and hint, and draws every audio object with the same
 * player picture, whatever its record holds.
 */
#pragma once

#include "ui/editor/tools/objecttool.h"

// An audio player: always the audio player picture.
class TAudioTool : public TObjectTool {
public:
    TEmbeddedType type() const override { return et_Audio; }
    QString buttonName() const override { return QStringLiteral("btnAddAudio"); }
    QString hint() const override { return QStringLiteral("Add music"); }
    QImage look(const TEmbeddedInfo &info, QSize pageSize, QSize drawn, TObjectLooks &looks) const override;
};
