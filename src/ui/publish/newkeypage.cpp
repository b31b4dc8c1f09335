/*
 * Page for a keystore that is still to be made: its file, its password typed twice, its validity
 * in years and its certificate names. Each field edit is copied at once into the shared TKeyTool
 * through textChanged, and the page then emits changed. propose fills in a starting file and
 * password. hint checks the fields in a fixed order; the first failed check blocks Next and,
 * through hintShown, may move focus to the certificate names.
 */
#include "ui/publish/newkeypage.h"

#include "app/messages.h"
#include "signing/keytool.h"
#include "signing/randompassword.h"
#include "signing/signingmessages.h"
#include "ui/keyfilters.h"
#include "ui/windowdialogs.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {
constexpr int MinimumPasswordLength = 6;
constexpr int MinimumValidityYears = 25;

QLineEdit *NamedEdit(const char *name, QWidget *parent)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(QLatin1String(name));
    return edit;
}

// The red mark of a field that must be filled.
QLabel *Required(QWidget *parent)
{
    auto *mark = new QLabel(QStringLiteral("*"), parent);
    mark->setStyleSheet(QStringLiteral("color: red;"));
    return mark;
}
} // namespace

TNewKeyPage::TNewKeyPage(TKeyTool &keyTool, TWindowDialogs &dialogs, QWidget *parent)
    : TPublishPage(parent), fKeytool(keyTool), fDialogs(dialogs)
{
    setObjectName(QStringLiteral("NewKey"));
    edtNewLocation = NamedEdit("edtNewLocation", this);
    auto *btnSelNewLocation = new QPushButton(QStringLiteral("..."), this);
    btnSelNewLocation->setObjectName(QStringLiteral("btnSelNewLocation"));
    btnSelNewLocation->setFixedWidth(32);
    edtNewPassword = NamedEdit("edtNewPassword", this);
    edtNewConfirm = NamedEdit("edtNewConfirm", this);
    chkShowPswd = new QCheckBox(tr("Show password"), this);
    chkShowPswd->setObjectName(QStringLiteral("chkShowPswd"));
    chkShowPswd->setChecked(true);
    // Starts at the shortest accepted validity, 25 years.
    edtVaidity = NamedEdit("edtVaidity", this);
    edtVaidity->setText(QString::number(MinimumValidityYears));
    FilterDecimalKey(edtVaidity);
    edtCN = NamedEdit("edtCN", this);
    edtOU = NamedEdit("edtOU", this);
    edtO = NamedEdit("edtO", this);
    edtL = NamedEdit("edtL", this);
    edtST = NamedEdit("edtST", this);
    edtC = NamedEdit("edtC", this);

    auto *grid = new QGridLayout;
    int row = 0;
    // Columns are caption, field, an optional extra widget and the red mark. row counts up across
    // every call and the rule line.
    const auto addRow = [&](const QString &caption, QWidget *field, bool required, QWidget *extra = nullptr) {
        auto *label = new QLabel(caption, this);
        label->setBuddy(field);
        grid->addWidget(label, row, 0);
        grid->addWidget(field, row, 1);
        if (extra)
            grid->addWidget(extra, row, 2);
        if (required)
            grid->addWidget(Required(this), row, 3);
        ++row;
    };
    addRow(tr("Location:"), edtNewLocation, true, btnSelNewLocation);
    addRow(tr("Password:"), edtNewPassword, true, chkShowPswd);
    addRow(tr("Confirm:"), edtNewConfirm, true);
    addRow(tr("&Validity(Years):"), edtVaidity, true);
    auto *rule = new QFrame(this);
    rule->setFrameShape(QFrame::HLine);
    rule->setFrameShadow(QFrame::Sunken);
    grid->addWidget(rule, row++, 0, 1, 4);
    addRow(tr("F&irst and Last Name:"), edtCN, false);
    addRow(tr("Organizational &Unit:"), edtOU, false);
    addRow(tr("&Organizational:"), edtO, false);
    addRow(tr("City or &Locality:"), edtL, false);
    addRow(tr("&State or Province:"), edtST, false);
    addRow(tr("Coun&try Code(XX):"), edtC, false);
    grid->setColumnStretch(1, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addStretch();

    // The confirm field has no TKeyTool setter; its edits only refresh the hint through changed.
    for (QLineEdit *edit :
         {edtNewLocation, edtNewPassword, edtNewConfirm, edtVaidity, edtCN, edtOU, edtO, edtL, edtST, edtC})
        connect(edit, &QLineEdit::textChanged, this, [this, edit] { textChanged(edit); });
    // Only the two password fields change echo mode. The box starts checked, so both show their
    // text.
    connect(chkShowPswd, &QCheckBox::toggled, this, [this](bool shown) {
        for (QLineEdit *edit : {edtNewPassword, edtNewConfirm})
            edit->setEchoMode(shown ? QLineEdit::Normal : QLineEdit::Password);
    });
    connect(btnSelNewLocation, &QPushButton::clicked, this, &TNewKeyPage::browse);
    // The validity text was set before the connections existed, so the starting 25 years is pushed
    // to TKeyTool here.
    fKeytool.setValidity(validity());
}

void TNewKeyPage::propose(const QString &folder)
{
    fStartFolder = folder;
    // The folder string is joined straight to default.key and is also where browse later starts.
    edtNewLocation->setText(folder + QStringLiteral("default.key"));
    chkShowPswd->setChecked(true);
    // Fresh for every keystore: a fixed proposal would be known to everyone with the program.
    const QString password = NewKeystorePassword();
    // Setting both fields goes through textChanged, so TKeyTool also receives the proposed
    // password. The box was checked first so the proposal is visible.
    edtNewPassword->setText(password);
    edtNewConfirm->setText(password);
    edtCN->setText(QStringLiteral("varnu"));
}

QString TNewKeyPage::location() const
{
    return edtNewLocation->text();
}

int TNewKeyPage::validity() const
{
    bool ok = false;
    const int years = edtVaidity->text().toInt(&ok);
    // Text that is not a whole number, an empty field included, counts as 0 years.
    return ok ? years : 0;
}

void TNewKeyPage::textChanged(QLineEdit *edit)
{
    // Each field maps to one setter; the confirm field matches none and only reaches the emit.
    if (edit == edtNewLocation)
        fKeytool.setKeyPath(edit->text());
    else if (edit == edtNewPassword)
        fKeytool.setKeyPassword(edit->text());
    else if (edit == edtVaidity)
        fKeytool.setValidity(validity());
    else if (edit == edtCN)
        fKeytool.setCreatorName(edit->text());
    else if (edit == edtOU)
        fKeytool.setOrganizationalUnit(edit->text());
    else if (edit == edtO)
        fKeytool.setOrganizational(edit->text());
    else if (edit == edtL)
        fKeytool.setCityOrLocality(edit->text());
    else if (edit == edtST)
        fKeytool.setStateOrProvince(edit->text());
    else if (edit == edtC)
        fKeytool.setCountryCode(edit->text());
    emit changed();
}

void TNewKeyPage::browse()
{
    const QString file = fDialogs.saveFile(window(), fStartFolder, QStringLiteral("default.key"), KeyStoreFileFilter,
                                           QStringLiteral(".key"));
    if (!file.isEmpty())
        edtNewLocation->setText(file);
}

QString TNewKeyPage::hint() const
{
    QString text;
    // An empty location gives ChooseKeystore; a path that already exists, as a file or a folder,
    // gives KeystoreExists.
    if (location().isEmpty())
        text = Msg(SigningMessages::ChooseKeystore);
    if (!location().isEmpty() && QFileInfo::exists(location()))
        text = Msg(SigningMessages::KeystoreExists);
    if (text.isEmpty()) {
        // The password checks stop at the first failure. For example, abc12 has five characters
        // and gives StorePasswordTooShort even when the confirm field differs.
        if (edtNewPassword->text().isEmpty())
            text = Msg(SigningMessages::EnterStorePassword);
        else if (edtNewPassword->text().size() < MinimumPasswordLength)
            text = Msg(SigningMessages::StorePasswordTooShort);
        else if (edtNewPassword->text() != edtNewConfirm->text())
            text = Msg(SigningMessages::PasswordsDiffer);
    }
    if (text.isEmpty()) {
        // Empty text is caught before validity() turns it into 0. Then 20 gives ValidityTooShort
        // and 25 passes.
        if (edtVaidity->text().isEmpty())
            text = Msg(SigningMessages::EnterValidityYears);
        else if (validity() < MinimumValidityYears)
            text = Msg(SigningMessages::ValidityTooShort);
    }
    if (text.isEmpty()) {
        // One filled name out of the six is enough; if all six are empty, the hint asks for a
        // certificate name.
        const QList<const QLineEdit *> names = nameFields();
        if (std::all_of(names.cbegin(), names.cend(), [](const QLineEdit *e) { return e->text().isEmpty(); }))
            text = Msg(SigningMessages::EnterCertificateName);
    }
    return text;
}

void TNewKeyPage::hintShown(const QString &text)
{
    // Leads to the fields that need a value, unless the person is already in one of them.
    if (text != Msg(SigningMessages::EnterCertificateName) || !isVisible())
        return;
    const QList<const QLineEdit *> names = nameFields();
    // focusWidget is the page's last focused child. When it is not one of the name fields, focus
    // goes to the first name field.
    if (!names.contains(qobject_cast<const QLineEdit *>(focusWidget())))
        edtCN->setFocus();
}

QList<const QLineEdit *> TNewKeyPage::nameFields() const
{
    return {edtCN, edtOU, edtO, edtL, edtST, edtC};
}

bool TNewKeyPage::canGoNext() const
{
    // Next follows exactly the checks that give the hints.
    return hint().isEmpty();
}
