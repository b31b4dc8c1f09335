/*
 * Builds the page editor widget: the zoom bar on top, then the canvas, a column of tool buttons
 * and a fixed-width side panel (Position fields over a stack of property panels), with a media
 * warning label at the bottom. Canvas signals are routed to the editor's handlers, and the
 * magazine's objectsChanged refreshes the canvas and panels, but only for the shown page. The tool
 * button group uses the object type codes 0 to 5 as ids plus SelectionToolId. The toolChanged
 * handler keeps the checked button matched to the canvas's tool when the canvas switches tools on
 * its own. enableEditActions recomputes the Edit commands whenever the page, the selection or the
 * enabled state changes.
 */
#include "ui/editor/pageeditor.h"

#include "model/imageinfo.h"
#include "project/magazine.h"
#include "ui/editor/canvasgeometry.h"
#include "ui/editor/pagecanvas.h"
#include "ui/editor/tools/objecttool.h"
#include "ui/editor/tools/selectiontool.h"
#include "ui/editor/zoombar.h"
#include "ui/inputdialogs.h"
#include "ui/panels/audiopanel.h"
#include "ui/panels/gifpanel.h"
#include "ui/panels/imagepanel.h"
#include "ui/panels/linkpanel.h"
#include "ui/panels/positionpanel.h"
#include "ui/panels/textpanel.h"
#include "ui/panels/videopanel.h"

#include <QAction>
#include <QButtonGroup>
#include <QColorDialog>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QStackedWidget>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// The tool group's id of btnDefault; the object tools use their type codes.
constexpr int SelectionToolId = 100;
} // namespace

// The zoom bar is handed fCanvas, which is already built because fCanvas is declared before
// fZoomBar in the class.
TPageEditor::TPageEditor(TMagazine &magazine, QWidget *parent)
    : QWidget(parent),
      fMagazine(magazine),
      fContext(magazine),
      fCanvas(new TPageCanvas(this)),
      fZoomBar(new TZoomBar(fCanvas, this))
{
    setObjectName(QStringLiteral("pnlEditPage"));
    // A cancelled dialog gives an invalid colour, so the current colour is returned instead and
    // callers always get a usable value.
    fContext.chooseColor = [](QWidget *parent, const QColor &current) {
        const QColor chosen = QColorDialog::getColor(current, parent);
        return chosen.isValid() ? chosen : current;
    };
    fContext.inputText = [](QWidget *parent, const QString &text) { return InputText(text, parent); };

    // Each action is owned by and added to the editor, so its shortcut only works while the editor
    // or one of its children has the focus.
    const auto action = [this](const QString &text, const char *name, QKeySequence key = {}) {
        auto *act = new QAction(text, this);
        act->setObjectName(QLatin1String(name));
        act->setShortcut(key);
        // Keys act while the editor has the focus; text fields keep their own copy and paste.
        act->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        addAction(act);
        return act;
    };
    // Cut, Copy and Paste use the platform's standard keys; Delete object and Edit text get no
    // shortcut here.
    actCut = action(tr("Cut object"), "actCutObject", QKeySequence::Cut);
    actCopy = action(tr("Copy object"), "actCopyObject", QKeySequence::Copy);
    actPaste = action(tr("Paste object"), "actPasteObject", QKeySequence::Paste);
    actDuplicate = action(tr("Duplicate object"), "actDuplicateObject", QKeySequence(Qt::CTRL | Qt::Key_D));
    actDeleteObject = action(tr("Delete object"), "actDeleteObject");
    actEditText = action(tr("Edit text..."), "actEditText");
    connect(actCut, &QAction::triggered, this, &TPageEditor::cutSelected);
    connect(actCopy, &QAction::triggered, this, &TPageEditor::copySelected);
    connect(actPaste, &QAction::triggered, this, &TPageEditor::paste);
    connect(actDuplicate, &QAction::triggered, this, &TPageEditor::duplicateSelected);
    connect(actDeleteObject, &QAction::triggered, this, &TPageEditor::deleteSelected);
    connect(actEditText, &QAction::triggered, this, &TPageEditor::editText);

    // buildLayout must come first: connectCanvas, EnableObjectTools and showSelection use the
    // buttons, panels and label it creates.
    buildLayout();
    connectCanvas();
    connect(&fMagazine, &TMagazine::objectsChanged, this, &TPageEditor::objectsChanged);
    // When the shown page is no longer in the magazine's list (indexOf gives -1), the editor drops
    // it and shows no page rather than keep a pointer to a removed page.
    connect(&fMagazine, &TMagazine::pageListChanged, this, [this] {
        if (fPage && fMagazine.indexOf(fPage) < 0)
            showPage(nullptr);
    });
    // The editor starts with the object tools off. showSelection ignores its argument and resets
    // the panels to the empty page with the Position fields disabled.
    EnableObjectTools(false);
    showSelection(-1);
}

