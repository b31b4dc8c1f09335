#pragma once

#include "ui/panels/propertypanel.h"

class QLabel;
class QLineEdit;
class QToolButton;
class TTransparencyField;
class TUpDown;

// "GifProperty": the GIF file and its transparency. The interval controls exist but are
// hidden: a GIF's interval is not edited here.
class TGifPanel : public TPropertyPanel {
    Q_OBJECT
public:
    explicit TGifPanel(TEditorContext &context, QWidget *parent = nullptr);

    // The GIF file dialog (also opened by a double-click on the object).
    void chooseGif();

protected:
    void fillFrom(const TEmbeddedInfo &info) override;

private:
    void gifChanged(const QString &file);

    QLineEdit *edtGifPath;
    QToolButton *btnSelGifPath;
    QLabel *lblExtracting;
    TTransparencyField *fTransparency;
    QLabel *lblInterval;
    QLineEdit *edtGifInterval;
    TUpDown *udGifInterval;
};
