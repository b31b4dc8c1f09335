#include "ui/mainwindow.h"

#include "model/imageinfo.h"
#include "project/magazine.h"
#include "ui/editor/pagecanvas.h"
#include "ui/editor/pageeditor.h"
#include "ui/pagelistmodel.h"
#include "ui/panels/pageaudiopanel.h"
#include "ui/panels/searchtextpanel.h"
#include "ui_mainwindow.h"

#include <QAction>
#include <QItemSelectionModel>
#include <QMenu>
#include <QMenuBar>
#include <QUndoStack>

// The page editor, the page audio and the search text sit in the window's tabs; they follow
// the page the list selects.
void TfrmMain::SetUpPageEditor()
{
    fEditor = new TPageEditor(*fMagazine, ui->pnlPageEditor);
    ui->layPageEditor->addWidget(fEditor);
    fPageAudio = new TPageAudioPanel(fEditor->context(), ui->pnlAudio);
    ui->layAudio->addWidget(fPageAudio);
    fSearchText = new TSearchTextPanel(fEditor->context(), ui->tsSearch);
    ui->laySearch->addWidget(fSearchText);
    fEditor->context().prompter = fPrompter;
    fEditor->context().dialogs = fDialogs;

    connect(this, &TfrmMain::currentPageChanged, this, [this](TImageInfo *page) {
        fEditor->setVisible(page != nullptr);
        fEditor->showPage(page);
        fPageAudio->showPage(page);
        if (ui->pgcMain->currentWidget() == ui->tsSearch)
            fSearchText->showPage(page);
    });
    connect(ui->pgcMain, &QTabWidget::currentChanged, this, [this] {
        if (ui->pgcMain->currentWidget() == ui->tsSearch)
            fSearchText->showPage(ui->iemFiles->currentPage());
    });
    connect(this, &TfrmMain::windowStateRefreshed, this, &TfrmMain::ShowSearchTab);
    fEditor->hide();

    auto *edit = new QMenu(tr("&Edit"), this);
    edit->setObjectName(QStringLiteral("miEdit"));
    SetUpUndoActions(edit);
    for (QAction *action : fEditor->editActions()) {
        if (action)
            edit->addAction(action);
        else
            edit->addSeparator();
    }
    menuBar()->insertMenu(ui->miImage->menuAction(), edit);
}

// Undo and Redo act on the magazine's history, whichever tab has the focus; their texts say
// what they undo. A step on another page than the shown one brings that page into view.
void TfrmMain::SetUpUndoActions(QMenu *edit)
{
    QUndoStack *history = fMagazine->undoStack();
    QAction *undo = history->createUndoAction(this, tr("&Undo"));
    undo->setObjectName(QStringLiteral("actUndo"));
    undo->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
    QAction *redo = history->createRedoAction(this, tr("&Redo"));
    redo->setObjectName(QStringLiteral("actRedo"));
    redo->setShortcuts({QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)});
    edit->addAction(undo);
    edit->addAction(redo);
    edit->addSeparator();

    const auto remember = [this](TImageInfo *page) { fHistoryPage = page; };
    connect(fMagazine.get(), &TMagazine::objectsChanged, this, remember);
    connect(fMagazine.get(), &TMagazine::pageChanged, this, remember);
    connect(this, &TfrmMain::currentPageChanged, this, [this] { fHistoryPage = nullptr; });
    // Runs after the stack's own slot: the step is undone or redone by now.
    for (QAction *action : {undo, redo})
        connect(action, &QAction::triggered, this, &TfrmMain::ShowHistoryPage);
}

void TfrmMain::ShowHistoryPage()
{
    TImageInfo *page = fHistoryPage;
    fHistoryPage = nullptr;
    const int row = page ? fMagazine->indexOf(page) : -1;
    if (row >= 0 && page != ui->iemFiles->currentPage())
        // Not setCurrentIndex: with Ctrl held from the shortcut, the view would toggle the row.
        ui->iemFiles->selectionModel()->setCurrentIndex(fModel->index(row), QItemSelectionModel::ClearAndSelect);
}

void TfrmMain::ShowSearchTab()
{
    if (ui->pgcMain->currentWidget() == ui->tsCover)
        return;
    const bool shown =
        !ui->iemFiles->selectedRows().isEmpty() && TSearchTextPanel::appliesTo(ui->iemFiles->currentPage());
    ui->pgcMain->setTabVisible(ui->pgcMain->indexOf(ui->tsSearch), shown);
    if (!shown && ui->pgcMain->currentWidget() == ui->tsSearch)
        ui->pgcMain->setCurrentWidget(ui->tsPageView);
}