TPageEditor::~TPageEditor() = default;

void TPageEditor::buildLayout()
{
    auto *middle = new QHBoxLayout;
    middle->setContentsMargins(0, 0, 0, 0);
    middle->setSpacing(2);
    // The canvas has stretch 1, so it takes all the width the tool bar and the 280-pixel side
    // panel leave.
    middle->addWidget(fCanvas, 1);
    middle->addWidget(buildToolBar());
    middle->addWidget(buildSidePanel());

    lblMediaWarning = new QLabel(this);
    lblMediaWarning->setObjectName(QStringLiteral("lblMediaWarning"));
    lblMediaWarning->setStyleSheet(QStringLiteral("color: #a01e1e;"));
    lblMediaWarning->setWordWrap(true);
    // The label stays hidden until unreadableMediaChanged reports at least one file.
    lblMediaWarning->hide();

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(fZoomBar);
    layout->addLayout(middle, 1);
    layout->addWidget(lblMediaWarning);
}

QWidget *TPageEditor::buildToolBar()
{
    auto *bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("clbrEditPage"));
    auto *layout = new QVBoxLayout(bar);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    // In an exclusive group, checking one tool unchecks the others; ids are SelectionToolId for
    // btnDefault and the type code for each object tool.
    fTools = new QButtonGroup(this);
    fTools->setExclusive(true);
    const auto button = [bar, layout](const QString &name, const QString &hint) {
        auto *tool = new QToolButton(bar);
        tool->setObjectName(name);
        tool->setToolTip(hint);
        tool->setText(hint);
        tool->setToolButtonStyle(Qt::ToolButtonTextOnly);
        tool->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        layout->addWidget(tool);
        return tool;
    };
    btnDefault = button(QStringLiteral("btnDefault"), tr("Select and operate graphs"));
    // The tooltip keeps the long hint while the visible text is shortened.
    btnDefault->setText(tr("Select"));
    btnDefault->setCheckable(true);
    btnDefault->setChecked(true);
    fTools->addButton(btnDefault, SelectionToolId);
    // There is one button per canvas kind tool, in type order; its id equals its type, so
    // toolChanged can find the button again from the tool's type.
    for (int type = 0; type < 6; ++type) {
        TObjectTool *kind = fCanvas->kindTool(type);
        QToolButton *tool = button(kind->buttonName(), kind->hint());
        tool->setCheckable(true);
        fTools->addButton(tool, type);
    }
    // btnDeleteLines is neither checkable nor in the group; it deletes the selection just as the
    // Delete object action does.
    btnDeleteLines = button(QStringLiteral("btnDeleteLines"), tr("Delete"));
    layout->addStretch();
    connect(fTools, &QButtonGroup::idClicked, this, [this](int type) {
        // A null tool gives the canvas its selection tool. The focus moves to the canvas so that
        // keys such as Escape reach the active tool.
        fCanvas->setTool(type == SelectionToolId ? nullptr : fCanvas->kindTool(type));
        fCanvas->setFocus();
    });
    connect(btnDeleteLines, &QToolButton::clicked, this, &TPageEditor::deleteSelected);
    return bar;
}

