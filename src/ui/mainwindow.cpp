/*
 * TfrmMain is the main window that edits a magazine's page list. It owns the magazine, a thumbnail
 * loader and the page-list model that shows the pages through them. Menu actions and their mirror
 * buttons lead to handler methods. Magazine signals for modification, page-list, busy and progress
 * changes lead to RefreshWindowState, SetBusy and the status bar. RefreshWindowState recomputes
 * which commands are enabled and what the status text says. The prompter, dialogs and page-source
 * dialogs can be swapped by tests, with the window's own objects used whenever null is set.
 * Localization and the loading of custom properties wait for the first show, and closing asks to
 * save before settings are written.
 */
#include "ui/mainwindow.h"

#include "app/browser.h"
#include "app/apperror.h"
#include "app/folders.h"
#include "app/messages.h"
#include "app/paths.h"
#include "settings/user.h"
#include "import/pagesources.h"
#include "model/custommanager.h"
#include "device/adbtool.h"
#include "project/magazine.h"
#include "project/settingsrecord.h"
#include "ui/device/devicemenu.h"
#include "ui/cover/covereditor.h"
#include "ui/cover/coversettings.h"
#include "ui/editor/pageeditor.h"
#include "ui/localize.h"
#include "ui/messageprompter.h"
#include "ui/pagelistmodel.h"
#include "ui/pdf/pagesourcewindows.h"
#include "ui/thumbnaildelegate.h"
#include "ui/thumbnailloader.h"
#include "ui/windowdialogs.h"
#include "ui/windowmessages.h"
#include "ui/windowstate.h"
#include "ui_mainwindow.h"

#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QProgressBar>
#include <QStyle>

// fModel is built from fMagazine and fLoader, so both must already exist. Members are initialized
// in declaration order, not in the order of this list.
TfrmMain::TfrmMain(QWidget *parent)
    : QMainWindow(parent),
      ui(std::make_unique<Ui::TfrmMain>()),
      fMagazine(std::make_unique<TMagazine>()),
      fLoader(
          new TThumbnailLoader(QSize(TThumbnailDelegate::ThumbnailWidth, TThumbnailDelegate::ThumbnailHeight), this)),
      fModel(new TPageListModel(fMagazine.get(), fLoader, this)),
      fOwnPrompter(std::make_unique<TMessageBoxPrompter>(this)),
      fOwnDialogs(std::make_unique<TStandardDialogs>()),
      fPrompter(fOwnPrompter.get()),
      fDialogs(fOwnDialogs.get()),
      fOwnPageSources(std::make_unique<TPageSourceWindows>(UserSettings(), *fOwnPrompter, this)),
      fPageSources(fOwnPageSources.get())
{
    ui->setupUi(this);
    // The page list shares this window's loader with the model, so thumbnail requests and the
    // progress bar below follow one queue.
    ui->iemFiles->setPageModel(fModel, fLoader);
    // The thumbnail pane keeps its width when the window is resized, and the editor pane takes all
    // the growth. The pane starts 60 pixels wider than one thumbnail.
    ui->spltMain->setStretchFactor(0, 0);
    ui->spltMain->setStretchFactor(1, 1);
    ui->spltMain->setSizes({TThumbnailDelegate::ThumbnailWidth + 60, 900});

    fStatus = new QLabel(this);
    fStatus->setObjectName(QStringLiteral("lblStatus"));
    ui->stbMain->addWidget(fStatus, 1);
    fThumbnailProgress = new QProgressBar(this);
    fThumbnailProgress->setObjectName(QStringLiteral("pbThumbnails"));
    fThumbnailProgress->setMaximumWidth(180);
    fThumbnailProgress->setFormat(tr("Thumbnails %v/%m"));
    // The bar stays hidden until thumbnailProgress finds pending thumbnails.
    fThumbnailProgress->hide();
    ui->stbMain->addPermanentWidget(fThumbnailProgress);

    // Ctrl+A and Delete act on the page list only; the menus show them all the same.
    ui->iemFiles->addAction(ui->actSelectAll);
    ui->iemFiles->addAction(ui->actRemove);
    // These commands stay off until RefreshWindowState finds pages or changes.
    ui->actSaveProject->setEnabled(false);
    ui->actExportProject->setEnabled(false);
    ui->actBuild->setEnabled(false);
    // ShowOrHideRunMenu in FirstShow decides whether the Run menu appears.
    ui->miRun->menuAction()->setVisible(false);
    // The device menu gets the current dialogs now; setDialogs passes on later replacements.
    fDeviceMenu = new TDeviceMenu(ui->miRun, ui->pnlInstallApk, AdbTool(), UserSettings(), fDialogs, this);
    setAcceptDrops(true);
    const auto icon = [this](QAction *action, QStyle::StandardPixmap pixmap) {
        action->setIcon(style()->standardIcon(pixmap));
    };
    // Icons are set before connectActions, because BindButton copies an action's icon only once,
    // when it binds a button.
    icon(ui->actAddImageFiles, QStyle::SP_FileIcon);
    icon(ui->actAddImageFolder, QStyle::SP_DirIcon);
    icon(ui->actAddPDF, QStyle::SP_FileDialogContentsView);
    icon(ui->actLoadProject, QStyle::SP_DialogOpenButton);
    icon(ui->actSaveProject, QStyle::SP_DialogSaveButton);
    icon(ui->actBuild, QStyle::SP_MediaPlay);
    icon(ui->actConfig, QStyle::SP_FileDialogInfoView);
    icon(ui->actHelp, QStyle::SP_DialogHelpButton);
    icon(ui->actMoveup, QStyle::SP_ArrowUp);
    icon(ui->actMovedown, QStyle::SP_ArrowDown);
    icon(ui->actRemove, QStyle::SP_TrashIcon);
    connectActions();
    SetUpPageEditor();

    // The magazine owns its project settings; the settings record keeps the last ones.
    FollowProjectSettings(*fMagazine, UserSettings());
    // The cover settings edit the project's values like any other edit of the magazine.
    fCoverSettings = new TCoverSettings(*new TCoverEditor(*fMagazine, this), ui->pnlCoverSetting);
    ui->pnlCoverSetting->layout()->addWidget(fCoverSettings);
    fCoverSettings->setPrompter(fPrompter);
    fCoverSettings->setDialogs(fDialogs);
    connect(fCoverSettings, &TCoverSettings::openRequested, this, [](const QString &address) { OpenLink(address); });
    // Loading a project refills the cover tab from the new project's values.
    connect(this, &TfrmMain::projectLoaded, fCoverSettings, &TCoverSettings::FillCoverSettings);

    // mkpath creates missing parent folders and does nothing when the folder exists.
    QDir().mkpath(DataFolder() + QStringLiteral("Magazines"));
    QDir().mkpath(DataFolder() + QStringLiteral("Projects"));
    // This runs last, so the restored splitter sizes replace the defaults set above.
    RestoreWindowState(this, ui->spltMain);
}

