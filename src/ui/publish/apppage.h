#pragma once

#include "ui/publish/publishpage.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QSpinBox;
class TWindowDialogs;

// What page 4 edits: the app's name, package and version, where the APK goes and the ads.
struct TAppChoice {
    QString magazineName;
    QString destPath;
    QString packagePrefix;
    QString packageName;
    int versionCode = 1;
    QString versionName;
    bool embedAd = false;
    QString admobPublishId;
    int adPosition = 1; // 0 top, 1 bottom
    // Signed in the v2 and v3 schemes too (the app then targets the newest Android), not v1 alone.
    bool modernSigning = false;
};

// Page 4: the app's identity and destination; Next on it builds.
class TCreateAndSignPage : public TPublishPage {
    Q_OBJECT
public:
    TCreateAndSignPage(TWindowDialogs &dialogs, QWidget *parent = nullptr);

    QString hint() const override;
    bool canGoNext() const override;

    // browseFolder is where the destination's file dialog starts.
    void load(const TAppChoice &choice, const QString &browseFolder);
    TAppChoice choice() const;

private:
    void magazineNameChanged();
    void adsChanged();
    void browse();
    QWidget *tip(const QString &text);

    TWindowDialogs &fDialogs;
    QString fBrowseFolder;
    QLineEdit *edtMagazineName;
    QLineEdit *edtDestPath;
    QLineEdit *edtPackagePrefix;
    QLineEdit *edtPackageName;
    QSpinBox *udVersionCode;
    QLineEdit *edtVersionName;
    QCheckBox *chkEmbedAd;
    QCheckBox *chkModernSigning;
    QComboBox *cbbAdsPosition;
    QGroupBox *grpAdCompany;
    QRadioButton *rbAdmob;
    QLabel *lblAdmobPublish;
    QLineEdit *edtAdmobPublish;
};
