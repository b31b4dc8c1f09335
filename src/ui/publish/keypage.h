#pragma once

#include "ui/publish/publishpage.h"

#include <QStringList>

class QComboBox;
class QLineEdit;

// Page 2: the key of a keystore not made by this wizard, and the key's own password.
class TSelectKeyPage : public TPublishPage {
    Q_OBJECT
public:
    explicit TSelectKeyPage(QWidget *parent = nullptr);

    QString hint() const override;
    bool canGoNext() const override;

    // Fills the list and selects its first entry.
    void setKeys(const QStringList &aliases);
    QString key() const;
    QString keyPassword() const;

private:
    QComboBox *cbbSelectKey;
    QLineEdit *edtKeyPassword;
};
