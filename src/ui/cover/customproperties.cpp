/*
 * Edits the ordered custom key/value list, using the tree widget's rows as the working copy. Each
 * add, delete, move or typed change alters the rows first; store() then rebuilds the whole list
 * from them and hands it to the editor as one replacement. The key and value fields mirror the
 * selected row. fShowing marks the moments when selectionChanged fills those fields, so their
 * textChanged signals are not taken as typing. fill() rebuilds the rows from the editor.
 * updateButtons enables only the actions that the selection and MaximumCount allow.
 */
#include "ui/cover/customproperties.h"

#include "app/messages.h"
#include "app/prompter.h"
#include "ui/cover/covereditor.h"
#include "ui/cover/covermessages.h"
#include "ui/cover/covertab.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {
QPushButton *NamedButton(const QString &text, const char *name, QWidget *parent)
{
    auto *button = new QPushButton(text, parent);
    button->setObjectName(QLatin1String(name));
    return button;
}
} // namespace

TCustomPropertiesBox::TCustomPropertiesBox(TCoverEditor &editor, QWidget *parent)
    : QGroupBox(tr("Custom"), parent), fEditor(editor)
{
    setObjectName(QStringLiteral("grpCustom"));
    lvCustomKeyValue = new QTreeWidget(this);
    lvCustomKeyValue->setObjectName(QStringLiteral("lvCustomKeyValue"));
    lvCustomKeyValue->setHeaderLabels({tr("Key"), tr("Value")});
    lvCustomKeyValue->setRootIsDecorated(false);
    // Lets eventFilter turn the Delete key on the list into remove().
    lvCustomKeyValue->installEventFilter(this);
    KeepColumnShares(lvCustomKeyValue);
    lblCustomKey = new QLabel(tr("Key:"), this);
    lblCustomValue = new QLabel(tr("Value:"), this);
    edtCustomKey = new QLineEdit(this);
    edtCustomKey->setObjectName(QStringLiteral("edtCustomKey"));
    edtCustomValue = new QLineEdit(this);
    edtCustomValue->setObjectName(QStringLiteral("edtCustomValue"));
    btnAddProp = NamedButton(tr("&Add"), "btnAddProp", this);
    btnDelProp = NamedButton(tr("De&lete"), "btnDelProp", this);
    btnPropUp = NamedButton(tr("Move &up"), "btnPropUp", this);
    btnPropDown = NamedButton(tr("Move d&own"), "btnPropDown", this);

    auto *buttons = new QVBoxLayout;
    for (QPushButton *button : {btnAddProp, btnDelProp, btnPropUp, btnPropDown})
        buttons->addWidget(button);
    buttons->addStretch();
    auto *grid = new QGridLayout(this);
    grid->addWidget(lvCustomKeyValue, 0, 0, 1, 2);
    grid->addLayout(buttons, 0, 2);
    grid->addWidget(lblCustomKey, 1, 0);
    grid->addWidget(edtCustomKey, 1, 1);
    grid->addWidget(lblCustomValue, 2, 0);
    grid->addWidget(edtCustomValue, 2, 1);

    connect(btnAddProp, &QPushButton::clicked, this, &TCustomPropertiesBox::add);
    connect(btnDelProp, &QPushButton::clicked, this, &TCustomPropertiesBox::remove);
    connect(btnPropUp, &QPushButton::clicked, this, [this] { move(-1); });
    connect(btnPropDown, &QPushButton::clicked, this, [this] { move(1); });
    connect(lvCustomKeyValue, &QTreeWidget::itemSelectionChanged, this, &TCustomPropertiesBox::selectionChanged);
    connect(edtCustomKey, &QLineEdit::textChanged, this, [this](const QString &text) { fieldEdited(0, text); });
    connect(edtCustomValue, &QLineEdit::textChanged, this, [this](const QString &text) { fieldEdited(1, text); });
    // Starts with no row selected, so the fields, Delete and both Move buttons are disabled.
    selectionChanged();
}

void TCustomPropertiesBox::fill()
{
    lvCustomKeyValue->clear();
    for (const TCustomInfo &property : fEditor.customProperties())
        lvCustomKeyValue->addTopLevelItem(new QTreeWidgetItem({property.key, property.value}));
    // clear() drops the selection, so the fields empty and only Add can stay enabled.
    selectionChanged();
}

int TCustomPropertiesBox::selectedRow() const
{
    const QList<QTreeWidgetItem *> selected = lvCustomKeyValue->selectedItems();
    // -1 means no row is selected.
    return selected.isEmpty() ? -1 : lvCustomKeyValue->indexOfTopLevelItem(selected.first());
}

void TCustomPropertiesBox::selectRow(int row)
{
    lvCustomKeyValue->clearSelection();
    // An out-of-range row, such as -1 after the only row is deleted, leaves nothing selected.
    if (QTreeWidgetItem *item = lvCustomKeyValue->topLevelItem(row)) {
        item->setSelected(true);
        // Also moves the current item, so keyboard navigation continues from the selected row.
        lvCustomKeyValue->setCurrentItem(item);
    }
    selectionChanged();
}

