#pragma once

#include <QString>
#include <QWidget>

// One page of the build wizard. The wizard shows the page's first problem in its header and
// enables Next from the page's own rule; the page says when any of its fields changed.
class TPublishPage : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;

    // The text of the first problem found on the page; empty when there is none.
    virtual QString hint() const = 0;
    virtual bool canGoNext() const = 0;
    // The wizard has just shown text (maybe empty) as the page's hint.
    virtual void hintShown(const QString &text) { Q_UNUSED(text); }

signals:
    void changed();
};

// Filters of the wizard's file dialogs; the icons use the pictures' filter (ImageFileFilter).
inline const QString KeyStoreFileFilter = QStringLiteral("Key store files(*.key)");
inline const QString ApkFileFilter = QStringLiteral("Android app file(*.apk)");

// The folder of path (with a trailing separator), or fallback when path is empty.
QString FolderOf(const QString &path, const QString &fallback = {});
