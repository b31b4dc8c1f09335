/*
 * Declares TVideoPanel, a TMediaPanel page for a video object. It implements fillFrom and the
 * media accessors over TVideoEmbeddedInfo and adds a preview-image field with a browse button and
 * an example web address.
 */
#pragma once

#include "ui/panels/mediapanel.h"

class QLabel;
class QPlainTextEdit;

// "VideoProperty": a video player's file or web address and its preview picture.
class TVideoPanel : public TMediaPanel {
    Q_OBJECT
public:
    explicit TVideoPanel(TEditorContext &context, QWidget *parent = nullptr);

protected:
    void fillFrom(const TEmbeddedInfo &info) override;
    QString &rememberedFile() const override;
    QString filter() const override;
    TEmbeddedResourceType typeOf(const TEmbeddedInfo &info) const override;
    QString fileOf(const TEmbeddedInfo &info) const override;
    void setType(TEmbeddedInfo &info, TEmbeddedResourceType type) const override;
    void setFile(TEmbeddedInfo &info, const QString &file) const override;
    void fromNetShown(bool on) override;

private:
    void previewChanged(const QString &file);

    QLineEdit *edtPreviewImage;
    QToolButton *btnPreviewImage;
    QLabel *lblVideoExample;
    QPlainTextEdit *mmoVideoExample;
};
