/*
 * Shows two lists, menus and messages, each a two-column tree of English text and translation,
 * with one line edit below for the selected row. Selecting a row copies its translation, or its
 * English text when none is set, into the edit. A key release or typing in the edit stores its
 * text as that row's translation. The text goes through the editor, merged per row, and is also
 * put on the preview label. fill() rebuilds both lists from the editor's values.
 */
#include "ui/cover/internationaltab.h"

#include "ui/cover/covereditor.h"
#include "ui/cover/phonepreview.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTreeWidget>
#include <QVBoxLayout>

TInternationalTab::TInternationalTab(TCoverEditor &editor, TPhonePreview &preview, QWidget *parent)
    : TCoverTab(editor, preview, parent)
{
    setObjectName(QStringLiteral("tsInternational"));
    new QVBoxLayout(this);
    addList(fMenus, "lvInMenus", "edtMenuValue", tr("Menus:"), MenuTexts().data(), int(MenuTexts().size()));
    addList(fMessages, "lvInInformations", "edtInfoValue", tr("Messages:"), MessageTexts().data(),
            int(MessageTexts().size()));
}

void TInternationalTab::addList(TList &list, const char *listName, const char *valueName, const QString &title,
                                const TInterfaceText *rows, int count)
{
    list.list = new QTreeWidget(this);
    list.list->setObjectName(QLatin1String(listName));
    list.list->setHeaderLabels({tr("English"), tr("Your language")});
    list.list->setRootIsDecorated(false);
    KeepColumnShares(list.list);
    list.value = new QLineEdit(this);
    list.value->setObjectName(QLatin1String(valueName));
    list.rows = rows;
    list.count = count;
    layout()->addWidget(new QLabel(title, this));
    layout()->addWidget(list.list);
    layout()->addWidget(list.value);
    // The lambdas keep a pointer to the member TList, which lives as long as the tab.
    const TList *which = &list;
    connect(list.list, &QTreeWidget::currentItemChanged, this, [this, which] { rowSelected(*which); });
    // A key released in the field, not the text a selection puts there, stores the translation:
    // so even an arrow key makes the English text shown the row's translation.
    list.value->installEventFilter(this);
    connect(list.value, &QLineEdit::textEdited, this, [this, which] { valueTyped(*which); });
}

bool TInternationalTab::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyRelease)
        for (const TList *list : {&fMenus, &fMessages})
            if (watched == list->value)
                valueTyped(*list);
    return TCoverTab::eventFilter(watched, event);
}

void TInternationalTab::fill()
{
    const TProjectSettings &values = fEditor.values();
    for (const TList *list : {&fMenus, &fMessages}) {
        list->list->clear();
        for (int i = 0; i < list->count; ++i) {
            const TInterfaceText &row = list->rows[i];
            list->list->addTopLevelItem(new QTreeWidgetItem({row.english(), values.*row.field}));
            // An empty translation leaves the preview label's current text.
            if (!(values.*row.field).isEmpty())
                fPreview.setText(row.preview, values.*row.field);
        }
        // The rows are rebuilt, so no row is current and the edit starts empty.
        list->value->clear();
    }
}

void TInternationalTab::rowSelected(const TList &list)
{
    const QTreeWidgetItem *item = list.list->currentItem();
    if (!item)
        return;
    list.value->setText(item->text(1).isEmpty() ? item->text(0) : item->text(1));
}

void TInternationalTab::valueTyped(const TList &list)
{
    QTreeWidgetItem *item = list.list->currentItem();
    if (!item)
        return;
    // Row positions match the rows array because fill adds the rows in array order.
    const TInterfaceText &row = list.rows[list.list->indexOfTopLevelItem(item)];
    const QString text = list.value->text();
    // A key release that changes nothing, such as an arrow key over text that is already stored,
    // adds no edit.
    if (item->text(1) == text && (fEditor.values().*row.field) == text)
        return;
    item->setText(1, text);
    // The row's English text is the merge key, so keystrokes into the same row merge into one undo
    // step.
    fEditor.edit([&row, text](TProjectSettings &v) { v.*row.field = text; }, row.english());
    // Contact shows the text as typed; the others fall back to their English text.
    const bool asTyped = row.preview == TPreviewText::Contact;
    // Clearing the Start text puts its English text back on the preview; clearing Contact leaves
    // that label blank.
    fPreview.setText(row.preview, text.isEmpty() && !asTyped ? row.english() : text);
}
