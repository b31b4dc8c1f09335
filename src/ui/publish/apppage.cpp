/*
 * Builds the publishing wizard's page for the app's name, destination, package identity, version,
 * signing and ads in code, and moves a TAppChoice in and out of its controls. Every edit emits
 * changed. The magazine name also rewrites the destination file name, and the ads box enables or
 * disables the ad controls. hint checks the choice in a fixed order and gives the first problem's
 * message, and canGoNext allows Next only when there is none.
 */
#include "ui/publish/apppage.h"

#include "app/messages.h"
#include "app/paths.h"
#include "publish/identitychecks.h"
#include "publish/publishmessages.h"
#include "ui/keyfilters.h"
#include "ui/windowdialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStyle>
#include <QVBoxLayout>

namespace {
// Each control gets an object name, so it can be found by name, for example with findChild.
QLineEdit *NamedEdit(const char *name, QWidget *parent)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(QLatin1String(name));
    return edit;
}

bool HasBlank(const QString &text)
{
    // Only the space character counts; tabs and other white space pass.
    return text.contains(QLatin1Char(' '));
}
} // namespace

TCreateAndSignPage::TCreateAndSignPage(TWindowDialogs &dialogs, QWidget *parent)
    : TPublishPage(parent), fDialogs(dialogs)
{
    setObjectName(QStringLiteral("CreateAndSign"));
    edtMagazineName = NamedEdit("edtMagazineName", this);
    edtDestPath = NamedEdit("edtDestPath", this);
    FilterFolderKey(edtDestPath);
    auto *btnBrowse = new QPushButton(QStringLiteral("..."), this);
    btnBrowse->setObjectName(QStringLiteral("btnBrowse"));
    btnBrowse->setFixedWidth(32);
    edtPackagePrefix = NamedEdit("edtPackagePrefix", this);
    edtPackageName = NamedEdit("edtPackageName", this);
    udVersionCode = new QSpinBox(this);
    udVersionCode->setObjectName(QStringLiteral("udVersionCode"));
    // Version codes are limited to 1..1000; QSpinBox clamps a loaded value outside that range.
    udVersionCode->setRange(1, 1000);
    udVersionCode->setSingleStep(1);
    edtVersionName = NamedEdit("edtVersionName", this);
    chkModernSigning =
        new QCheckBox(tr("Also sign with the v2 and v3 &schemes (the app then targets Android 15)"), this);
    chkModernSigning->setObjectName(QStringLiteral("chkModernSigning"));
    chkEmbedAd = new QCheckBox(tr("&Embedding ads in application"), this);
    chkEmbedAd->setObjectName(QStringLiteral("chkEmbedAd"));
    cbbAdsPosition = new QComboBox(this);
    cbbAdsPosition->setObjectName(QStringLiteral("cbbAdsPosition"));
    cbbAdsPosition->addItems({tr("Top"), tr("Bottom")});
    grpAdCompany = new QGroupBox(this);
    grpAdCompany->setObjectName(QStringLiteral("grpAdCompany"));
    rbAdmob = new QRadioButton(QStringLiteral("Admob"), grpAdCompany);
    rbAdmob->setObjectName(QStringLiteral("rbAdmob"));
    rbAdmob->setChecked(true); // the only network
    lblAdmobPublish = new QLabel(tr("&Publish ID:"), grpAdCompany);
    lblAdmobPublish->setObjectName(QStringLiteral("lblAdmobPublish"));
    edtAdmobPublish = NamedEdit("edtAdmobPublish", grpAdCompany);
    lblAdmobPublish->setBuddy(edtAdmobPublish);

    auto *grid = new QGridLayout;
    int row = 0;
    // Puts the caption, field and optional extra widget in columns 0 to 2 of the next row. The
    // caption becomes the field's buddy, so its & shortcut focuses the field, and row counts up
    // across calls.
    const auto addRow = [&](const QString &caption, QWidget *field, QWidget *extra = nullptr) {
        auto *label = new QLabel(caption, this);
        label->setBuddy(field);
        grid->addWidget(label, row, 0);
        grid->addWidget(field, row, 1);
        if (extra)
            grid->addWidget(extra, row, 2);
        ++row;
    };
    addRow(tr("Magazine name:"), edtMagazineName,
           tip(tr("The application name is the name shown in the Android system.")));
    addRow(tr("&Destination APK file:"), edtDestPath, btnBrowse);
    addRow(tr("Package prefix:"), edtPackagePrefix,
           tip(tr("Package prefix and package name form the unique id of the application.")));
    addRow(tr("Package name:"), edtPackageName,
           tip(tr("A random package name is made for a new magazine and saved with it.")));
    addRow(tr("Version code:"), udVersionCode);
    addRow(tr("Version name:"), edtVersionName);
    addRow(QString(), chkModernSigning,
           tip(tr("v1 alone installs on every Android from 5 on; stores and newer phones prefer v2 and v3.")));
    // Only the field column stretches, so captions and tips keep their width.
    grid->setColumnStretch(1, 1);

    auto *adRow = new QHBoxLayout;
    adRow->addWidget(chkEmbedAd);
    adRow->addWidget(cbbAdsPosition);
    adRow->addStretch();
    auto *company = new QHBoxLayout(grpAdCompany);
    company->addWidget(rbAdmob);
    company->addSpacing(16);
    company->addWidget(lblAdmobPublish);
    company->addWidget(edtAdmobPublish, 1);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addSpacing(8);
    layout->addLayout(adRow);
    layout->addWidget(grpAdCompany);
    layout->addStretch();

    // Every control emits changed, so the wizard can check hint again after each edit. The name
    // and the ads box go through their own handlers, which emit it too.
    for (QLineEdit *edit : {edtDestPath, edtPackagePrefix, edtPackageName, edtVersionName, edtAdmobPublish})
        connect(edit, &QLineEdit::textChanged, this, &TPublishPage::changed);
    connect(edtMagazineName, &QLineEdit::textChanged, this, &TCreateAndSignPage::magazineNameChanged);
    connect(udVersionCode, &QSpinBox::valueChanged, this, &TPublishPage::changed);
    connect(cbbAdsPosition, &QComboBox::currentIndexChanged, this, &TPublishPage::changed);
    connect(chkEmbedAd, &QCheckBox::toggled, this, &TCreateAndSignPage::adsChanged);
    connect(btnBrowse, &QPushButton::clicked, this, &TCreateAndSignPage::browse);
    // Sets the ad controls' starting enabled state from the still unchecked box.
    adsChanged();
}

