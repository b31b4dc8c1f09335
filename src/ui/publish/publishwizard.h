#pragma once

#include "model/coverconfig.h"
#include "model/imageinfo.h"
#include "publish/publish.h"
#include "signing/keylisting.h"
#include "signing/keytool.h"

#include <QDialog>
#include <QFutureWatcher>

#include <functional>
#include <memory>

class QLabel;
class QPushButton;
class QStackedWidget;
class TBuildProgressPage;
class TCreateAndSignPage;
class TMagazine;
class TNewKeyPage;
class TPrompter;
class TPublishPage;
class TSelectKeyPage;
class TSelectKeystorePage;
class TSetIconPage;
class TSignResultPage;
class TUser;
class TWindowDialogs;

// The build wizard: icons, the keystore and key that sign, the app's identity and destination,
// then the build on a worker thread and its result. Each page's choices reach the magazine's
// project settings when Next on it succeeds, as one undoable step, so a wizard cancelled later
// keeps what the earlier pages stored. The keystore password and the ad position are the
// user's preferences and go to the settings record.
class TfrmPublish : public QDialog {
    Q_OBJECT
public:
    enum TPage { SetIcon, SelectKeystore, SelectKey, NewKey, CreateAndSign, SignResult };

    // images and cover are only read (during the build too) and must outlive the wizard.
    // Questions and messages go to prompter, file dialogs to dialogs.
    TfrmPublish(TMagazine &magazine, const TImageInfoList &images, const TCoverConfig &cover, TUser &user,
                TPrompter &prompter, TWindowDialogs &dialogs, QWidget *parent = nullptr);
    ~TfrmPublish() override;

    TPage page() const { return fPage; }
    bool isBuilding() const { return fPublish != nullptr; }
    // The APK of the last successful build; empty before one.
    const QString &builtApk() const { return fBuiltApk; }
    QString information() const;
    // Opens the help documents and the folder of the APK; tests record instead.
    void setOpener(std::function<void(const QString &target)> opener) { fOpen = std::move(opener); }

public slots:
    void reject() override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    struct TOutcome {
        TPublishResult result;
        QString error;
        bool cancelled = false;
    };

    QWidget *makeHeader();
    void FormShow();
    void btnNextClick();
    void btnBackClick();
    void UpdateButtons();
    void ShowPageHint();
    void setPage(TPage page);
    TPublishPage *currentPage() const;

    void nextFromIcons();
    void nextFromKeystore();
    void nextFromKey();
    void nextFromNewKey();
    void nextFromApp();
    void useKey(const QString &store, const QString &storePassword, const QString &key, const QString &keyPassword,
                const TKeyEntryList &entries);
    void ShowKeyToolError(const QString &text);
    void startBuild(const TPublishParams &params);
    void buildFinished();

    TMagazine &fMagazine;
    const TImageInfoList &FimagePool;
    const TCoverConfig &FcoverConfig;
    TUser &fUser;
    TPrompter &fPrompter;
    TKeyTool fKeytool;
    QString fStoreName;
    QString fStorePass;
    QString fKeyName;
    QString fKeyPass;
    TKeyEntry fKey;            // the signing key's certificate, as listed
    TKeyEntryList fKeyEntries; // the listing of the store chosen on the keystore page
    TPage fPage = SetIcon;
    QString fLastAttempt; // how the last build ended, until a field of its page changes
    QString fBuiltApk;
    std::function<void(const QString &)> fOpen;

    std::unique_ptr<TUser> fBuildSettings; // the snapshot the running build reads
    std::unique_ptr<TPublish> fPublish;
    QFutureWatcher<TOutcome> fWatcher;
    bool fCancelled = false;

    QLabel *lblInformation;
    QLabel *imgError;
    QStackedWidget *nbPublish;
    TSetIconPage *fIconPage;
    TSelectKeystorePage *fKeystorePage;
    TSelectKeyPage *fKeyPage;
    TNewKeyPage *fNewKeyPage;
    TCreateAndSignPage *fAppPage;
    TSignResultPage *fResultPage;
    TBuildProgressPage *fWorkingPage;
    QPushButton *btnBack;
    QPushButton *btnNext;
    QPushButton *btnOK;
    QPushButton *btnCancel;
};
