#include "ui/cover/covertab.h"

#include <QEvent>
#include <QHeaderView>
#include <QTreeWidget>

namespace {
class TColumnShares : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Resize)
            if (auto *list = qobject_cast<QTreeWidget *>(watched)) {
                const int width = list->viewport()->width();
                list->setColumnWidth(0, width * 40 / 100);
                list->setColumnWidth(1, width * 60 / 100);
            }
        return QObject::eventFilter(watched, event);
    }
};
} // namespace

void KeepColumnShares(QWidget *list)
{
    list->installEventFilter(new TColumnShares(list));
}
