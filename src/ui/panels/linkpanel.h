/*
 * Declares the link property page. showType only updates the controls; typeClicked, pageTyped and
 * pickPage (through pageTyped) write to the object, and fillFrom refills the controls from a link.
 */
#pragma once

#include "ui/panels/propertypanel.h"

class QLabel;
class QLineEdit;
class QRadioButton;
class QToolButton;

// "LinkProperty": go to a page of the magazine, or open a web address.
class TLinkPanel : public TPropertyPanel {
    Q_OBJECT
public:
    explicit TLinkPanel(TEditorContext &context, QWidget *parent = nullptr);

protected:
    void fillFrom(const TEmbeddedInfo &info) override;

private:
    void showType(TEmbeddedLinkType type);
    void typeClicked(TEmbeddedLinkType type);
    void pageTyped(const QString &text);
    void pickPage();

    QRadioButton *fGoToPage;
    QRadioButton *fOpenLink;
    QLabel *lblPageIndex;
    QLineEdit *edtPageIndex;
    QToolButton *btnPickPage;
    QLabel *lblPageAddress;
    QLineEdit *edtUrl;
};
