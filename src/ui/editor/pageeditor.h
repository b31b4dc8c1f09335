#pragma once

#include "ui/editor/objectclipboard.h"
#include "ui/panels/editorcontext.h"

#include <QWidget>

#include <array>

class QAbstractButton;
class QAction;
class QButtonGroup;
class QLabel;
class QStackedWidget;
class QToolButton;
class TImageInfo;
class TMagazine;
class TPageCanvas;
class TPositionPanel;
class TPropertyPanel;
class TZoomBar;

// The "Page view" editor: the zoom bar, the canvas with the page and its objects, the tool
// bar of object tools, and the side panel with the Position fields and the property pages.
// It shows the page the main window selects, observes the magazine, and makes every change
// through the magazine's undoable steps.
class TPageEditor : public QWidget {
    Q_OBJECT
public:
    TPageEditor(TMagazine &magazine, QWidget *parent = nullptr);
    ~TPageEditor() override;

    TEditorContext &context() { return fContext; }
    TPageCanvas *canvas() const { return fCanvas; }
    TZoomBar *zoomBar() const { return fZoomBar; }
    TImageInfo *page() const { return fPage; }

    // Shows page (nullptr: none) with nothing selected.
    void showPage(TImageInfo *page);
    // The tool buttons and the delete button follow whether a page is selected.
    void EnableObjectTools(bool on);

    // Moves the selected object by delta page pixels, keeping it on the page.
    void nudgeSelected(const QPoint &delta);

    // The commands of the Edit menu, in menu order (nullptr: a separator).
    QList<QAction *> editActions() const;

    QAction *actCopy;
    QAction *actCut;
    QAction *actPaste;
    QAction *actDuplicate;
    QAction *actDeleteObject;
    QAction *actEditText;

protected:
    void changeEvent(QEvent *event) override;

private:
    void buildLayout();
    QWidget *buildToolBar();
    QWidget *buildSidePanel();
    void connectCanvas();
    // Objects of a page changed (an edit, undo or redo): the canvas and the panels follow.
    void objectsChanged(TImageInfo *page);
    void showSelection(int handle);
    void refreshPanels(bool refill);
    void enableEditActions();
    // editoractions.cpp
    void objectDrawn(int type, const QRect &box);
    void objectChanged(int handle, const QRectF &box);
    void objectDoubleClicked(int handle);
    void deleteSelected();
    void copySelected();
    void cutSelected();
    void paste();
    void duplicateSelected();
    void pasteShifted(const QPointF &shift);
    void editText();

    TMagazine &fMagazine;
    TEditorContext fContext;
    TImageInfo *fPage = nullptr;
    TPageCanvas *fCanvas;
    TZoomBar *fZoomBar;
    QButtonGroup *fTools;
    QToolButton *btnDefault;
    QToolButton *btnDeleteLines;
    TPositionPanel *fPosition;
    QLabel *fPropertiesTitle;
    QStackedWidget *nbProperty;
    std::array<TPropertyPanel *, 6> fPanels{};
    QLabel *lblMediaWarning;
    TObjectClipboard fClipboard;
    bool fEditing = false; // a panel's own change: its fields are not refilled
};
