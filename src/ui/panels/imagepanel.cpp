/*
 * Builds the picture property page: file, transparency and the click action. The click action is a
 * checkbox plus two radios. Type 0 goes to the page typed in the page index field, type 1 opens
 * the address typed in the address field, and NoClick means no action. showClickType swaps which
 * field is visible and enableClick greys the choice out. Each control's handler writes its own
 * piece through edit, and fillFrom sets every control from the object.
 */
#include "ui/panels/imagepanel.h"

#include "app/prompter.h"
#include "settings/user.h"
#include "ui/keyfilters.h"
#include "ui/panels/filefilters.h"
#include "ui/panels/transparencyfield.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

TImagePanel::TImagePanel(TEditorContext &context, QWidget *parent)
    : TPropertyPanel(context, parent),
      edtImagePath(new QLineEdit(this)),
      btnSelImagePath(new QToolButton(this)),
      fTransparency(new TTransparencyField(QStringLiteral("Image"), this)),
      chkClickEvent(new QCheckBox(tr("Add click event"), this)),
      rgClickEvent(new QGroupBox(this)),
      fGoToPage(new QRadioButton(tr("Go to page"), rgClickEvent)),
      fOpenLink(new QRadioButton(tr("Open a link"), rgClickEvent)),
      lblImagePageIndex(new QLabel(tr("Page index:"), this)),
      edtImagePageIndex(new QLineEdit(this)),
      lblImagePageAddress(new QLabel(tr("Page address:"), this)),
      edtImagePageAddress(new QLineEdit(this))
{
    setObjectName(QStringLiteral("ImageProperty"));
    for (auto [widget, name] : {std::pair<QWidget *, const char *>{edtImagePath, "edtImagePath"},
                                {btnSelImagePath, "btnSelImagePath"},
                                {chkClickEvent, "chkClickEvent"},
                                {rgClickEvent, "rgClickEvent"},
                                {fGoToPage, "rbImageGoToPage"},
                                {fOpenLink, "rbImageOpenLink"},
                                {lblImagePageIndex, "lblImagePageIndex"},
                                {edtImagePageIndex, "edtImagePageIndex"},
                                {lblImagePageAddress, "lblImagePageAddress"},
                                {edtImagePageAddress, "edtImagePageAddress"}})
        widget->setObjectName(QLatin1String(name));
    btnSelImagePath->setText(QStringLiteral("..."));
    edtImagePageAddress->setPlaceholderText(HintAddress);
    FilterSignedDecimalKey(edtImagePageIndex);
    auto *radios = new QVBoxLayout(rgClickEvent);
    radios->addWidget(fGoToPage);
    radios->addWidget(fOpenLink);

    auto *layout = new QGridLayout(this);
    layout->addWidget(new QLabel(tr("Image file:"), this), 0, 0);
    layout->addWidget(edtImagePath, 0, 1);
    layout->addWidget(btnSelImagePath, 0, 2);
    layout->addWidget(fTransparency, 1, 0, 1, 3);
    layout->addWidget(chkClickEvent, 2, 0, 1, 3);
    layout->addWidget(rgClickEvent, 3, 0, 1, 3);
    layout->addWidget(lblImagePageIndex, 4, 0);
    layout->addWidget(edtImagePageIndex, 4, 1, 1, 2);
    layout->addWidget(lblImagePageAddress, 5, 0);
    layout->addWidget(edtImagePageAddress, 5, 1, 1, 2);
    layout->setRowStretch(6, 1);

    connect(btnSelImagePath, &QToolButton::clicked, this, &TImagePanel::choosePicture);
    // Path text set by fillFrom equals the object's file and makes no edit; only a differing path
    // is written.
    connect(edtImagePath, &QLineEdit::textChanged, this, [this](const QString &file) {
        const auto *image = static_cast<const TImageEmbeddedInfo *>(object());
        if (image && file != image->resourceFile())
            edit<TImageEmbeddedInfo>(
                tr("Change picture"), [&](TImageEmbeddedInfo &i) { i.setResourceFile(file); },
                QStringLiteral("edtImagePath"));
    });
    connect(fTransparency, &TTransparencyField::changed, this, [this](int value) {
        edit<TImageEmbeddedInfo>(
            tr("Change transparency"), [&](TImageEmbeddedInfo &i) { i.setTransparency(value); },
            QStringLiteral("transparency"));
    });
    connect(chkClickEvent, &QCheckBox::clicked, this, &TImagePanel::clickEventClicked);
    connect(fGoToPage, &QRadioButton::clicked, this, [this] { clickTypeClicked(0); });
    connect(fOpenLink, &QRadioButton::clicked, this, [this] { clickTypeClicked(1); });
    // textEdited fires only on user typing, not on setText, so refilling the fields never writes
    // back to the object.
    connect(edtImagePageIndex, &QLineEdit::textEdited, this, &TImagePanel::pageTyped);
    connect(edtImagePageAddress, &QLineEdit::textEdited, this, [this](const QString &text) {
        edit<TImageEmbeddedInfo>(
            tr("Change click address"), [&](TImageEmbeddedInfo &i) { i.setClickDesc(text); },
            QStringLiteral("edtImagePageAddress"));
    });
    // The panel starts showing the address choice, with the click controls disabled until fillFrom
    // shows an object that has a click.
    showClickType(1);
    enableClick(false);
}

