/*
 * Declares the audio property page, a media panel whose overrides map the shared controls onto
 * audio info; filling the controls is passed straight to the shared fillMedia.
 */
#pragma once

#include "ui/panels/mediapanel.h"

// "AudioProperty": an audio player's file or web address.
class TAudioPanel : public TMediaPanel {
    Q_OBJECT
public:
    explicit TAudioPanel(TEditorContext &context, QWidget *parent = nullptr);

protected:
    void fillFrom(const TEmbeddedInfo &info) override { fillMedia(info); }
    QString &rememberedFile() const override;
    QString filter() const override;
    TEmbeddedResourceType typeOf(const TEmbeddedInfo &info) const override;
    QString fileOf(const TEmbeddedInfo &info) const override;
    void setType(TEmbeddedInfo &info, TEmbeddedResourceType type) const override;
    void setFile(TEmbeddedInfo &info, const QString &file) const override;
};