TfrmMain::~TfrmMain()
{
    // The page list refers to the records; it goes before the magazine releases them.
    ui->iemFiles->setModel(nullptr);
    // Child objects are deleted only in the QObject base destructor, after fMagazine has been
    // destroyed. Deleting the model here ends it while the magazine still exists; deletion also
    // removes it from the children, so it is not deleted twice.
    delete fModel;
    fMagazine.reset();
}

void TfrmMain::setPrompter(TPrompter *prompter)
{
    // Null restores the window's own prompter. The editor and the cover settings get the same
    // prompter, so every message goes through one place.
    fPrompter = prompter ? prompter : fOwnPrompter.get();
    fEditor->context().prompter = fPrompter;
    fCoverSettings->setPrompter(fPrompter);
}

void TfrmMain::setDialogs(TWindowDialogs *dialogs)
{
    fDialogs = dialogs ? dialogs : fOwnDialogs.get();
    fDeviceMenu->setDialogs(fDialogs);
    fEditor->context().dialogs = fDialogs;
    fCoverSettings->setDialogs(fDialogs);
}

void TfrmMain::setPageSourceDialogs(TPageSourceDialogs *dialogs)
{
    fPageSources = dialogs ? dialogs : fOwnPageSources.get();
}

namespace {
void BindButton(QAbstractButton *button, QAction *action)
{
    // A click triggers the action. Each later change to the action copies its enabled state and
    // tooltip to the button, but the icon is copied only here.
    QObject::connect(button, &QAbstractButton::clicked, action, &QAction::trigger);
    QObject::connect(action, &QAction::changed, button, [button, action] {
        button->setEnabled(action->isEnabled());
        button->setToolTip(action->toolTip());
    });
    button->setEnabled(action->isEnabled());
    button->setIcon(action->icon());
}
} // namespace

