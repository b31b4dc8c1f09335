/*
 * Builds the link property page. Two radios choose elk_page or elk_web, and showType shows the
 * page number field and its "..." button or the web address field to match. Text typed into either
 * field is written as the link destination. The "..." menu lists each page of the magazine and
 * acts as if that page's number had been typed. fillFrom shows the object's type and fills only
 * the matching field.
 */
#include "ui/panels/linkpanel.h"

#include "app/paths.h"
#include "project/magazine.h"
#include "ui/keyfilters.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

TLinkPanel::TLinkPanel(TEditorContext &context, QWidget *parent) : TPropertyPanel(context, parent)
{
    setObjectName(QStringLiteral("LinkProperty"));
    // The group is made first so the radios can be created as its children.
    auto *group = new QGroupBox(tr("Link type"), this);
    group->setObjectName(QStringLiteral("rgLinkType"));
    fGoToPage = new QRadioButton(tr("Go to page"), group);
    fOpenLink = new QRadioButton(tr("Open a link"), group);
    fGoToPage->setObjectName(QStringLiteral("rbGoToPage"));
    fOpenLink->setObjectName(QStringLiteral("rbOpenLink"));
    auto *groupLayout = new QVBoxLayout(group);
    groupLayout->addWidget(fGoToPage);
    groupLayout->addWidget(fOpenLink);

    lblPageIndex = new QLabel(tr("Page index:"), this);
    edtPageIndex = new QLineEdit(this);
    btnPickPage = new QToolButton(this);
    btnPickPage->setText(QStringLiteral("..."));
    btnPickPage->setToolTip(tr("Choose a page"));
    lblPageAddress = new QLabel(tr("Web address:"), this);
    edtUrl = new QLineEdit(this);
    edtUrl->setPlaceholderText(HintAddress);
    for (auto [widget, name] : {std::pair<QWidget *, const char *>{lblPageIndex, "lblPageIndex"},
                                {edtPageIndex, "edtPageIndex"},
                                {btnPickPage, "btnPickPage"},
                                {lblPageAddress, "lblPageAddress"},
                                {edtUrl, "edtUrl"}})
        widget->setObjectName(QLatin1String(name));
    FilterSignedDecimalKey(edtPageIndex);

    auto *layout = new QGridLayout(this);
    layout->addWidget(group, 0, 0, 1, 3);
    layout->addWidget(lblPageIndex, 1, 0);
    layout->addWidget(edtPageIndex, 1, 1);
    layout->addWidget(btnPickPage, 1, 2);
    layout->addWidget(lblPageAddress, 2, 0);
    layout->addWidget(edtUrl, 2, 1, 1, 2);
    layout->setRowStretch(3, 1);

    // clicked fires only on a user click, not on setChecked, so showType calls from fillFrom write
    // nothing.
    connect(fGoToPage, &QRadioButton::clicked, this, [this] { typeClicked(elk_page); });
    connect(fOpenLink, &QRadioButton::clicked, this, [this] { typeClicked(elk_web); });
    connect(edtPageIndex, &QLineEdit::textEdited, this, &TLinkPanel::pageTyped);
    connect(edtUrl, &QLineEdit::textEdited, this, [this](const QString &text) {
        edit<TLinkEmbeddedInfo>(
            tr("Change link address"), [&](TLinkEmbeddedInfo &link) { link.setLinkDest(text); },
            QStringLiteral("edtUrl"));
    });
    connect(btnPickPage, &QToolButton::clicked, this, &TLinkPanel::pickPage);
    // Starts on the web type until fillFrom shows an object.
    showType(elk_web);
}

void TLinkPanel::showType(TEmbeddedLinkType type)
{
    const bool page = type == elk_page;
    fGoToPage->setChecked(page);
    fOpenLink->setChecked(!page);
    lblPageIndex->setVisible(page);
    edtPageIndex->setVisible(page);
    btnPickPage->setVisible(page);
    lblPageAddress->setVisible(!page);
    edtUrl->setVisible(!page);
}

void TLinkPanel::typeClicked(TEmbeddedLinkType type)
{
    showType(type);
    // The destination stays until the person types into the field of the new type.
    edit<TLinkEmbeddedInfo>(tr("Change link type"), [&](TLinkEmbeddedInfo &link) { link.setLinkType(type); });
}

void TLinkPanel::pageTyped(const QString &text)
{
    // Text that yields no destination makes no edit, and the stored destination stays.
    if (const auto destination = destinationOf(text))
        edit<TLinkEmbeddedInfo>(
            tr("Change link page"), [&](TLinkEmbeddedInfo &link) { link.setLinkDest(*destination); },
            QStringLiteral("edtPageIndex"));
}

void TLinkPanel::pickPage()
{
    // The menu lives on the stack: exec blocks until a page is picked or the menu is dismissed,
    // and the menu and its actions are gone on return.
    QMenu menu(this);
    const TMagazine &magazine = fContext.edits.magazine();
    for (int i = 0; i < magazine.pageCount(); ++i) {
        // Numbers shown are 1-based: the page at index 0 is listed as "1".
        const QString number = QString::number(i + 1);
        // Each entry is the number, two spaces, then the file name part of the page's image, e.g.
        // "3  cover.jpg" for index 2; the lambda captures number by value because the loop
        // variable goes out of scope.
        menu.addAction(QStringLiteral("%1  %2").arg(number, FileNamePart(magazine.page(i)->resourceImage())), this,
                       [this, number] {
                           edtPageIndex->setText(number);
                           // setText does not emit textEdited, so pageTyped is called by hand to
                           // store the pick.
                           pageTyped(number);
                       });
    }
    // Pops the menu up at the button's bottom-left corner, mapped to screen coordinates.
    menu.exec(btnPickPage->mapToGlobal(btnPickPage->rect().bottomLeft()));
}

void TLinkPanel::fillFrom(const TEmbeddedInfo &info)
{
    const auto &link = static_cast<const TLinkEmbeddedInfo &>(info);
    showType(link.linkType());
    if (link.linkType() == elk_page) {
        // The stored destination is shown as page number text, and the address field is cleared so
        // no stale text shows after a type switch.
        edtPageIndex->setText(pageNumberText(link.linkDest()));
        edtUrl->clear();
    } else {
        edtUrl->setText(link.linkDest());
        edtPageIndex->clear();
    }
}
