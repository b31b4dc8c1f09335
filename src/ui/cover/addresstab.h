#pragma once

#include "ui/cover/covertab.h"

#include "model/projectsettings.h"

class QLineEdit;

// "Blog" and "Contact": one address each, shown on its screen of the preview.
class TAddressTab : public TCoverTab {
    Q_OBJECT
public:
    using TShow = void (TPhonePreview::*)(const QString &);

    TAddressTab(const char *objectName, const QString &caption, const char *editName, QString TProjectSettings::*field,
                TShow show, TCoverEditor &editor, TPhonePreview &preview, QWidget *parent = nullptr);

    void fill() override;

private:
    QString TProjectSettings::*fField;
    TShow fShow;
    QLineEdit *fEdit;
};

// The two address tabs.
TAddressTab *MakeBlogTab(TCoverEditor &editor, TPhonePreview &preview, QWidget *parent);
TAddressTab *MakeContactTab(TCoverEditor &editor, TPhonePreview &preview, QWidget *parent);
