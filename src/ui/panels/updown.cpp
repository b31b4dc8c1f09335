/*
 * Two arrow buttons step a bounded whole number and mirror it into a buddy line edit. setValue
 * bounds the value and writes it. stepBy adds the step, bounds the result and emits clicked. The
 * value starts at the minimum.
 */
#include "ui/panels/updown.h"

#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

TUpDown::TUpDown(QLineEdit *buddy, int minimum, int maximum, int step, QWidget *parent)
    : QWidget(parent),
      fBuddy(buddy),
      fMinimum(minimum),
      fMaximum(maximum),
      fStep(step),
      fValue(minimum),
      fUp(new QToolButton(this)),
      fDown(new QToolButton(this))
{
    // The arrows stay together whatever height the row around them has.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    for (auto [button, arrow, name] : {std::tuple{fUp, Qt::UpArrow, "up"}, std::tuple{fDown, Qt::DownArrow, "down"}}) {
        button->setArrowType(arrow);
        button->setObjectName(QLatin1String(name));
        button->setFixedSize(16, 11);
        // Holding an arrow repeats its click, and each repeat steps once and emits clicked.
        button->setAutoRepeat(true);
        layout->addWidget(button);
    }
    connect(fUp, &QToolButton::clicked, this, [this] { stepBy(1); });
    connect(fDown, &QToolButton::clicked, this, [this] { stepBy(-1); });
}

void TUpDown::setValue(int value)
{
    // With 0 to 100, 105 becomes 100 and -3 becomes 0.
    fValue = qBound(fMinimum, value, fMaximum);
    // Without a buddy, only the value is kept.
    if (fBuddy)
        fBuddy->setText(QString::number(fValue));
}

void TUpDown::stepBy(int steps)
{
    // At the maximum, the up arrow leaves the value as it is but still emits clicked.
    setValue(fValue + steps * fStep);
    emit clicked();
}