QWidget *TPageEditor::buildSidePanel()
{
    auto *side = new QWidget(this);
    side->setObjectName(QStringLiteral("pnlProperty"));
    side->setFixedWidth(280);
    auto *layout = new QVBoxLayout(side);
    layout->setContentsMargins(2, 0, 2, 0);
    auto *positionTitle = new QLabel(tr("Position"), side);
    positionTitle->setStyleSheet(QStringLiteral("font-weight: bold;"));
    fPosition = new TPositionPanel(side);
    fPropertiesTitle = new QLabel(tr("Properties"), side);
    fPropertiesTitle->setStyleSheet(QStringLiteral("font-weight: bold;"));
    nbProperty = new QStackedWidget(side);
    nbProperty->setObjectName(QStringLiteral("nbProperty"));
    // Page 0 of the stack is an empty widget for "nothing selected", so the panel for type t sits
    // at index t + 1, as refreshPanels expects.
    auto *empty = new QWidget(nbProperty);
    empty->setObjectName(QStringLiteral("Default"));
    nbProperty->addWidget(empty);
    // refreshPanels indexes fPanels by type code, so this order (link, text, image, audio, video,
    // gif) must match the type codes.
    fPanels = {new TLinkPanel(fContext, nbProperty),  new TTextPanel(fContext, nbProperty),
               new TImagePanel(fContext, nbProperty), new TAudioPanel(fContext, nbProperty),
               new TVideoPanel(fContext, nbProperty), new TGifPanel(fContext, nbProperty)};
    for (TPropertyPanel *panel : fPanels)
        nbProperty->addWidget(panel);
    layout->addWidget(positionTitle);
    layout->addWidget(fPosition);
    layout->addWidget(fPropertiesTitle);
    layout->addWidget(nbProperty, 1);
    // A box typed into the Position fields goes through the same objectChanged path as a box
    // dragged on the canvas, applied to the current selection.
    connect(fPosition, &TPositionPanel::boxTyped, this,
            [this](const QRectF &box) { objectChanged(fCanvas->selectedHandle(), box); });
    return side;
}

void TPageEditor::connectCanvas()
{
    connect(fCanvas, &TPageCanvas::objectDrawn, this, &TPageEditor::objectDrawn);
    // The canvas reports whole page pixels; they are widened to QRectF because objectChanged also
    // takes the fractional boxes the Position fields give.
    connect(fCanvas, &TPageCanvas::objectChanged, this,
            [this](int handle, const QRect &box) { objectChanged(handle, QRectF(box)); });
    // During a drag only the Position fields follow the box; the object itself changes when
    // objectChanged arrives at the end.
    connect(fCanvas, &TPageCanvas::objectDragged, this,
            [this](int, const QRect &box) { fPosition->showBox(QRectF(box), fCanvas->pageSize()); });
    connect(fCanvas, &TPageCanvas::selectionChanged, this, &TPageEditor::showSelection);
    connect(fCanvas, &TPageCanvas::objectDoubleClicked, this, &TPageEditor::objectDoubleClicked);
    connect(fCanvas, &TPageCanvas::deletePressed, this, &TPageEditor::deleteSelected);
    connect(fCanvas, &TPageCanvas::nudgeRequested, this, &TPageEditor::nudgeSelected);
    connect(fCanvas, &TPageCanvas::toolChanged, this, [this] {
        // Any tool other than the selection tool is treated as an object tool, whose type gives
        // the button id; if no button has that id, the check state stays as it is.
        const int type = fCanvas->tool() == &fCanvas->selectionTool()
                             ? SelectionToolId
                             : int(static_cast<TObjectTool *>(fCanvas->tool())->type());
        if (QAbstractButton *pressed = fTools->button(type))
            pressed->setChecked(true);
    });
    connect(fCanvas, &TPageCanvas::unreadableMediaChanged, this, [this](const QStringList &files) {
        // One file gets the singular message, several are joined with commas; an empty list leaves
        // an empty text behind the hidden label.
        lblMediaWarning->setText(files.size() == 1
                                     ? tr("This file cannot be read; its placeholder is shown: %1").arg(files.first())
                                     : tr("These files cannot be read; their placeholders are shown: %1")
                                           .arg(files.join(QStringLiteral(", "))));
        lblMediaWarning->setVisible(!files.isEmpty());
    });
}

