#pragma once

#include <QWidget>

class TCoverEditor;
class TPhonePreview;
class QTreeWidget;

// One tab of the cover settings: it fills its fields from the editor's values and sends every
// change to the editor, keeping the phone preview in step.
class TCoverTab : public QWidget {
    Q_OBJECT
public:
    TCoverTab(TCoverEditor &editor, TPhonePreview &preview, QWidget *parent = nullptr)
        : QWidget(parent), fEditor(editor), fPreview(preview)
    {
    }

    // Shows the values without sending them back as edits.
    virtual void fill() = 0;

protected:
    TCoverEditor &fEditor;
    TPhonePreview &fPreview;
};

// Column widths of the tab's lists: 40 and 60 percent of the list's width, whenever it is resized.
void KeepColumnShares(QTreeWidget *list);
