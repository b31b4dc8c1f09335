#pragma once

#include "ui/panels/propertypanel.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QToolButton;
class TTransparencyField;

// "ImageProperty": the picture file, its transparency and what a tap on it does.
class TImagePanel : public TPropertyPanel {
    Q_OBJECT
public:
    explicit TImagePanel(TEditorContext &context, QWidget *parent = nullptr);

    // The picture file dialog (also opened by a double-click on the object).
    void choosePicture();

protected:
    void fillFrom(const TEmbeddedInfo &info) override;

private:
    void showClickType(int clickType);
    void enableClick(bool on);
    void clickEventClicked(bool on);
    void clickTypeClicked(int type);
    void pageTyped(const QString &text);

    QLineEdit *edtImagePath;
    QToolButton *btnSelImagePath;
    TTransparencyField *fTransparency;
    QCheckBox *chkClickEvent;
    QGroupBox *rgClickEvent;
    QRadioButton *fGoToPage;
    QRadioButton *fOpenLink;
    QLabel *lblImagePageIndex;
    QLineEdit *edtImagePageIndex;
    QLabel *lblImagePageAddress;
    QLineEdit *edtImagePageAddress;
};
