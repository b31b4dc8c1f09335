#pragma once

#include "ui/cover/covertab.h"
#include "ui/cover/interfacetexts.h"

class QLineEdit;
class QTreeWidget;

// "International": the app's own texts in English and in the publisher's language.
class TInternationalTab : public TCoverTab {
    Q_OBJECT
public:
    TInternationalTab(TCoverEditor &editor, TPhonePreview &preview, QWidget *parent = nullptr);

    // Refills both lists; the preview shows the texts that are set.
    void fill() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct TList {
        QTreeWidget *list;
        QLineEdit *value;
        const TInterfaceText *rows;
        int count;
    };
    void addList(TList &list, const char *listName, const char *valueName, const QString &title,
                 const TInterfaceText *rows, int count);
    void rowSelected(const TList &list);
    void valueTyped(const TList &list);

    TList fMenus;
    TList fMessages;
};
