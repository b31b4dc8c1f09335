#pragma once

#include "model/imageinfo.h"

#include <QElapsedTimer>
#include <QMainWindow>
#include <functional>
#include <memory>

namespace Ui {
class TfrmMain;
}
class QLabel;
class QMenu;
class QProgressBar;
class TBackgroundJob;
class TCoverSettings;
class TMagazine;
class TPageAudioPanel;
class TPageEditor;
class TPageListModel;
class TDeviceMenu;
class TPageSourceDialogs;
class TPrompter;
class TSearchTextPanel;
class TThumbnailLoader;
class TWindowDialogs;
struct TJobWindow;

// The program's main window: menus, tool bar, the page list and the tabs of the page editor,
// the search text and the cover settings. It presents the open magazine and runs the project
// commands; the page order, the project path and the modified flag are the magazine's.
class TfrmMain : public QMainWindow {
    Q_OBJECT
public:
    explicit TfrmMain(QWidget *parent = nullptr);
    ~TfrmMain() override;

    TMagazine &magazine() const { return *fMagazine; }
    // Questions and dialogs go through these; tests put scripted ones in.
    void setPrompter(TPrompter *prompter);
    void setDialogs(TWindowDialogs *dialogs);
    void setPageSourceDialogs(TPageSourceDialogs *dialogs);
    TThumbnailLoader &thumbnailLoader() const { return *fLoader; }
    TPageListModel &pageModel() const { return *fModel; }
    TDeviceMenu &deviceMenu() const { return *fDeviceMenu; }
    TPageEditor &pageEditor() const { return *fEditor; }

    // Recomputes every command's enabled state and the status text from the page list.
    void RefreshWindowState();
    void SetBusy(bool on);
    void ShowSelectedPage();
    // The pages in list order, not owned: for the build.
    TImageInfoList PagesInListOrder() const;
    // Called by the editor panels after every edit that changes the project.
    void MarkModified();
    void AddPages(const QStringList &files, int resourceType, const QString &pdfPath);
    // Files dropped on the window: pictures the reader shows and those of dropped folders become
    // pages; a dropped PDF starts the PDF import.
    void AddDroppedFiles(const QStringList &files);
    QString statusText() const;
    // The About box's text, with the program's version.
    QString AboutText() const;
    // Opens the project file as "Load magazine" does after its dialog; false when it failed
    // (the failure was shown). A project named on the command line opens this way.
    bool LoadProject(const QString &file);
    // Unpacks a magazine package and opens its project, asking first about unsaved changes.
    bool ImportPackageFile(const QString &file);

    int fImageWidth = 0;
    int fImageHeight = 0;
    QString fApplicationPath;

signals:
    // The focused selected page changed (none: nullptr); the page canvas follows it.
    void currentPageChanged(TImageInfo *page);
    // After every refresh: the rules of the search tab and the custom properties run here.
    void windowStateRefreshed();
    // A project was loaded or imported: the cover settings refill from the settings record.
    void projectLoaded();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    // mainwindow.cpp
    void connectActions();
    void FirstShow();
    void setStatusText(const QString &text);
    void pageSelectionChanged();
    void progress(int position, int total);
    void thumbnailProgress();
    // Runs operation and shows a failure to the user; false when it failed.
    bool guarded(const std::function<void()> &operation);
    // pagecommands.cpp
    void actAddImageFilesExecute();
    void actAddImageFolderExecute();
    void actAddPDFExecute();
    void actSelectAllExecute();
    void actMovefirstExecute();
    void actMoveupExecute();
    void actMovedownExecute();
    void actMovelastExecute();
    void actRemoveExecute();
    void actClearExecute();
    void actConfigExecute();
    void actCloseConfigExecute();
    // editorhookup.cpp
    void SetUpPageEditor();
    void SetUpUndoActions(QMenu *edit);
    void ShowHistoryPage();
    void ShowSearchTab();
    // projectcommands.cpp
    bool AskSaveChanges(int message);
    void ResetToNewMagazine();
    void SetNewMagazineDefaults();
    QString ProposedProjectName() const;
    bool SaveProjectAs();
    // Saves the magazine to file as a job; false when it failed (shown) or was cancelled.
    bool SaveProjectTo(const QString &file);
    // Where the window's jobs run.
    TJobWindow jobWindow();
    // A job whose result replaces the magazine: edits made meanwhile would go with the one it
    // replaces, so the page editor and the cover tab are off until it ends.
    bool RunReplacingJob(TBackgroundJob &job, const QString &label, const std::function<void()> &apply);
    bool importPackage(const QString &file); // after the question about unsaved changes
    bool actSaveProjectExecute();
    void actCloseProjectExecute();
    void actRenameProjectExecute();
    void actLoadProjectExecute();
    void actSaveProjectAsExecute();
    void actImportProjectExecute();
    void actExportProjectExecute();
    void actBuildExecute();
    void actHelpExecute();
    void actAboutExecute();
    void actContactExecute();
    void actOpenRootExecute();
    void actSetGsPathExecute();
    void actExitExecute();
    void SaveAtClose();
    // After a load or import: unmodified, first page selected and shown.
    void ProjectOpened(const QStringList &missingPictures);

    std::unique_ptr<Ui::TfrmMain> ui;
    std::unique_ptr<TMagazine> fMagazine;
    TThumbnailLoader *fLoader;
    TPageListModel *fModel;
    std::unique_ptr<TPrompter> fOwnPrompter;
    std::unique_ptr<TWindowDialogs> fOwnDialogs;
    TPrompter *fPrompter;
    TWindowDialogs *fDialogs;
    std::unique_ptr<TPageSourceDialogs> fOwnPageSources;
    TPageSourceDialogs *fPageSources;
    QProgressBar *fThumbnailProgress;
    QLabel *fStatus;
    TCoverSettings *fCoverSettings;
    QElapsedTimer fLastRepaint;
    bool fShown = false;
    TPageEditor *fEditor = nullptr;
    TPageAudioPanel *fPageAudio = nullptr;
    TSearchTextPanel *fSearchText = nullptr;
    TImageInfo *fShownPage = nullptr;
    TImageInfo *fHistoryPage = nullptr; // the page the latest step changed
    TDeviceMenu *fDeviceMenu;
};