void TfrmMain::connectActions()
{
    // Wraps a member-function pointer in a lambda, so each handler can be connected with a single
    // line.
    const auto on = [this](QAction *action, void (TfrmMain::*handler)()) {
        connect(action, &QAction::triggered, this, [this, handler] { (this->*handler)(); });
    };
    on(ui->actAddImageFiles, &TfrmMain::actAddImageFilesExecute);
    on(ui->actAddImageFolder, &TfrmMain::actAddImageFolderExecute);
    on(ui->actAddPDF, &TfrmMain::actAddPDFExecute);
    on(ui->actSelectAll, &TfrmMain::actSelectAllExecute);
    on(ui->actMovefirst, &TfrmMain::actMovefirstExecute);
    on(ui->actMoveup, &TfrmMain::actMoveupExecute);
    on(ui->actMovedown, &TfrmMain::actMovedownExecute);
    on(ui->actMovelast, &TfrmMain::actMovelastExecute);
    on(ui->actRemove, &TfrmMain::actRemoveExecute);
    on(ui->actClear, &TfrmMain::actClearExecute);
    on(ui->actConfig, &TfrmMain::actConfigExecute);
    on(ui->actCloseConfig, &TfrmMain::actCloseConfigExecute);
    on(ui->actCloseProject, &TfrmMain::actCloseProjectExecute);
    on(ui->actRenameProject, &TfrmMain::actRenameProjectExecute);
    on(ui->actLoadProject, &TfrmMain::actLoadProjectExecute);
    connect(ui->actSaveProject, &QAction::triggered, this, [this] { actSaveProjectExecute(); });
    on(ui->actSaveProjectAs, &TfrmMain::actSaveProjectAsExecute);
    on(ui->actImportProject, &TfrmMain::actImportProjectExecute);
    on(ui->actExportProject, &TfrmMain::actExportProjectExecute);
    on(ui->actBuild, &TfrmMain::actBuildExecute);
    on(ui->actHelp, &TfrmMain::actHelpExecute);
    on(ui->actAbout, &TfrmMain::actAboutExecute);
    on(ui->actContact, &TfrmMain::actContactExecute);
    on(ui->actOpenRoot, &TfrmMain::actOpenRootExecute);
    on(ui->actSetGsPath, &TfrmMain::actSetGsPathExecute);
    on(ui->actExit, &TfrmMain::actExitExecute);

    BindButton(ui->btnAddImages, ui->actAddImageFiles);
    BindButton(ui->btnAddPDF, ui->actAddPDF);
    BindButton(ui->btnLoad, ui->actLoadProject);
    BindButton(ui->btnSave, ui->actSaveProject);
    BindButton(ui->btnBuild, ui->actBuild);
    BindButton(ui->btnSetting, ui->actConfig);
    BindButton(ui->btnHelp, ui->actHelp);
    BindButton(ui->btnCloseConfig, ui->actCloseConfig);

    auto *addMenu = new QMenu(this);
    addMenu->setObjectName(QStringLiteral("pmAddImages"));
    addMenu->addActions({ui->actAddImageFiles, ui->actAddImageFolder});
    connect(ui->btnSelAddWay, &QToolButton::clicked, this,
            [this, addMenu] { addMenu->popup(ui->btnAddImages->mapToGlobal(ui->btnAddImages->rect().bottomLeft())); });
    auto *listMenu = new QMenu(this);
    listMenu->setObjectName(QStringLiteral("pmImageList"));
    listMenu->addActions({ui->actAddImageFiles, ui->actAddImageFolder, ui->actAddPDF});
    listMenu->addSeparator();
    listMenu->addActions({ui->actSelectAll, ui->actMovefirst, ui->actMoveup, ui->actMovedown, ui->actMovelast});
    listMenu->addSeparator();
    listMenu->addActions({ui->actRemove, ui->actClear});
    connect(ui->iemFiles, &QWidget::customContextMenuRequested, this,
            [this, listMenu](const QPoint &at) { listMenu->popup(ui->iemFiles->viewport()->mapToGlobal(at)); });

    connect(ui->iemFiles, &TPageListView::pageSelectionChanged, this, &TfrmMain::pageSelectionChanged);
    connect(ui->iemFiles, &TPageListView::filesDropped, this, &TfrmMain::AddDroppedFiles);
    // Pressing any page closes the configuration panel.
    connect(ui->iemFiles, &QAbstractItemView::pressed, this, &TfrmMain::actCloseConfigExecute);
    connect(fMagazine.get(), &TMagazine::modifiedChanged, this, [this] { RefreshWindowState(); });
    connect(fMagazine.get(), &TMagazine::pageListChanged, this, [this] { RefreshWindowState(); });
    connect(fMagazine.get(), &TMagazine::captionChanged, this, &QWidget::setWindowTitle);
    connect(fMagazine.get(), &TMagazine::busyChanged, this, &TfrmMain::SetBusy);
    connect(fMagazine.get(), &TMagazine::progress, this, &TfrmMain::progress);
    connect(fLoader, &TThumbnailLoader::thumbnailReady, this, &TfrmMain::thumbnailProgress);
    // The bar is updated for each finished thumbnail and when the loader goes idle, which hides it
    // once nothing is pending.
    connect(fLoader, &TThumbnailLoader::idle, this, &TfrmMain::thumbnailProgress);
}

