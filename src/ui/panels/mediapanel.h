#pragma once

#include "ui/panels/propertypanel.h"

class QCheckBox;
class QLineEdit;
class QToolButton;

// The shape the audio and video pages share: "From the website", and a file path or web
// address with a "..." button that is shown only for local files.
class TMediaPanel : public TPropertyPanel {
    Q_OBJECT
public:
    // prefix: "Audio" or "Video" (chkAudioFromNet, edtAudioPath, btnSelAudioFile).
    TMediaPanel(TEditorContext &context, const QString &prefix, QWidget *parent = nullptr);

    // The file dialog of the page (also opened by a double-click on the object).
    void chooseMedia();

protected:
    virtual QString &rememberedFile() const = 0;
    virtual QString filter() const = 0;
    virtual TEmbeddedResourceType typeOf(const TEmbeddedInfo &info) const = 0;
    virtual QString fileOf(const TEmbeddedInfo &info) const = 0;
    virtual void setType(TEmbeddedInfo &info, TEmbeddedResourceType type) const = 0;
    virtual void setFile(TEmbeddedInfo &info, const QString &file) const = 0;
    virtual void fromNetShown(bool) {}
    void fillMedia(const TEmbeddedInfo &info);

    QCheckBox *fFromNet;
    QLineEdit *fPath;
    QToolButton *fSelect;
};
