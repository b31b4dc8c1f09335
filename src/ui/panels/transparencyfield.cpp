/*
 * One row with a label, an edit field and a TUpDown. The up-down holds the value and writes it
 * into the edit. Typing and arrow clicks both emit changed with the up-down's bounded value;
 * setValue changes it without emitting.
 */
#include "ui/panels/transparencyfield.h"

#include "ui/keyfilters.h"
#include "ui/panels/updown.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

TTransparencyField::TTransparencyField(const QString &prefix, QWidget *parent)
    : QWidget(parent), fLabel(new QLabel(tr("Transparency:"), this)), fEdit(new QLineEdit(this))
{
    // Range 0 to 100, stepping by 1.
    fUpDown = new TUpDown(fEdit, 0, 100, 1, this);
    fLabel->setObjectName(QStringLiteral("lbl%1Transparency").arg(prefix));
    fEdit->setObjectName(QStringLiteral("edt%1Transparency").arg(prefix));
    fUpDown->setObjectName(QStringLiteral("ud%1Transparency").arg(prefix));
    fEdit->setMaximumWidth(60);
    FilterDecimalKey(fEdit);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(fLabel);
    layout->addWidget(fEdit);
    layout->addWidget(fUpDown, 0, Qt::AlignVCenter);
    layout->addStretch();
    // The field shows 100 until a value is set.
    fUpDown->setValue(100);
    connect(fEdit, &QLineEdit::textEdited, this, [this](const QString &text) {
        bool whole = false;
        const int typed = text.trimmed().toInt(&whole);
        // "150" is kept as 100 and written back; "abc" or empty text gives 0. textEdited is raised
        // only by typing, so this write-back doesn't call the handler again.
        fUpDown->setValue(whole ? typed : 0);
        emit changed(fUpDown->value());
    });
    connect(fUpDown, &TUpDown::clicked, this, [this] { emit changed(fUpDown->value()); });
}

void TTransparencyField::setValue(int transparency)
{
    fUpDown->setValue(transparency);
}

int TTransparencyField::value() const
{
    return fUpDown->value();
}
