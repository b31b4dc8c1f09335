#pragma once

#include "ui/publish/publishpage.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class TWindowDialogs;

// Page 1: sign with an existing keystore (its file and password) or go on to make a new one.
class TSelectKeystorePage : public TPublishPage {
    Q_OBJECT
public:
    TSelectKeystorePage(TWindowDialogs &dialogs, QWidget *parent = nullptr);

    QString hint() const override;
    bool canGoNext() const override;

    bool useExisting() const;
    void setUseExisting(bool existing);
    QString location() const;
    void setLocation(const QString &path);
    QString password() const;
    void setPassword(const QString &password);

private:
    void keyTypeClick();
    void browse();

    TWindowDialogs &fDialogs;
    QRadioButton *rbUseExistsStore;
    QRadioButton *rbCreateNewStore;
    QLabel *lblSelectKey;
    QLineEdit *edtLocation;
    QPushButton *btnSelLocation;
    QLabel *lblPassword;
    QLineEdit *edtPassword;
};
