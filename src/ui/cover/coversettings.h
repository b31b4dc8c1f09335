#pragma once

#include "model/projectsettings.h"

#include <QWidget>

class QCheckBox;
class QTabWidget;
class TAddressTab;
class TAuthorTab;
class TBasicTab;
class TCoverEditor;
class TCoverTab;
class TInternationalTab;
class TPhonePreview;
class TPrompter;
class TWindowDialogs;

// The "Cover setting" tab: the phone preview on the left; the show flags of the Author, Blog
// and Contact screens and the settings tabs on the right.
class TCoverSettings : public QWidget {
    Q_OBJECT
public:
    TCoverSettings(TCoverEditor &editor, QWidget *parent = nullptr);

    void setPrompter(TPrompter *prompter);
    void setDialogs(TWindowDialogs *dialogs);
    TPhonePreview &preview() const { return *fPreview; }

    // Fills every field from the editor's values and the custom properties.
    void FillCoverSettings();
    // The preview buttons and the settings tabs that the show flags allow.
    void LayoutPreviewButtons();

signals:
    // The website or blog address of the preview was clicked.
    void openRequested(const QString &address);

private:
    void fillFields();
    void showFlagClicked(QCheckBox *check, bool TProjectSettings::*flag, QWidget *tab);
    void settingsTabChanged(int index);

    TCoverEditor &fEditor;
    TPhonePreview *fPreview;
    QCheckBox *chkShowAuthor;
    QCheckBox *chkShowBlog;
    QCheckBox *chkShowContact;
    QTabWidget *pgcSetting;
    TBasicTab *fBasic;
    TInternationalTab *fInternational;
    TAuthorTab *fAuthor;
    TAddressTab *fBlog;
    TAddressTab *fContact;
};
