/*
 * Property page for a text object. Each control writes one field of the TTextEmbeddedInfo through
 * edit(), which records an undoable step, and fillFrom copies the object's values back into the
 * controls. Handlers compare the new value with the stored one first, so a repeated or echoed
 * value records nothing. The memo, font size and transparency pass merge keys, so continued typing
 * in one of them forms a single step. enableBackground ties the background colour and transparency
 * controls to the fill-background box.
 */
#include "ui/panels/textpanel.h"

#include "model/color.h"
#include "model/textembeddedinfo.h"
#include "ui/panels/transparencyfield.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QSpacerItem>
#include <QLabel>
#include <QPlainTextEdit>
#include <QToolButton>

namespace {
// The choices of the editable size box; any whole number typed into it is accepted as well.
const QStringList FontSizes = {QStringLiteral("5"),  QStringLiteral("6"),  QStringLiteral("7"),  QStringLiteral("8"),
                               QStringLiteral("10"), QStringLiteral("9"),  QStringLiteral("11"), QStringLiteral("12"),
                               QStringLiteral("14"), QStringLiteral("16"), QStringLiteral("18"), QStringLiteral("22"),
                               QStringLiteral("20"), QStringLiteral("24"), QStringLiteral("26"), QStringLiteral("28"),
                               QStringLiteral("36"), QStringLiteral("48"), QStringLiteral("72")};
} // namespace

TTextPanel::TTextPanel(TEditorContext &context, QWidget *parent)
    : TPropertyPanel(context, parent),
      mmoText(new QPlainTextEdit(this)),
      cbbFontName(new QComboBox(this)),
      shpFontColor(new QToolButton(this)),
      cbbFontSize(new QComboBox(this)),
      chkBold(new QCheckBox(tr("Bold"), this)),
      chkItalic(new QCheckBox(tr("Italic"), this)),
      chkUnderline(new QCheckBox(tr("Underline"), this)),
      chkFillBackground(new QCheckBox(tr("Fill background"), this)),
      lblBkColor(new QLabel(tr("Background color:"), this)),
      shpBkColor(new QToolButton(this)),
      fTransparency(new TTransparencyField(QStringLiteral("Text"), this))
{
    setObjectName(QStringLiteral("TextProperty"));
    for (auto [widget, name] : {std::pair<QWidget *, const char *>{mmoText, "mmoText"},
                                {cbbFontName, "cbbFontName"},
                                {shpFontColor, "shpFontColor"},
                                {cbbFontSize, "cbbFontSize"},
                                {chkBold, "chkBold"},
                                {chkItalic, "chkItalic"},
                                {chkUnderline, "chkUnderline"},
                                {chkFillBackground, "chkFillBackground"},
                                {lblBkColor, "lblBkColor"},
                                {shpBkColor, "shpBkColor"}})
        widget->setObjectName(QLatin1String(name));
    // The item index is the stored font type, counted from 0 in this order.
    cbbFontName->addItems({QStringLiteral("SERIF"), QStringLiteral("SANS_SERIF"), QStringLiteral("MONOSPACE")});
    cbbFontSize->setEditable(true);
    cbbFontSize->addItems(FontSizes);
    mmoText->setMaximumHeight(90);
    for (QToolButton *square : {shpFontColor, shpBkColor})
        square->setFixedSize(40, 20);

    auto *styles = new QHBoxLayout;
    styles->addWidget(chkBold);
    styles->addWidget(chkItalic);
    styles->addWidget(chkUnderline);
    auto *form = new QFormLayout(this);
    form->addRow(mmoText);
    form->addRow(tr("Font name:"), cbbFontName);
    form->addRow(tr("Font color:"), shpFontColor);
    form->addRow(tr("Font size:"), cbbFontSize);
    form->addRow(styles);
    form->addRow(chkFillBackground);
    form->addRow(lblBkColor, shpBkColor);
    form->addRow(fTransparency);
    // The rows stay together at the top; the space below is left empty.
    form->addItem(new QSpacerItem(0, 0, QSizePolicy::Minimum, QSizePolicy::Expanding));

    connect(mmoText, &QPlainTextEdit::textChanged, this, [this] {
        const QString typed = mmoText->toPlainText();
        // text() is nullptr without a selected object. Comparing with the stored text keeps a memo
        // refill from recording a step.
        if (text() && typed != text()->text())
            edit<TTextEmbeddedInfo>(
                tr("Change text"), [&](TTextEmbeddedInfo &t) { t.setText(typed); }, QStringLiteral("mmoText"));
    });
    // activated is raised only by a choice in the list, not by setCurrentIndex in fillFrom.
    connect(cbbFontName, &QComboBox::activated, this, [this](int index) {
        if (text() && index != text()->fontType())
            edit<TTextEmbeddedInfo>(tr("Change font"), [&](TTextEmbeddedInfo &t) { t.setFontType(index); });
    });
    // Raised for every keystroke and also by setCurrentText in fillFrom; filling and an equal size
    // record nothing. Text that isn't a whole number, such as "1a", is ignored.
    connect(cbbFontSize, &QComboBox::currentTextChanged, this, [this](const QString &typed) {
        bool whole = false;
        const int size = typed.trimmed().toInt(&whole);
        if (whole && text() && size != text()->fontSize())
            edit<TTextEmbeddedInfo>(
                tr("Change font size"), [&](TTextEmbeddedInfo &t) { t.setFontSize(size); },
                QStringLiteral("cbbFontSize"));
    });
    // Connects a checkbox to one getter/setter pair through member pointers; the checkbox caption
    // names the step.
    const auto style = [this](QCheckBox *box, bool (TTextEmbeddedInfo::*get)() const,
                              void (TTextEmbeddedInfo::*set)(bool)) {
        connect(box, &QCheckBox::clicked, this, [this, box, get, set](bool on) {
            // The background controls follow the box at once, whether or not a step is recorded.
            if (box == chkFillBackground)
                enableBackground(on);
            // clicked comes only from the person clicking, not from setChecked in fillFrom.
            if (text() && on != (text()->*get)())
                edit<TTextEmbeddedInfo>(box->text(), [&](TTextEmbeddedInfo &t) { (t.*set)(on); });
        });
    };
    style(chkBold, &TTextEmbeddedInfo::Bold, &TTextEmbeddedInfo::setBold);
    style(chkItalic, &TTextEmbeddedInfo::Italic, &TTextEmbeddedInfo::setItalic);
    style(chkUnderline, &TTextEmbeddedInfo::Underline, &TTextEmbeddedInfo::setUnderline);
    style(chkFillBackground, &TTextEmbeddedInfo::fillBackground, &TTextEmbeddedInfo::setFillBackground);
    connect(shpFontColor, &QToolButton::clicked, this, [this] { chooseColor(false); });
    connect(shpBkColor, &QToolButton::clicked, this, [this] { chooseColor(true); });
    // Transparency is written without comparing it to the stored value; the merge key makes
    // repeated changes one step.
    connect(fTransparency, &TTransparencyField::changed, this, [this](int value) {
        edit<TTextEmbeddedInfo>(
            tr("Change transparency"), [&](TTextEmbeddedInfo &t) { t.setTransparency(value); },
            QStringLiteral("transparency"));
    });
    // The background controls stay disabled until fillFrom shows an object whose background is
    // filled.
    enableBackground(false);
}