QWidget *TCreateAndSignPage::tip(const QString &text)
{
    // A help picture whose tip shows while the mouse is over it.
    auto *picture = new QLabel(this);
    // The label is parented to the page, which deletes it with the page.
    picture->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxQuestion).pixmap(16, 16));
    picture->setToolTip(text);
    return picture;
}

void TCreateAndSignPage::load(const TAppChoice &choice, const QString &browseFolder)
{
    fBrowseFolder = browseFolder;
    edtMagazineName->blockSignals(true); // the destination is given here, not made from the name
    edtMagazineName->setText(choice.magazineName);
    edtMagazineName->blockSignals(false);
    edtDestPath->setText(choice.destPath);
    edtPackagePrefix->setText(choice.packagePrefix);
    edtPackageName->setText(choice.packageName);
    udVersionCode->setValue(choice.versionCode);
    edtVersionName->setText(choice.versionName);
    chkEmbedAd->setChecked(choice.embedAd);
    chkModernSigning->setChecked(choice.modernSigning);
    // Admob is the only network, so a choice with ads selects it.
    if (choice.embedAd)
        rbAdmob->setChecked(true);
    edtAdmobPublish->setText(choice.admobPublishId);
    // Any position other than 0 shows Bottom; for example, a stored 2 shows Bottom and reads back
    // as 1.
    cbbAdsPosition->setCurrentIndex(choice.adPosition == 0 ? 0 : 1);
    // Called again because setChecked emits toggled only when the state changes, and the controls
    // must match the loaded box either way.
    adsChanged();
}

