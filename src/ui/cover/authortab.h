#pragma once

#include "ui/cover/covertab.h"

class QLineEdit;
class QPlainTextEdit;
class TCustomPropertiesBox;
class TPrompter;

// "Author": the author, the website, the description and the custom key/value properties.
class TAuthorTab : public TCoverTab {
    Q_OBJECT
public:
    TAuthorTab(TCoverEditor &editor, TPhonePreview &preview, QWidget *parent = nullptr);

    void fill() override;
    // Refills the custom list only (it changes on its own after a load).
    void fillCustomProperties();
    void setPrompter(TPrompter *prompter);

private:
    QLineEdit *edtAuthor;
    QLineEdit *edtWebsite;
    QPlainTextEdit *mmoDescription;
    TCustomPropertiesBox *fCustom;
};
