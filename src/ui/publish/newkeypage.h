#pragma once

#include "ui/publish/publishpage.h"

class QCheckBox;
class QLineEdit;
class TKeyTool;
class TWindowDialogs;

// Page 3: a new keystore with one key. Every edit goes straight into the key tool's settings,
// which CreateKey reads; the confirmation is only compared.
class TNewKeyPage : public TPublishPage {
    Q_OBJECT
public:
    TNewKeyPage(TKeyTool &keyTool, TWindowDialogs &dialogs, QWidget *parent = nullptr);

    QString hint() const override;
    bool canGoNext() const override;
    void hintShown(const QString &text) override;

    // What the page proposes when it is entered: "default.key" in folder, a fresh random
    // password shown in clear, and a name.
    void propose(const QString &folder);
    QString location() const;

private:
    void textChanged(QLineEdit *edit);
    void browse();
    int validity() const;
    QList<const QLineEdit *> nameFields() const;

    TKeyTool &fKeytool;
    TWindowDialogs &fDialogs;
    QString fStartFolder;
    QLineEdit *edtNewLocation;
    QLineEdit *edtNewPassword;
    QLineEdit *edtNewConfirm;
    QCheckBox *chkShowPswd;
    QLineEdit *edtVaidity;
    QLineEdit *edtCN;
    QLineEdit *edtOU;
    QLineEdit *edtO;
    QLineEdit *edtL;
    QLineEdit *edtST;
    QLineEdit *edtC;
};