void TImagePanel::choosePicture()
{
    const QString file = chooseFile(UserSettings().embeddedImagePath, ImageFileFilter);
    if (file.isEmpty())
        return;
    // The file is kept even when unreadable; the warning appears only if a prompter is set.
    if (!QImageReader(file).canRead() && fContext.prompter)
        fContext.prompter->tell(tr("The picture cannot be read; its placeholder is shown:\n%1").arg(file),
                                TPrompter::Kind::Warning);
    // Setting the text fires the textChanged handler, which makes the edit.
    edtImagePath->setText(file);
}

void TImagePanel::showClickType(int clickType)
{
    // Any value other than 0 shows the address side, so both 1 and NoClick show the address field.
    const bool page = clickType == 0;
    fGoToPage->setChecked(page);
    fOpenLink->setChecked(!page);
    lblImagePageIndex->setVisible(page);
    edtImagePageIndex->setVisible(page);
    lblImagePageAddress->setVisible(!page);
    edtImagePageAddress->setVisible(!page);
}

void TImagePanel::enableClick(bool on)
{
    // The checkbox is left out so the click can always be turned back on.
    for (QWidget *widget : {static_cast<QWidget *>(rgClickEvent), static_cast<QWidget *>(lblImagePageIndex),
                            static_cast<QWidget *>(edtImagePageIndex), static_cast<QWidget *>(lblImagePageAddress),
                            static_cast<QWidget *>(edtImagePageAddress)})
        widget->setEnabled(on);
}

void TImagePanel::clickEventClicked(bool on)
{
    enableClick(on);
    // When on, the type follows the radios: "Go to page" checked gives 0, otherwise 1. When off,
    // NoClick is stored and the address text is cleared, while the page index text is left as it
    // is.
    const int type = on ? (fGoToPage->isChecked() ? 0 : 1) : TImageEmbeddedInfo::NoClick;
    if (!on)
        edtImagePageAddress->clear();
    edit<TImageEmbeddedInfo>(tr("Change click event"), [&](TImageEmbeddedInfo &i) { i.setClickType(quint8(type)); });
}

void TImagePanel::clickTypeClicked(int type)
{
    showClickType(type);
    // Keeps the radio group's enabled state tied to the checkbox after showClickType.
    rgClickEvent->setEnabled(chkClickEvent->isChecked());
    edit<TImageEmbeddedInfo>(tr("Change click event"), [&](TImageEmbeddedInfo &i) { i.setClickType(quint8(type)); });
}

void TImagePanel::pageTyped(const QString &text)
{
    // Text that yields no destination makes no edit, so the stored page stays until a usable
    // number is typed.
    if (const auto destination = destinationOf(text))
        edit<TImageEmbeddedInfo>(
            tr("Change click page"), [&](TImageEmbeddedInfo &i) { i.setClickDesc(*destination); },
            QStringLiteral("edtImagePageIndex"));
}

void TImagePanel::fillFrom(const TEmbeddedInfo &info)
{
    const auto &image = static_cast<const TImageEmbeddedInfo &>(info);
    edtImagePath->setText(image.resourceFile());
    fTransparency->setValue(image.transparency());
    // Any type but NoClick counts as a click and ticks the checkbox.
    const bool click = image.clickType() != TImageEmbeddedInfo::NoClick;
    chkClickEvent->setChecked(click);
    if (image.clickType() == 1) {
        showClickType(1);
        edtImagePageAddress->setText(image.clickDesc());
    } else if (image.clickType() == 0) {
        showClickType(0);
        // The stored destination is shown as page number text; the address field is cleared so a
        // later switch shows no stale address.
        edtImagePageIndex->setText(pageNumberText(image.clickDesc()));
        edtImagePageAddress->clear();
    } else {
        // With no click, both fields are emptied.
        edtImagePageAddress->clear();
        edtImagePageIndex->clear();
    }
    // Enabling comes last, once the visible fields and their texts are set.
    enableClick(click);
}