// Returns true only when the operation finished. TAppError and std::exception are shown as error
// messages; any other exception type passes to the caller.
bool TfrmMain::guarded(const std::function<void()> &operation)
{
    try {
        operation();
        return true;
    } catch (const TAppError &error) {
        fPrompter->tell(error.text(), TPrompter::Kind::Error);
    } catch (const std::exception &error) {
        fPrompter->tell(QString::fromLocal8Bit(error.what()), TPrompter::Kind::Error);
    }
    return false;
}

void TfrmMain::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    // showEvent runs on every show, so this flag keeps FirstShow to the first one.
    if (!fShown) {
        fShown = true;
        FirstShow();
    }
}

void TfrmMain::FirstShow()
{
    // A bad integer in the language file shows an error and leaves the later lines unapplied, but
    // the window still opens.
    guarded([this] { LocalizeForm(this); });
    ResetToNewMagazine();
    ui->pgcMain->setTabVisible(ui->pgcMain->indexOf(ui->tsSearch), false);
    ui->pgcMain->setTabVisible(ui->pgcMain->indexOf(ui->tsCover), false);
    ui->pgcMain->setCurrentWidget(ui->tsPageView);
    // The custom properties of the last run; the cover settings tab shows and edits them.
    guarded([this] { fMagazine->setCustomProperties(TCustomManager::LoadFromSingleFile().list()); });
    fCoverSettings->FillCoverSettings();
    RefreshWindowState();
    fApplicationPath = ProgramFolder();
    fDeviceMenu->ShowOrHideRunMenu();
}

void TfrmMain::setStatusText(const QString &text)
{
    fStatus->setText(text);
}

QString TfrmMain::statusText() const
{
    return fStatus->text();
}

void TfrmMain::RefreshWindowState()
{
    const int count = fMagazine->pageCount();
    const QList<int> selected = ui->iemFiles->selectedRows();
    const bool busy = fMagazine->isBusy();
    // Save stays disabled, because nothing counts as modified without pages.
    if (count == 0)
        fMagazine->setModified(false); // nothing to save without pages
    ui->actSaveProject->setEnabled(!busy && fMagazine->isModified());
    ui->actExportProject->setEnabled(!busy && count > 0);
    ui->actBuild->setEnabled(!busy && count > 0);
    ui->actClear->setEnabled(!busy && count > 0);
    ui->actSelectAll->setEnabled(!busy && count > 0);
    ui->actRemove->setEnabled(!busy && !selected.isEmpty());
    // The first and last selected rows are treated as the ends of the selection. For example, with
    // rows 1 and 2 of 4 pages, both move up (1 > 0) and move down (2 < 3) are enabled; with rows 0
    // and 3, both are disabled.
    ui->actMoveup->setEnabled(!busy && !selected.isEmpty() && selected.first() > 0);
    ui->actMovefirst->setEnabled(ui->actMoveup->isEnabled());
    ui->actMovedown->setEnabled(!busy && !selected.isEmpty() && selected.last() < count - 1);
    ui->actMovelast->setEnabled(ui->actMovedown->isEnabled());
    if (selected.size() == 1)
        setStatusText(Msg(WindowMessages::SelectedPicture, fModel->page(selected.first())->resourceImage()));
    else if (selected.size() > 1)
        setStatusText(Msg(WindowMessages::PagesSelected, int(selected.size())));
    else
        setStatusText(Msg(WindowMessages::PageCount, count));
    ui->actCloseProject->setEnabled(!busy && !fMagazine->projectPath().trimmed().isEmpty());
    emit windowStateRefreshed();
}