void TCustomPropertiesBox::store()
{
    TCustomInfoList properties;
    for (int i = 0; i < lvCustomKeyValue->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *item = lvCustomKeyValue->topLevelItem(i);
        // Rows are stored in list order, with empty and duplicate keys kept as they are.
        properties.append({item->text(0), item->text(1)});
    }
    fEditor.setCustomProperties(properties);
}

void TCustomPropertiesBox::add()
{
    // The limit is checked here as well as by disabling the button.
    if (lvCustomKeyValue->topLevelItemCount() >= MaximumCount)
        return;
    // A new row starts empty and is stored at once; it is then selected so that typing in the key
    // field fills it.
    lvCustomKeyValue->addTopLevelItem(new QTreeWidgetItem({QString(), QString()}));
    store();
    selectRow(lvCustomKeyValue->topLevelItemCount() - 1);
    edtCustomKey->setFocus();
}

void TCustomPropertiesBox::remove()
{
    const int row = selectedRow();
    if (row < 0)
        return;
    const QString key = lvCustomKeyValue->topLevelItem(row)->text(0);
    // Without a prompter, or when the answer is No, the row stays.
    if (!fPrompter
        || fPrompter->ask(Msg(CoverMessages::DeleteProperty, key), TPrompter::Buttons::YesNo) == TPrompter::Answer::No)
        return;
    delete lvCustomKeyValue->takeTopLevelItem(row);
    store();
    // Selects the row that moved into the deleted one's place, or the new last row. Deleting row 2
    // of 5 gives min(2, 3) = 2; deleting row 4 of 5 gives min(4, 3) = 3; deleting the only row
    // gives -1, which selects nothing.
    selectRow(std::min(row, lvCustomKeyValue->topLevelItemCount() - 1));
}

void TCustomPropertiesBox::move(int by)
{
    const int row = selectedRow();
    // by is -1 for up and +1 for down; a move past either end does nothing.
    const int other = row + by;
    if (row < 0 || other < 0 || other >= lvCustomKeyValue->topLevelItemCount())
        return;
    QTreeWidgetItem *a = lvCustomKeyValue->topLevelItem(row);
    QTreeWidgetItem *b = lvCustomKeyValue->topLevelItem(other);
    // Swaps the texts rather than the items; selectRow then puts the selection on other, which now
    // holds the moved row.
    for (int column : {0, 1}) {
        const QString text = a->text(column);
        a->setText(column, b->text(column));
        b->setText(column, text);
    }
    store();
    selectRow(other);
}

void TCustomPropertiesBox::selectionChanged()
{
    const int row = selectedRow();
    // Raised while setText fills the fields, because textChanged fires for set text too and
    // fieldEdited would otherwise write it back.
    fShowing = true;
    // Empty fields show what belongs there.
    edtCustomKey->setPlaceholderText(Msg(CoverMessages::CustomKeyHint));
    edtCustomValue->setPlaceholderText(Msg(CoverMessages::CustomValueHint));
    const QTreeWidgetItem *item = row >= 0 ? lvCustomKeyValue->topLevelItem(row) : nullptr;
    edtCustomKey->setText(item ? item->text(0) : QString());
    edtCustomValue->setText(item ? item->text(1) : QString());
    fShowing = false;
    updateButtons();
}

void TCustomPropertiesBox::fieldEdited(int column, const QString &text)
{
    const int row = selectedRow();
    // Skips text put there by selectionChanged and typing while no row is selected.
    if (fShowing || row < 0)
        return;
    QTreeWidgetItem *item = lvCustomKeyValue->topLevelItem(row);
    if (item->text(column) == text)
        return;
    item->setText(column, text);
    // Each keystroke that changes the text stores the whole list again.
    store();
}

void TCustomPropertiesBox::updateButtons()
{
    const int row = selectedRow();
    const int count = lvCustomKeyValue->topLevelItemCount();
    btnAddProp->setEnabled(count < MaximumCount);
    for (QWidget *widget :
         std::initializer_list<QWidget *>{btnDelProp, lblCustomKey, lblCustomValue, edtCustomKey, edtCustomValue})
        widget->setEnabled(row >= 0);
    btnPropUp->setEnabled(row > 0);
    // Down needs a row below: with 3 rows, row 2 cannot move down, just as row 0 cannot move up.
    btnPropDown->setEnabled(row >= 0 && row < count - 1);
}

bool TCustomPropertiesBox::eventFilter(QObject *watched, QEvent *event)
{
    // The Delete key is consumed even when no row is selected.
    if (watched == lvCustomKeyValue && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Delete) {
        remove();
        return true;
    }
    return QGroupBox::eventFilter(watched, event);
}
