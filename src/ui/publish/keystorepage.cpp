/*
 * Page for choosing between signing with an existing keystore file and making a new one. The radio
 * pair drives keyTypeClick, which enables the location and password widgets only for the existing
 * store. hint and canGoNext likewise check those fields only in that case. The setters let the
 * caller restore a saved choice, and every edit is passed on as changed.
 */
#include "ui/publish/keystorepage.h"

#include "app/folders.h"
#include "app/messages.h"
#include "signing/signingmessages.h"
#include "ui/windowdialogs.h"

#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QVBoxLayout>

namespace {
// The shortest store password canGoNext accepts, counted with QString::size.
constexpr int MinimumPasswordLength = 6;
}

TSelectKeystorePage::TSelectKeystorePage(TWindowDialogs &dialogs, QWidget *parent)
    : TPublishPage(parent), fDialogs(dialogs)
{
    setObjectName(QStringLiteral("SelectKeystore"));
    rbUseExistsStore = new QRadioButton(tr("&Use existing keystore"), this);
    rbUseExistsStore->setObjectName(QStringLiteral("rbUseExistsStore"));
    rbUseExistsStore->setChecked(true);
    rbCreateNewStore = new QRadioButton(tr("C&reate new keystore"), this);
    rbCreateNewStore->setObjectName(QStringLiteral("rbCreateNewStore"));
    lblSelectKey = new QLabel(tr("Location:"), this);
    lblSelectKey->setObjectName(QStringLiteral("lblSelectKey"));
    edtLocation = new QLineEdit(this);
    edtLocation->setObjectName(QStringLiteral("edtLocation"));
    lblSelectKey->setBuddy(edtLocation);
    btnSelLocation = new QPushButton(tr("Browse..."), this);
    btnSelLocation->setObjectName(QStringLiteral("btnSelLocation"));
    lblPassword = new QLabel(tr("&Password:"), this);
    lblPassword->setObjectName(QStringLiteral("lblPassword"));
    edtPassword = new QLineEdit(this);
    edtPassword->setObjectName(QStringLiteral("edtPassword"));
    edtPassword->setEchoMode(QLineEdit::Password);
    lblPassword->setBuddy(edtPassword);

    // The 24-pixel left margin indents the location and password rows under their radio button.
    auto *existing = new QGridLayout;
    existing->setContentsMargins(24, 0, 0, 0);
    existing->addWidget(lblSelectKey, 0, 0);
    existing->addWidget(edtLocation, 0, 1);
    existing->addWidget(btnSelLocation, 0, 2);
    existing->addWidget(lblPassword, 1, 0);
    existing->addWidget(edtPassword, 1, 1);

    auto *illustration = new QLabel(this);
    illustration->setObjectName(QStringLiteral("imgKeystore"));
    illustration->setPixmap(style()->standardIcon(QStyle::SP_DriveHDIcon).pixmap(64, 64));
    illustration->setAlignment(Qt::AlignRight | Qt::AlignBottom);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(rbUseExistsStore);
    layout->addLayout(existing);
    layout->addSpacing(16);
    layout->addWidget(rbCreateNewStore);
    layout->addStretch();
    layout->addWidget(illustration);

    // The two buttons share a parent, so they exclude each other. This one's toggled signal fires
    // on every switch in either direction, so one connection covers both.
    connect(rbUseExistsStore, &QRadioButton::toggled, this, &TSelectKeystorePage::keyTypeClick);
    connect(edtLocation, &QLineEdit::textChanged, this, &TPublishPage::changed);
    connect(edtPassword, &QLineEdit::textChanged, this, &TPublishPage::changed);
    connect(btnSelLocation, &QPushButton::clicked, this, &TSelectKeystorePage::browse);
    // Applies the starting state, with the existing store checked, before any toggle has fired.
    keyTypeClick();
}

bool TSelectKeystorePage::useExisting() const
{
    return rbUseExistsStore->isChecked();
}

// Checking a button that is already checked emits no toggle, and keyTypeClick then does not run.
void TSelectKeystorePage::setUseExisting(bool existing)
{
    (existing ? rbUseExistsStore : rbCreateNewStore)->setChecked(true);
}

QString TSelectKeystorePage::location() const
{
    return edtLocation->text();
}

void TSelectKeystorePage::setLocation(const QString &path)
{
    edtLocation->setText(path);
}

QString TSelectKeystorePage::password() const
{
    return edtPassword->text();
}

void TSelectKeystorePage::setPassword(const QString &password)
{
    edtPassword->setText(password);
}

void TSelectKeystorePage::keyTypeClick()
{
    const bool existing = useExisting();
    for (QWidget *widget : {static_cast<QWidget *>(lblSelectKey), static_cast<QWidget *>(edtLocation),
                            static_cast<QWidget *>(btnSelLocation), static_cast<QWidget *>(lblPassword),
                            static_cast<QWidget *>(edtPassword)})
        widget->setEnabled(existing);
    emit changed();
}

void TSelectKeystorePage::browse()
{
    // FolderOf gets the current location and the data folder's Keys subfolder to pick the starting
    // folder. An empty result leaves the location unchanged.
    const QString file = fDialogs.openFile(window(), FolderOf(location(), DataFolder() + QStringLiteral("Keys/")),
                                           KeyStoreFileFilter + QStringLiteral(";;All files(*)"), {});
    if (!file.isEmpty())
        edtLocation->setText(file);
}

QString TSelectKeystorePage::hint() const
{
    // The store's checks concern the existing keystore only; making a new one has its own page.
    if (!useExisting())
        return {};
    if (location().isEmpty())
        return Msg(SigningMessages::ChooseKeystore);
    QString text;
    // A path that names a folder or nothing gives KeystoreMissing, and the password is then not
    // asked about.
    if (!QFileInfo(location()).isFile())
        text = Msg(SigningMessages::KeystoreMissing);
    if (text.isEmpty() && password().isEmpty())
        text = Msg(SigningMessages::EnterStorePassword);
    return text;
}

bool TSelectKeystorePage::canGoNext() const
{
    if (!useExisting())
        return true;
    // The password must have six characters or more, so a five-character password gets no hint yet
    // keeps Next off.
    return QFileInfo(location()).isFile() && password().size() >= MinimumPasswordLength;
}