void TfrmMain::SetBusy(bool on)
{
    // A direct call with a new state only forwards it to the magazine. The busyChanged call that
    // follows, where the states match, does the widget changes, so they happen once in either
    // case.
    if (fMagazine->isBusy() != on) {
        fMagazine->setBusy(on); // comes back here through busyChanged
        return;
    }
    const QList<QAction *> changing = {ui->actAddImageFiles, ui->actAddImageFolder, ui->actAddPDF,
                                       ui->actLoadProject,   ui->actImportProject,  ui->actConfig};
    ui->btnAddImages->setEnabled(!on);
    ui->btnSelAddWay->setEnabled(!on);
    for (QAction *action : changing)
        action->setEnabled(!on);
    ui->iemFiles->setEnabled(!on);
    // The remaining commands follow the page list; the refresh keeps them off while busy.
    RefreshWindowState();
}

void TfrmMain::progress(int position, int total)
{
    // processEvents runs at most once every 50 ms and skips user input, so clicks are not handled
    // in the middle of an addition. An invalid timer makes the first call repaint.
    setStatusText(Msg(WindowMessages::AddingPage, position, total));
    // Keep the window painted during long additions without paying for it on every page.
    if (!fLastRepaint.isValid() || fLastRepaint.elapsed() > 50) {
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        fLastRepaint.restart();
    }
}

void TfrmMain::thumbnailProgress()
{
    const int pending = fLoader->pendingCount();
    if (pending == 0) {
        fThumbnailProgress->hide();
        return;
    }
    // Taking the larger count keeps the value from going negative. For example, 10 pages with 4
    // pending gives a range of 0 to 10 and a value of 6.
    const int total = qMax(fMagazine->pageCount(), pending);
    fThumbnailProgress->setRange(0, total);
    fThumbnailProgress->setValue(total - pending);
    fThumbnailProgress->show();
}

void TfrmMain::pageSelectionChanged()
{
    TImageInfo *page = ui->iemFiles->currentPage();
    // The image is read again only when the current page changes. The refresh below always runs,
    // because the selection can change while the current page stays the same.
    if (page != fShownPage) {
        fShownPage = page;
        ShowSelectedPage();
    }
    RefreshWindowState();
}

void TfrmMain::ShowSelectedPage()
{
    TImageInfo *page = ui->iemFiles->currentPage();
    fImageWidth = 0;
    fImageHeight = 0;
    // QImageReader reads the size without decoding the image. With no page, or with a missing
    // file, the size stays 0 by 0.
    if (page && QFileInfo::exists(page->resourceImage())) {
        const QSize size = QImageReader(page->resourceImage()).size();
        fImageWidth = size.width();
        fImageHeight = size.height();
    }
    ui->lblNoPage->setVisible(fMagazine->pageCount() == 0);
    emit currentPageChanged(page);
}

TImageInfoList TfrmMain::PagesInListOrder() const
{
    return fMagazine->pages();
}

void TfrmMain::MarkModified()
{
    fMagazine->markModified();
}

void TfrmMain::closeEvent(QCloseEvent *event)
{
    // A job runs in a local event loop of this window and applies its result to it: the window
    // stays until the job ends (its dialog offers Cancel).
    if (fMagazine->isBusy() || !AskSaveChanges(WindowMessages::SaveBeforeClosing)) {
        event->ignore();
        return;
    }
    // Saving happens only once the close has been allowed.
    SaveAtClose();
    event->accept();
}

void TfrmMain::SaveAtClose()
{
    // Each save is guarded separately, so a failed save of the custom properties does not stop the
    // settings and the window state from being saved.
    guarded([this] { TCustomManager::SaveToSingleFile(TCustomContent(fMagazine->customProperties())); });
    guarded([] { UserSettings().SaveConfigs(); });
    SaveWindowState(this, ui->spltMain);
}

void TfrmMain::dragEnterEvent(QDragEnterEvent *event)
{
    // Only what adds pages gets the copy cursor.
    if (TPageListView::AddsPages(event->mimeData()))
        event->acceptProposedAction();
}

void TfrmMain::dropEvent(QDropEvent *event)
{
    event->acceptProposedAction();
    // The paths go to the same handler the page list uses for files dropped on it.
    AddDroppedFiles(TPageListView::DroppedPaths(event->mimeData()));
}
