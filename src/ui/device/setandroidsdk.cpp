/*
 * A dialog that edits the saved Android SDK folder. Each time it is shown it loads
 * fSettings.androidSdk, and it marks the typed path with an OK or error icon depending on
 * IsSdkRoot. OK writes the trimmed path back through AddTrailingBackslash, while Cancel leaves the
 * settings as they were.
 */
#include "ui/device/setandroidsdk.h"

#include "ui_setandroidsdk.h"

#include "app/browser.h"
#include "app/folders.h"
#include "app/paths.h"
#include "settings/user.h"
#include "device/sdktools.h"
#include "ui/localize.h"
#include "ui/selectfolder.h"

#include <QStyle>

TfrmSetAndroidSDK::TfrmSetAndroidSDK(TUser &settings, QWidget *parent)
    : QDialog(parent), ui(std::make_unique<Ui::TfrmSetAndroidSDK>()), fSettings(settings)
{
    ui->setupUi(this);
    setWindowFlag(Qt::MSWindowsFixedSizeDialogHint);
    // Index 0 holds the OK icon and 1 the error icon; setStatus indexes this pair, so it only
    // takes 0 or 1.
    ilOkNot = {style()->standardIcon(QStyle::SP_DialogApplyButton).pixmap(16, 16),
               style()->standardIcon(QStyle::SP_MessageBoxCritical).pixmap(16, 16)};
    ui->imgTips->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(32, 32));
    ui->lblDownloadSDK->setText(QStringLiteral("<a href=\"%1\">%1</a>").arg(SdkDownloadAddress));
    connect(ui->lblDownloadSDK, &QLabel::linkActivated, this, [] { OpenLink(SdkDownloadAddress); });
    connect(ui->edtAsPath, &QLineEdit::textChanged, this, &TfrmSetAndroidSDK::edtAsPathChange);
    connect(ui->btnBroswer, &QToolButton::clicked, this, &TfrmSetAndroidSDK::btnBroswerClick);
    connect(ui->btnOK, &QPushButton::clicked, this, &TfrmSetAndroidSDK::btnOKClick);
    connect(ui->btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

TfrmSetAndroidSDK::~TfrmSetAndroidSDK() = default;

void TfrmSetAndroidSDK::showEvent(QShowEvent *event)
{
    // Localizing and reloading on every show makes a reopened dialog start from the saved value,
    // not from text left after a Cancel.
    LocalizeForm(this);
    ui->edtAsPath->setText(fSettings.androidSdk);
    edtAsPathChange();
    QDialog::showEvent(event);
}

void TfrmSetAndroidSDK::setStatus(int index)
{
    fStatus = index;
    ui->imgPathOK->setPixmap(ilOkNot[index]);
}

void TfrmSetAndroidSDK::edtAsPathChange()
{
    const QString path = ui->edtAsPath->text();
    // An empty path gives status 1 without calling IsSdkRoot.
    setStatus(!path.isEmpty() && IsSdkRoot(path) ? 0 : 1);
}

void TfrmSetAndroidSDK::btnBroswerClick()
{
    QString folder;
    // SelectFolder returning false leaves the field as it is. Setting the text fires textChanged,
    // which updates the icon.
    if (SelectFolder(QStringLiteral("select android sdk path"), QString(), folder))
        ui->edtAsPath->setText(AddTrailingBackslash(folder));
}

void TfrmSetAndroidSDK::btnOKClick()
{
    // Trimmed and passed through AddTrailingBackslash before it is stored, and only when OK is
    // pressed.
    fSettings.androidSdk = AddTrailingBackslash(ui->edtAsPath->text().trimmed());
    accept();
}
