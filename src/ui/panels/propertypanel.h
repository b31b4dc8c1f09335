#pragma once

#include "model/embeddedinfo.h"
#include "ui/panels/editorcontext.h"

#include <QScopedValueRollback>
#include <QWidget>

#include <optional>

class QLineEdit;
class TImageInfo;

// One page of the "Properties" notebook: shows the selected object's values and writes each
// change into it at once, as one undoable step. Filling never changes the object.
class TPropertyPanel : public QWidget {
    Q_OBJECT
public:
    TPropertyPanel(TEditorContext &context, QWidget *parent = nullptr);

    // Shows the object at handle on page (none: the panel keeps its controls, edits nothing).
    void fill(TImageInfo *page, int handle);

protected:
    virtual void fillFrom(const TEmbeddedInfo &info) = 0;

    const TEmbeddedInfo *object() const;
    bool filling() const { return fFilling; }
    // Changes the selected object through one step; nothing without a selected object.
    // Changes with the same merge key in a row (typing into one field) make one step.
    template <typename T>
    void edit(const QString &what, const std::function<void(T &)> &change, const QString &mergeKey = {})
    {
        if (fFilling || !object())
            return;
        const QScopedValueRollback<bool> editing(fContext.panelEditing, true);
        fContext.edits.editObject(
            fPage, fHandle, what, [&](TEmbeddedInfo &info) { change(static_cast<T &>(info)); }, mergeKey);
    }
    // A file dialog started in the folder of remembered; the chosen path is remembered.
    QString chooseFile(QString &remembered, const QString &filter);
    // "Page index:" fields show the stored page destination counted from 1.
    static QString pageNumberText(const QString &destination);
    // The destination of a typed page number, or nothing when the text is not a whole number.
    static std::optional<QString> destinationOf(const QString &typed);

    TEditorContext &fContext;

private:
    TImageInfo *fPage = nullptr;
    int fHandle = -1;
    bool fFilling = false;
};

// The shown hint in an empty web-address field; never stored.
extern const QString HintAddress;
