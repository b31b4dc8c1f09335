/*
 * Shows a box's left, top, width and height as four editable fields in a two-by-two grid and turns
 * an edit into a proposed new box. showBox stores the box and page size and rewrites the fields.
 * Leaving a field makes fieldLeft build a candidate from the stored box with that one value
 * changed. It then either emits boxTyped or puts the stored values back. fieldLeft never changes
 * fBox; only showBox does.
 */
#include "ui/panels/positionpanel.h"

#include "app/numbers.h"
#include "ui/keyfilters.h"

#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

namespace {
// The enumerators equal the field indexes 0 to 3 used for fFields and fLabels, in the same order
// as the names and captions arrays in the constructor.
enum TField { Left, Top, Width, Height };
QString shown(double value)
{
    // Every field is written and compared through this one formatting, so the text check in
    // showBox matches exactly what it writes.
    return FormatNumber(3, 2, value);
}
} // namespace

TPositionPanel::TPositionPanel(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("pnlPosition"));
    auto *layout = new QGridLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    const char *names[] = {"Left", "Top", "Width", "Height"};
    const QString captions[] = {tr("Left:"), tr("Top:"), tr("Width:"), tr("Height:")};
    for (int i = 0; i < 4; ++i) {
        fLabels[i] = new QLabel(captions[i], this);
        fLabels[i]->setObjectName(QStringLiteral("lbl%1").arg(QLatin1String(names[i])));
        fFields[i] = new QLineEdit(this);
        fFields[i]->setObjectName(QStringLiteral("edt%1").arg(QLatin1String(names[i])));
        FilterSignedDecimalKey(fFields[i]);
        // Field i goes to row i / 2 and column pair (i % 2) * 2. Left (0) takes row 0, columns
        // 0–1; Top (1) row 0, columns 2–3; Width (2) row 1, columns 0–1; Height (3) row 1, columns
        // 2–3.
        layout->addWidget(fLabels[i], i / 2, (i % 2) * 2);
        layout->addWidget(fFields[i], i / 2, (i % 2) * 2 + 1);
        // i is captured by value, so each lambda reports its own field index.
        connect(fFields[i], &QLineEdit::editingFinished, this, [this, i] { fieldLeft(i); });
    }
    // The panel starts disabled and empty until setFieldsEnabled(true) is called.
    setFieldsEnabled(false);
}

void TPositionPanel::showBox(const QRectF &box, const QSize &page)
{
    fBox = box;
    fPage = page;
    const double values[] = {box.left(), box.top(), box.width(), box.height()};
    // A focused field whose text already equals the formatted value is left alone, so its cursor
    // and selection aren't reset while someone is in it; every other field is rewritten.
    for (int i = 0; i < 4; ++i)
        if (!fFields[i]->hasFocus() || fFields[i]->text() != shown(values[i]))
            fFields[i]->setText(shown(values[i]));
}

void TPositionPanel::setFieldsEnabled(bool on)
{
    for (int i = 0; i < 4; ++i) {
        fLabels[i]->setEnabled(on);
        fFields[i]->setEnabled(on);
        // Disabling also clears the texts, so no stale numbers stay visible.
        if (!on)
            fFields[i]->clear();
    }
}

void TPositionPanel::fieldLeft(int field)
{
    // Text in a disabled field is never applied.
    if (!fFields[field]->isEnabled())
        return;
    const double value = ParseNumber(fFields[field]->text());
    QRectF box = fBox;
    switch (field) {
    case Left:
        // moveLeft keeps the width, so the whole box shifts: box (10, 20, 100×50) with Left typed
        // as 30 gets right edge 130. setWidth and setHeight keep left and top and move the far
        // edge.
        box.moveLeft(value);
        break;
    case Top:
        box.moveTop(value);
        break;
    case Width:
        box.setWidth(value);
        break;
    // Only Height (3) reaches the default branch.
    default:
        box.setHeight(value);
        break;
    }
    // Example, page 800×600: left 750 with width 100 gives right 850 > 800, so the box is refused;
    // a width of 0 is refused too.
    const bool inside = box.left() >= 0 && box.top() >= 0 && box.width() > 0 && box.height() > 0
                        && box.right() <= fPage.width() && box.bottom() <= fPage.height();
    if (!inside || box == fBox) {
        showBox(fBox, fPage); // refused or unchanged: the field shows the stored value again
        return;
    }
    // fBox stays as it was; the panel shows the new box only once showBox is called with it.
    emit boxTyped(box);
}