TAppChoice TCreateAndSignPage::choice() const
{
    TAppChoice choice;
    choice.magazineName = edtMagazineName->text();
    choice.destPath = edtDestPath->text();
    choice.packagePrefix = edtPackagePrefix->text();
    choice.packageName = edtPackageName->text();
    choice.versionCode = udVersionCode->value();
    choice.versionName = edtVersionName->text();
    choice.embedAd = chkEmbedAd->isChecked();
    choice.modernSigning = chkModernSigning->isChecked();
    choice.admobPublishId = edtAdmobPublish->text();
    // The position is the combo index: 0 for Top, 1 for Bottom.
    choice.adPosition = cbbAdsPosition->currentIndex();
    return choice;
}

void TCreateAndSignPage::magazineNameChanged()
{
    emit changed();
    const QString name = edtMagazineName->text().trimmed();
    // A blank name, or one IsValidPathText rejects, leaves the destination as it is.
    if (name.isEmpty() || !IsValidPathText(name))
        return;
    // FolderOf's result is joined directly to the cleaned name and .apk. For example, with
    // FolderOf giving /out/ and the name News, the destination becomes /out/News.apk.
    edtDestPath->setText(FolderOf(edtDestPath->text()) + RemoveInvalidFileNameChars(name) + QStringLiteral(".apk"));
}

void TCreateAndSignPage::adsChanged()
{
    const bool on = chkEmbedAd->isChecked();
    // The casts give the initializer list a single element type.
    for (QWidget *widget : {static_cast<QWidget *>(rbAdmob), static_cast<QWidget *>(lblAdmobPublish),
                            static_cast<QWidget *>(edtAdmobPublish), static_cast<QWidget *>(cbbAdsPosition)})
        widget->setEnabled(on);
    emit changed();
}

void TCreateAndSignPage::browse()
{
    // The save dialog starts in the folder passed to load and proposes the current destination's
    // file name.
    const QString file = fDialogs.saveFile(window(), fBrowseFolder, QFileInfo(edtDestPath->text()).fileName(),
                                           ApkFileFilter, QStringLiteral(".apk"));
    if (!file.isEmpty())
        edtDestPath->setText(file);
}

QString TCreateAndSignPage::hint() const
{
    // Only the first failing check is reported, in the order destination, name, prefix, package
    // name, version name and ad ID. For example, an empty prefix and an empty version name report
    // only the prefix.
    const TAppChoice c = choice();
    if (c.destPath.isEmpty())
        return Msg(PublishMessages::ChooseDestination);
    if (!IsValidPathText(c.destPath))
        return Msg(PublishMessages::DestinationBadCharacter);
    if (c.magazineName.isEmpty())
        return Msg(PublishMessages::EnterMagazineName);
    if (c.packagePrefix.isEmpty())
        return Msg(PublishMessages::EnterPackagePrefix);
    if (HasBlank(c.packagePrefix))
        return Msg(PublishMessages::PackageHasBlank);
    if (!IsValidPackagePrefix(c.packagePrefix))
        return Msg(PublishMessages::PackagePrefixNotDotted);
    if (HasDigit(c.packagePrefix))
        return Msg(PublishMessages::PackagePrefixHasDigit);
    if (c.packageName.isEmpty())
        return Msg(PublishMessages::EnterPackageName);
    if (HasBlank(c.packageName))
        return Msg(PublishMessages::PackageHasBlank);
    if (StartsWithDigit(c.packageName))
        return Msg(PublishMessages::PackageNameStartsWithDigit);
    if (c.versionName.isEmpty())
        return Msg(PublishMessages::EnterVersionName);
    // The publisher ID is required only when ads are on.
    if (c.embedAd && rbAdmob->isChecked() && c.admobPublishId.isEmpty())
        return Msg(PublishMessages::EnterAdPublisherId);
    // An empty hint means nothing is missing, which canGoNext treats as ready.
    return {};
}

bool TCreateAndSignPage::canGoNext() const
{
    // Next follows exactly the checks that give the hints.
    return hint().isEmpty();
}
