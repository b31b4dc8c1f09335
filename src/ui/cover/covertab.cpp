#include "ui/cover/covertab.h"

#include <QEvent>
#include <QResizeEvent>
#include <QTreeWidget>

namespace {
class TColumnShares : public QObject {
public:
    using QObject::QObject;

protected:
    // Watches the viewport: the list's own resize comes before the viewport has its new width,
    // and a list first shown on a hidden tab would keep the shares of a default-sized viewport.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Resize)
            if (auto *list = qobject_cast<QTreeWidget *>(watched->parent())) {
                const int width = static_cast<QResizeEvent *>(event)->size().width();
                list->setColumnWidth(0, width * 40 / 100);
                list->setColumnWidth(1, width * 60 / 100);
            }
        return QObject::eventFilter(watched, event);
    }
};
} // namespace

void KeepColumnShares(QTreeWidget *list)
{
    list->viewport()->installEventFilter(new TColumnShares(list));
}