void TPageEditor::showPage(TImageInfo *page)
{
    fPage = page;
    // The tool is reset before the page changes, so a drawing tool chosen on one page does not
    // carry over to the next.
    fCanvas->setTool(nullptr);
    fCanvas->showPage(page);
    // Passing page alone is not enough: EnableObjectTools also requires the canvas to have read
    // the picture.
    EnableObjectTools(page != nullptr);
}

void TPageEditor::EnableObjectTools(bool on)
{
    // For example, a page is given but its picture cannot be read: hasPage is false, so every
    // object tool stays disabled.
    on = on && fCanvas->hasPage();
    for (QAbstractButton *button : fTools->buttons())
        if (button != btnDefault)
            button->setEnabled(on);
    // showPage leaves nothing selected, so after a page change the Delete button is off until an
    // object is selected.
    btnDeleteLines->setEnabled(on && fCanvas->selectedHandle() >= 0);
    enableEditActions();
}

void TPageEditor::objectsChanged(TImageInfo *page)
{
    // Changes to other pages are ignored. The canvas rebuilds its objects from the shown page's
    // records.
    if (page != fPage)
        return;
    fCanvas->refreshObjects();
    // While a panel is making its own change, its fields are not refilled, so text being typed is
    // not overwritten. The Position box and the shown panel page still update.
    refreshPanels(!fContext.panelEditing);
}

void TPageEditor::showSelection(int handle)
{
    Q_UNUSED(handle);
    refreshPanels(true);
}

void TPageEditor::refreshPanels(bool refill)
{
    const int handle = fCanvas->selectedHandle();
    // For handle -1 the type is fetched but never used, because of the early return below.
    const int type = fCanvas->objectType(handle);
    const bool selected = handle >= 0 && fPage;
    fPosition->setFieldsEnabled(selected);
    btnDeleteLines->setEnabled(selected);
    enableEditActions();
    if (!selected) {
        nbProperty->setCurrentIndex(0);
        return;
    }
    // The Position fields show the stored record's geometry, not a preview box the canvas may be
    // drawing.
    const TEmbeddedInfo *info = fPage->embeddedInfos().getEmbeddedInfo(handle);
    fPosition->showBox(QRectF(info->left(), info->top(), info->width(), info->height()), fCanvas->pageSize());
    // The +1 skips the empty page at index 0.
    nbProperty->setCurrentIndex(type + 1);
    if (refill)
        fPanels[size_t(type)]->fill(fPage, handle);
}

void TPageEditor::changeEvent(QEvent *event)
{
    // The Edit menu's commands act through their shortcuts even while the editor is off.
    if (event->type() == QEvent::EnabledChange)
        enableEditActions();
    // The base class still gets the event for its own handling.
    QWidget::changeEvent(event);
}

void TPageEditor::enableEditActions()
{
    // Copy, cut, duplicate and delete need an enabled editor, a page and a selection. Edit text
    // also needs a text object. Paste needs a readable page and a non-empty clipboard, but no
    // selection.
    const bool selected = isEnabled() && fPage && fCanvas->selectedHandle() >= 0;
    actCopy->setEnabled(selected);
    actCut->setEnabled(selected);
    actDuplicate->setEnabled(selected);
    actDeleteObject->setEnabled(selected);
    actEditText->setEnabled(selected && fCanvas->objectType(fCanvas->selectedHandle()) == et_Text);
    actPaste->setEnabled(isEnabled() && fCanvas->hasPage() && !fClipboard.isEmpty());
}

QList<QAction *> TPageEditor::editActions() const
{
    // The nullptr puts a separator between Delete object and Edit text.
    return {actCut, actCopy, actPaste, actDuplicate, actDeleteObject, nullptr, actEditText};
}
