#include "ui/mainwindow.h"

#include "model/imageinfo.h"
#include "project/magazine.h"
#include "ui/editor/pagecanvas.h"
#include "ui/editor/pageeditor.h"
#include "ui/panels/pageaudiopanel.h"
#include "ui/panels/searchtextpanel.h"
#include "ui_mainwindow.h"

#include <QMenu>
#include <QMenuBar>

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
    for (QAction *action : fEditor->editActions()) {
        if (action)
            edit->addAction(action);
        else
            edit->addSeparator();
    }
    menuBar()->insertMenu(ui->miImage->menuAction(), edit);
}

void TfrmMain::ShowSearchTab()
{
    if (ui->pgcMain->currentWidget() == ui->tsCover)
        return;
    const bool shown = !ui->iemFiles->selectedRows().isEmpty() && TSearchTextPanel::appliesTo(ui->iemFiles->currentPage());
    ui->pgcMain->setTabVisible(ui->pgcMain->indexOf(ui->tsSearch), shown);
    if (!shown && ui->pgcMain->currentWidget() == ui->tsSearch)
        ui->pgcMain->setCurrentWidget(ui->tsPageView);
}