const TTextEmbeddedInfo *TTextPanel::text() const
{
    // The cast relies on the object at the selected handle being a TTextEmbeddedInfo.
    return static_cast<const TTextEmbeddedInfo *>(object());
}

void TTextPanel::enableBackground(bool on)
{
    lblBkColor->setEnabled(on);
    shpBkColor->setEnabled(on);
    fTransparency->setEnabled(on);
}

void TTextPanel::showColor(QToolButton *square, int color)
{
    // The swatch shows the colour through a style sheet and keeps the raw stored value in the
    // "colorValue" property.
    const QColor shown = ColorFromValue(color);
    square->setStyleSheet(QStringLiteral("background-color: %1; border: 1px solid gray;").arg(shown.name()));
    square->setProperty("colorValue", color);
}

void TTextPanel::chooseColor(bool background)
{
    // Nothing happens without a selected object or without a colour chooser in the context.
    if (!text() || !fContext.chooseColor)
        return;
    const int current = background ? text()->backgroundColor() : text()->fontColor();
    // The current stored value is handed to the chooser as a QColor, and the result is converted
    // back to the stored form.
    const int chosen = ColorToValue(fContext.chooseColor(this, ColorFromValue(current)));
    showColor(background ? shpBkColor : shpFontColor, chosen);
    // Cancel returns the colour it was given; the step is recorded all the same.
    edit<TTextEmbeddedInfo>(background ? tr("Change background colour") : tr("Change font colour"),
                            [&](TTextEmbeddedInfo &t) {
                                if (background)
                                    t.setBackgroundColor(chosen);
                                else
                                    t.setFontColor(chosen);
                            });
}

void TTextPanel::showText(const QString &shown)
{
    // With signals blocked, setting the memo doesn't reach the textChanged handler, so nothing is
    // stored.
    const QSignalBlocker blocker(mmoText);
    mmoText->setPlainText(shown);
}

void TTextPanel::fillFrom(const TEmbeddedInfo &info)
{
    const auto &t = static_cast<const TTextEmbeddedInfo &>(info);
    // A stored font type outside the list shows no selection (-1).
    cbbFontName->setCurrentIndex(t.fontType() >= 0 && t.fontType() < cbbFontName->count() ? t.fontType() : -1);
    showColor(shpFontColor, t.fontColor());
    // This raises currentTextChanged; edit() ignores it because filling is set.
    cbbFontSize->setCurrentText(QString::number(t.fontSize()));
    chkBold->setChecked(t.Bold());
    chkItalic->setChecked(t.Italic());
    chkUnderline->setChecked(t.Underline());
    chkFillBackground->setChecked(t.fillBackground());
    showColor(shpBkColor, t.backgroundColor());
    fTransparency->setValue(t.transparency());
    // The memo is rewritten only when its text differs, which keeps the cursor in place when the
    // panel is refilled after its own edit.
    if (mmoText->toPlainText() != t.text())
        mmoText->setPlainText(t.text());
    // The background controls follow the stored fill flag, not the last click.
    enableBackground(t.fillBackground());
}
