/*
 * Page for picking an alias from a keystore and typing that key's password. setKeys fills the
 * list, and both fields report edits through the page's changed signal.
 */
#include "ui/publish/keypage.h"

#include "app/messages.h"
#include "signing/signingmessages.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

TSelectKeyPage::TSelectKeyPage(QWidget *parent) : TPublishPage(parent)
{
    setObjectName(QStringLiteral("SelectKey"));
    // A list of the keystore's aliases only: nothing can be typed into it.
    cbbSelectKey = new QComboBox(this);
    cbbSelectKey->setObjectName(QStringLiteral("cbbSelectKey"));
    // Not editable, so currentText is either one of the aliases or empty.
    cbbSelectKey->setEditable(false);
    edtKeyPassword = new QLineEdit(this);
    edtKeyPassword->setObjectName(QStringLiteral("edtKeyPassword"));
    edtKeyPassword->setEchoMode(QLineEdit::Password);

    auto *form = new QFormLayout;
    form->addRow(tr("Select key:"), cbbSelectKey);
    form->addRow(tr("Password:"), edtKeyPassword);
    auto *layout = new QVBoxLayout(this);
    auto *title = new QLabel(tr("Select key from the keystore "), this);
    title->setObjectName(QStringLiteral("lblSelectKeyTitle"));
    layout->addWidget(title);
    layout->addSpacing(8);
    layout->addLayout(form);
    layout->addStretch();

    connect(cbbSelectKey, &QComboBox::currentIndexChanged, this, &TPublishPage::changed);
    connect(edtKeyPassword, &QLineEdit::textChanged, this, &TPublishPage::changed);
}

void TSelectKeyPage::setKeys(const QStringList &aliases)
{
    cbbSelectKey->clear();
    cbbSelectKey->addItems(aliases);
    // An empty list leaves no selection (index -1), which hint reports as a missing key.
    cbbSelectKey->setCurrentIndex(aliases.isEmpty() ? -1 : 0);
}

QString TSelectKeyPage::key() const
{
    return cbbSelectKey->currentText();
}

QString TSelectKeyPage::keyPassword() const
{
    return edtKeyPassword->text();
}

QString TSelectKeyPage::hint() const
{
    QString text;
    // Each check overwrites text, so when both fail the password message is the one shown.
    if (cbbSelectKey->currentIndex() < 0)
        text = Msg(SigningMessages::ChooseKey);
    if (keyPassword().isEmpty())
        text = Msg(SigningMessages::EnterKeyPassword);
    return text;
}

bool TSelectKeyPage::canGoNext() const
{
    // Only the password is required here; an empty alias list alone does not block Next.
    return !keyPassword().isEmpty();
}
