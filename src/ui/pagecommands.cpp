// The page list commands of the main window.
#include "ui/mainwindow.h"

#include "app/messages.h"
#include "app/paths.h"
#include "app/prompter.h"
#include "settings/user.h"
#include "import/pagesources.h"
#include "project/magazine.h"
#include "ui/pagelistmodel.h"
#include "ui/windowmessages.h"
#include "ui_mainwindow.h"

#include <QScrollBar>

// The list stops painting while the magazine adds the pages. It paints again even when the add
// fails, because guarded catches and shows the failure.
void TfrmMain::AddPages(const QStringList &files, int resourceType, const QString &pdfPath)
{
    SetBusy(true);
    ui->iemFiles->setUpdatesEnabled(false);
    guarded([&] { fMagazine->AddPages(files, resourceType, pdfPath); });
    ui->iemFiles->setUpdatesEnabled(true);
    SetBusy(false);
    // An empty list adds nothing, so the shown page stays as it was.
    if (!files.isEmpty())
        ShowSelectedPage();
}

void TfrmMain::AddDroppedFiles(const QStringList &files)
{
    const TDroppedPages dropped = DroppedPages(files);
    // Pictures are added first; when there are none, AddPages only toggles the busy state.
    AddPages(dropped.pictures, PageTypeImage, {});
    if (dropped.pdfFile.isEmpty())
        return;
    // A dropped PDF goes through the PDF import, its file already chosen.
    UserSettings().loadPDFPath = dropped.pdfFile;
    actAddPDFExecute();
}

void TfrmMain::actAddImageFilesExecute()
{
    QStringList files;
    if (guarded([&] { files = TImageFromFile(*fPageSources, UserSettings()).LoadImages(); }))
        AddPages(files, PageTypeImage, {});
}

void TfrmMain::actAddImageFolderExecute()
{
    QStringList files;
    if (guarded([&] { files = TImageFromFolder(*fPageSources).LoadImages(); }))
        AddPages(files, PageTypeImage, {});
}

void TfrmMain::actAddPDFExecute()
{
    TImageFromPDF source(*fPageSources, UserSettings());
    QStringList files;
    // A failure, or a choice that yields no files, adds nothing.
    if (!guarded([&] { files = source.LoadImages(); }) || files.isEmpty())
        return;
    // A storage of 0 adds the pages as PDF pages with the PDF's path; any other value adds them as
    // plain pictures.
    AddPages(files, source.storage() == 0 ? PageTypePdf : PageTypeImage, source.pdfFile());
}

void TfrmMain::actSelectAllExecute()
{
    ui->iemFiles->selectAll();
    RefreshWindowState();
}

void TfrmMain::actMovefirstExecute()
{
    // The pages are passed in the order they were selected. After each move the view scrolls to
    // the topmost selected row for upward moves and to the bottommost for downward moves, so the
    // leading end of the moved block stays in sight.
    fMagazine->MoveSelectionToFirst(ui->iemFiles->selectionOrder());
    ui->iemFiles->scrollToSelection(true);
    RefreshWindowState();
}

void TfrmMain::actMoveupExecute()
{
    fMagazine->MoveSelectionUp(ui->iemFiles->selectionOrder());
    ui->iemFiles->scrollToSelection(true);
    RefreshWindowState();
}

void TfrmMain::actMovedownExecute()
{
    fMagazine->MoveSelectionDown(ui->iemFiles->selectionOrder());
    ui->iemFiles->scrollToSelection(false);
    RefreshWindowState();
}

void TfrmMain::actMovelastExecute()
{
    fMagazine->MoveSelectionToLast(ui->iemFiles->selectionOrder());
    ui->iemFiles->scrollToSelection(false);
    RefreshWindowState();
}

void TfrmMain::actRemoveExecute()
{
    const TImageInfoList selected = ui->iemFiles->selectionOrder();
    if (selected.isEmpty())
        return;
    if (fPrompter->ask(Msg(WindowMessages::RemoveSelectedPages), TPrompter::Buttons::YesNo) == TPrompter::Answer::No)
        return;
    // The list is rebuilt: it stays where it was instead of jumping to the top.
    QScrollBar *scroll = ui->iemFiles->verticalScrollBar();
    const int position = scroll->value();
    // The layout is redone at once, so the scroll bar's range fits the shorter list before the old
    // position is restored. A position past the new end is clamped by the scroll bar.
    fMagazine->RemovePages(selected);
    ui->iemFiles->doItemsLayout();
    scroll->setValue(position);
    RefreshWindowState();
}

void TfrmMain::actClearExecute()
{
    // An empty magazine asks nothing.
    if (fMagazine->pageCount() == 0)
        return;
    if (fPrompter->ask(Msg(WindowMessages::RemoveAllPages), TPrompter::Buttons::YesNo) == TPrompter::Answer::No)
        return;
    fMagazine->ClearPages();
    fMagazine->markModified(); // the refresh clears it again: without pages there is nothing to save
    RefreshWindowState();
    ShowSelectedPage();
}

void TfrmMain::actConfigExecute()
{
    if (ui->pgcMain->currentWidget() == ui->tsCover)
        return;
    // The cover tab is shown and made current before the page view and search tabs are hidden.
    // Hiding the current tab would make the tab widget switch to another one.
    ui->pgcMain->setTabVisible(ui->pgcMain->indexOf(ui->tsCover), true);
    ui->pgcMain->setCurrentWidget(ui->tsCover);
    ui->pgcMain->setTabVisible(ui->pgcMain->indexOf(ui->tsPageView), false);
    ui->pgcMain->setTabVisible(ui->pgcMain->indexOf(ui->tsSearch), false);
}

void TfrmMain::actCloseConfigExecute()
{
    if (ui->pgcMain->currentWidget() != ui->tsCover)
        return;
    // This keeps the same order as opening: the page view is shown and made current before the
    // cover tab is hidden.
    ui->pgcMain->setTabVisible(ui->pgcMain->indexOf(ui->tsPageView), true);
    ui->pgcMain->setCurrentWidget(ui->tsPageView);
    ui->pgcMain->setTabVisible(ui->pgcMain->indexOf(ui->tsCover), false);
    // The search tab returns where its rule allows it, applied by the refresh's observers.
    RefreshWindowState();
}
