/*
 * Drives the build wizard: a stacked widget holds the pages, and Next runs a per-page step (the
 * nextFrom methods) that stores the page's choices and picks the following page. Every page change
 * and every changed signal ends in UpdateButtons, which shows the current page's first problem in
 * the header and enables the buttons from that page's rule. The three keystore paths go through
 * the shared key tool and all end in useKey, which records the signing store and key that
 * nextFromApp later passes on. startBuild runs TPublish on a worker thread against a settings
 * snapshot, and buildFinished, signalled by the future watcher, drops the job and shows either the
 * result page or the app page again.
 */
#include "ui/publish/publishwizard.h"

#include "app/browser.h"
#include "app/apperror.h"
#include "app/folders.h"
#include "app/messages.h"
#include "app/paths.h"
#include "app/prompter.h"
#include "project/commands/projectsettingscommand.h"
#include "project/magazine.h"
#include "settings/user.h"
#include "signing/javalocator.h"
#include "signing/signingmessages.h"
#include "ui/localize.h"
#include "ui/publish/apppage.h"
#include "ui/publish/iconpage.h"
#include "ui/publish/keypage.h"
#include "ui/publish/keystorepage.h"
#include "ui/publish/linklabel.h"
#include "ui/publish/newkeypage.h"
#include "ui/publish/resultpage.h"
#include "ui/publish/wizardmessages.h"
#include "ui/publish/workingpage.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QStackedWidget>
#include <QStyle>
#include <QVBoxLayout>
#include <QtConcurrent>

namespace {
// Used when the project has no package prefix of its own.
const QString DefaultPackagePrefix = QStringLiteral("com.varnu.magazine");
// Put in the header through fLastAttempt after a build stopped by Cancel, not shown as a message
// box.
const QString CancelledText = QStringLiteral("The build was cancelled.");

// Sets the object name so the button can be found by name like the other named widgets of the
// form.
QPushButton *NamedButton(const QString &text, const char *name, QWidget *parent)
{
    auto *button = new QPushButton(text, parent);
    button->setObjectName(QLatin1String(name));
    return button;
}

// Busy cursor for the lifetime of the guard, however the step it covers ends.
class TBusyCursor {
public:
    TBusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~TBusyCursor() { QApplication::restoreOverrideCursor(); }
    TBusyCursor(const TBusyCursor &) = delete;
    TBusyCursor &operator=(const TBusyCursor &) = delete;
};
} // namespace

TfrmPublish::TfrmPublish(TMagazine &magazine, const TImageInfoList &images, const TCoverConfig &cover, TUser &user,
                         TPrompter &prompter, TWindowDialogs &dialogs, QWidget *parent)
    : QDialog(parent),
      fMagazine(magazine),
      FimagePool(images),
      FcoverConfig(cover),
      fUser(user),
      fPrompter(prompter),
      fOpen([](const QString &target) { OpenLink(target); })
{
    setObjectName(QStringLiteral("frmPublish"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowCloseButtonHint);
    LocateJava();

    fIconPage = new TSetIconPage(dialogs, this);
    fKeystorePage = new TSelectKeystorePage(dialogs, this);
    fKeyPage = new TSelectKeyPage(this);
    // The new key page writes its fields into this same key tool, which nextFromNewKey later asks
    // to create the key.
    fNewKeyPage = new TNewKeyPage(fKeytool, dialogs, this);
    fAppPage = new TCreateAndSignPage(dialogs, this);
    fResultPage = new TSignResultPage(this);
    fWorkingPage = new TBuildProgressPage(this);
    nbPublish = new QStackedWidget(this);
    nbPublish->setObjectName(QStringLiteral("nbPublish"));
    nbPublish->setFixedHeight(380);
    // The order of addWidget fixes the stack indexes: SetIcon is 0 through SignResult 5, matching
    // TPage, so setPage can use int(page) as the index; the working page at index 6 has no TPage
    // and is reached only by setCurrentWidget in startBuild.
    for (QWidget *page : std::initializer_list<QWidget *>{fIconPage, fKeystorePage, fKeyPage, fNewKeyPage, fAppPage,
                                                          fResultPage, fWorkingPage})
        nbPublish->addWidget(page);
    // Only the five pages with a Next rule report changes; the result and progress pages are not
    // TPublishPage here.
    for (TPublishPage *page :
         std::initializer_list<TPublishPage *>{fIconPage, fKeystorePage, fKeyPage, fNewKeyPage, fAppPage})
        connect(page, &TPublishPage::changed, this, &TfrmPublish::UpdateButtons);
    // A build's outcome stays in the header only until the person changes what it was made from.
    connect(fAppPage, &TPublishPage::changed, this, [this] {
        if (!fLastAttempt.isEmpty()) {
            fLastAttempt.clear();
            UpdateButtons();
        }
    });
    // Routed through fOpen so a replacement given to setOpener also covers the result page's
    // links.
    connect(fResultPage, &TSignResultPage::openRequested, this, [this](const QString &target) { fOpen(target); });

    btnBack = NamedButton(tr("&Back"), "btnBack", this);
    btnNext = NamedButton(tr("&Next"), "btnNext", this);
    btnOK = NamedButton(tr("&Finish"), "btnOK", this);
    btnOK->setDefault(true);
    btnCancel = NamedButton(tr("&Cancel"), "btnCancel", this);
    // Disabled until FormShow's UpdateButtons sets them from the first page's state.
    for (QPushButton *button : {btnBack, btnNext, btnOK})
        button->setEnabled(false);
    connect(btnBack, &QPushButton::clicked, this, &TfrmPublish::btnBackClick);
    connect(btnNext, &QPushButton::clicked, this, &TfrmPublish::btnNextClick);
    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancel, &QPushButton::clicked, this, &TfrmPublish::reject);
    // Enter in these fields steps on, as Next would.
    for (const char *name : {"edtPassword", "edtKeyPassword", "edtVaidity", "edtCN", "edtOU", "edtO", "edtL", "edtST",
                             "edtC", "edtDestPath"})
        if (auto *edit = findChild<QLineEdit *>(QLatin1String(name)))
            connect(edit, &QLineEdit::returnPressed, this, [this] {
                // Enter does nothing while the page still has a problem, since Next is then
                // disabled.
                if (btnNext->isEnabled())
                    btnNext->click();
            });

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    for (QPushButton *button : {btnBack, btnNext, btnOK, btnCancel})
        buttons->addWidget(button);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 8);
    layout->addWidget(makeHeader());
    auto *body = new QVBoxLayout;
    body->setContentsMargins(12, 0, 12, 0);
    body->addWidget(nbPublish);
    body->addStretch();
    body->addLayout(buttons);
    layout->addLayout(body);
    setFixedSize(671, 497);

    // The watcher emits finished on this thread once the worker's lambda returns, whatever the
    // outcome.
    connect(&fWatcher, &QFutureWatcher<TOutcome>::finished, this, &TfrmPublish::buildFinished);
    // fPage already starts as SetIcon; this also puts the stack on index 0.
    setPage(SetIcon);
}

TfrmPublish::~TfrmPublish()
{
    // The worker reads the pages and the settings snapshot: it must be done before they go.
    if (fPublish) {
        // fPublish is non-null only between startBuild and buildFinished, so a wizard destroyed
        // mid-build asks the job to stop and blocks until the worker returns.
        fPublish->cancel();
        fWatcher.waitForFinished();
    }
}

QWidget *TfrmPublish::makeHeader()
{
    auto *header = new QWidget(this);
    header->setObjectName(QStringLiteral("pnlHeader"));
    header->setFixedHeight(70);
    header->setAutoFillBackground(true);
    QPalette white = header->palette();
    white.setColor(QPalette::Window, Qt::white);
    header->setPalette(white);

    auto *picture = new QLabel(header);
    picture->setPixmap(
        QIcon(ProgramFolder() + QStringLiteral("Resources/Tessaly/res/drawable/icon.png")).pixmap(48, 48));
    auto *title = new QLabel(tr("Create magazine as android application.."), header);
    title->setObjectName(QStringLiteral("lblTitle"));
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    // Shown only while lblInformation holds text; ShowPageHint and startBuild toggle it.
    imgError = new QLabel(header);
    imgError->setObjectName(QStringLiteral("imgError"));
    imgError->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxCritical).pixmap(16, 16));
    lblInformation = new QLabel(header);
    lblInformation->setObjectName(QStringLiteral("lblInformation"));
    lblInformation->setStyleSheet(QStringLiteral("color: red;"));
    lblInformation->setWordWrap(true);
    auto *howTo = new TLinkLabel(QStringLiteral("lblHowToBuild"), header);
    howTo->setText(tr("How to build?"));
    connect(howTo, &TLinkLabel::clicked, this,
            [this] { fOpen(ProgramFolder() + Messages.value(WizardMessages::BuildHelpPage)); });

    auto *information = new QHBoxLayout;
    information->addWidget(imgError);
    information->addWidget(lblInformation, 1);
    auto *texts = new QVBoxLayout;
    texts->addWidget(title);
    texts->addLayout(information);
    auto *layout = new QHBoxLayout(header);
    layout->addWidget(picture);
    layout->addLayout(texts, 1);
    layout->addWidget(howTo, 0, Qt::AlignTop);
    return header;
}

void TfrmPublish::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Spontaneous show events come from the window system, for example on restore; only shows
    // requested by the program reload the pages, so edits are not overwritten on re-exposure.
    if (!event->spontaneous())
        FormShow();
}

void TfrmPublish::FormShow()
{
    try {
        // A localization failure is reported and the pages are still loaded.
        LocalizeForm(this);
    } catch (const TAppError &error) {
        fPrompter.tell(error.text(), TPrompter::Kind::Error);
    }
    const TProjectSettings &values = fMagazine.projectSettings();
    setWindowTitle(Msg(WizardMessages::Caption, values.ApplicationName));

    fIconPage->load(values.loadingIcon, values.applicationIcon, values.thumbnailIcon, values.createThumbnail);
    fKeystorePage->setLocation(values.keyStorePath);
    fKeystorePage->setPassword(fUser.keyStorePassword);

    // FolderOf with no fallback returns empty for a blank apkPath, and then a default folder under
    // the data folder is created. Example: apkPath ".../out/Old.apk" gives ".../out/" plus a
    // separator.
    QString destFolder = FolderOf(values.apkPath);
    if (destFolder.isEmpty()) {
        destFolder = DataFolder() + QStringLiteral("Applications/");
        QDir().mkpath(destFolder);
    }
    TAppChoice app;
    app.packagePrefix = values.PackagePrefix.isEmpty() ? DefaultPackagePrefix : values.PackagePrefix;
    // The proposed file name always comes from the application name, not the old APK's name: name
    // "Spring" in folder F gives F + "Spring.apk", after invalid file name characters are removed.
    app.destPath = destFolder + RemoveInvalidFileNameChars(values.ApplicationName) + QStringLiteral(".apk");
    app.magazineName = values.ApplicationName;
    app.packageName = values.packageName;
    app.versionCode = values.VersionCode;
    app.versionName = values.VersionName;
    // Only magazine type 1 means ads; nextFromApp writes back 1 or 0 from this flag.
    app.embedAd = values.magazineType == 1;
    app.admobPublishId = values.admobPublishId;
    app.adPosition = fUser.adPosition;
    fAppPage->load(app, destFolder);

    // With no stored keystore path the keystore page starts on making a new one.
    if (fKeystorePage->location().isEmpty())
        fKeystorePage->setUseExisting(false);
    UpdateButtons();
}

QString TfrmPublish::information() const
{
    return lblInformation->text();
}

TPublishPage *TfrmPublish::currentPage() const
{
    switch (fPage) {
    case SetIcon:
        return fIconPage;
    case SelectKeystore:
        return fKeystorePage;
    case SelectKey:
        return fKeyPage;
    case NewKey:
        return fNewKeyPage;
    case CreateAndSign:
        return fAppPage;
    case SignResult:
        // The result page has no Next rule, so a null page leaves Next disabled and the header
        // empty.
        return nullptr;
    }
    return nullptr;
}

void TfrmPublish::setPage(TPage page)
{
    fPage = page;
    nbPublish->setCurrentIndex(int(page));
}

void TfrmPublish::ShowPageHint()
{
    TPublishPage *page = currentPage();
    QString text = page ? page->hint() : QString();
    // The page's own problem takes precedence; how the last build ended shows only on the app page
    // and only when that page has nothing to report.
    if (text.isEmpty() && fPage == CreateAndSign)
        text = fLastAttempt;
    lblInformation->setText(text);
    imgError->setVisible(!text.isEmpty());
    if (page)
        page->hintShown(text);
}

void TfrmPublish::UpdateButtons()
{
    // A page's changed signal during a build is ignored here, so nothing re-enables Back or Next
    // while the worker runs.
    if (isBuilding())
        return; // the working page keeps only Cancel
    ShowPageHint();
    // Back is off on the first and the result page; Cancel is off on the result page, where Finish
    // is the only enabled button.
    btnBack->setEnabled(fPage != SetIcon && fPage != SignResult);
    btnCancel->setEnabled(fPage != SignResult);
    const TPublishPage *page = currentPage();
    btnNext->setEnabled(page && page->canGoNext());
    btnOK->setEnabled(fPage == SignResult);
}

void TfrmPublish::btnNextClick()
{
    // The clicked signal can reach this too, so the step runs only while Next is enabled.
    if (!btnNext->isEnabled())
        return;
    {
        // All buttons are off while the step runs so a second click cannot start it again; the
        // inner block restores the cursor before UpdateButtons, even when the step throws.
        TBusyCursor busy;
        for (QPushButton *button : {btnBack, btnNext, btnOK, btnCancel})
            button->setEnabled(false);
        try {
            switch (fPage) {
            case SetIcon:
                nextFromIcons();
                break;
            case SelectKeystore:
                nextFromKeystore();
                break;
            case SelectKey:
                nextFromKey();
                break;
            case NewKey:
                nextFromNewKey();
                break;
            case CreateAndSign:
                nextFromApp();
                break;
            case SignResult:
                break;
            }
        } catch (const TAppError &error) {
            // A failing step is reported and the wizard stays on whatever page the step had
            // reached.
            fPrompter.tell(error.text(), TPrompter::Kind::Error);
        } catch (const std::exception &error) {
            fPrompter.tell(QString::fromLocal8Bit(error.what()), TPrompter::Kind::Error);
        }
    }
    // After startBuild this returns early, leaving Cancel as the only enabled button; otherwise it
    // enables the buttons for the page just reached.
    UpdateButtons();
}

void TfrmPublish::nextFromIcons()
{
    EditProjectSettings(fMagazine, [this](TProjectSettings &values) {
        values.loadingIcon = fIconPage->loadingIcon();
        values.applicationIcon = fIconPage->applicationIcon();
        values.thumbnailIcon = fIconPage->thumbnailIcon();
        values.createThumbnail = fIconPage->createThumbnail();
    });
    setPage(SelectKeystore);
}

void TfrmPublish::nextFromKeystore()
{
    if (!fKeystorePage->useExisting()) {
        setPage(NewKey);
        // The new key page is proposed the folder of the last keystore this wizard made, or a Keys
        // folder under the data folder.
        fNewKeyPage->propose(
            FolderOf(fMagazine.projectSettings().newKeyStorePath, DataFolder() + QStringLiteral("Keys/")));
        return;
    }
    const QString location = fKeystorePage->location();
    const QString password = fKeystorePage->password();
    // The listing opens the store: a wrong password is found here, before any build.
    const std::optional<TKeyEntryList> entries = fKeytool.ListKeys(location, password);
    if (!entries) {
        // StoreRefusal may explain why the store did not open; without an explanation the wrong
        // password message is shown, and the wizard stays on the keystore page.
        fPrompter.tell(fKeytool.StoreRefusal(location, password).value_or(Msg(SigningMessages::WrongPassword)),
                       TPrompter::Kind::Error);
        return;
    }
    // The path and password are stored only after the listing proved they open the store.
    EditProjectSettings(fMagazine, [&location](TProjectSettings &values) { values.keyStorePath = location; });
    fUser.keyStorePassword = password;
    // A keystore this wizard made holds one key named after its file, under the store's password.
    const QString alias = FileBaseName(location).toLower();
    if (FindKeyEntry(*entries, alias) && fKeytool.ValidateKeyPassword(location, password, alias, password)) {
        useKey(location, password, alias, password, *entries);
        return;
    }
    QStringList aliases;
    for (const TKeyEntry &entry : *entries)
        aliases.append(entry.alias);
    // Otherwise the key page offers every alias, and the listing is kept so useKey can find the
    // chosen key's certificate.
    fKeyPage->setKeys(aliases);
    fKeyEntries = *entries;
    setPage(SelectKey);
}

void TfrmPublish::nextFromKey()
{
    const QString location = fKeystorePage->location();
    const QString password = fKeystorePage->password();
    // SigningMessages::WrongPassword when a password is wrong; otherwise what is wrong with the
    // keystore or the key.
    if (const std::optional<QString> refusal =
            fKeytool.KeyRefusal(location, password, fKeyPage->key(), fKeyPage->keyPassword())) {
        // On any refusal the wizard stays on the key page.
        fPrompter.tell(*refusal, TPrompter::Kind::Error);
        return;
    }
    // The listing kept by nextFromKeystore supplies the chosen key's certificate.
    useKey(location, password, fKeyPage->key(), fKeyPage->keyPassword(), fKeyEntries);
}

void TfrmPublish::nextFromNewKey()
{
    try {
        // CreateKey reads the location, password and names that the new key page wrote into the
        // key tool; on failure the wizard stays on the new key page.
        fKeytool.CreateKey();
    } catch (const TAppError &error) {
        ShowKeyToolError(error.text());
        return;
    }
    EditProjectSettings(fMagazine, [this](TProjectSettings &values) {
        values.keyStorePath = fNewKeyPage->location();
        values.newKeyStorePath = fNewKeyPage->location();
    });
    // The password was proposed by the program: without it kept here the keystore, and with it
    // every later update of the app, would be lost to a person who did not write it down.
    fUser.keyStorePassword = fKeytool.KeyPassword();
    TKeyEntryList entries;
    try {
        // A failed or empty listing leaves entries empty, and useKey then records the key with no
        // fingerprint or validity.
        entries = fKeytool.ListKeys(fKeytool.KeyPath(), fKeytool.KeyPassword()).value_or(TKeyEntryList());
    } catch (const TAppError &) {
        // The fingerprint is shown when known; the key itself was made.
    }
    // A new key has the store's password as its own, so the same password is passed twice.
    useKey(fKeytool.KeyPath(), fKeytool.KeyPassword(), fKeytool.KeyName(), fKeytool.KeyPassword(), entries);
}

void TfrmPublish::useKey(const QString &store, const QString &storePassword, const QString &key,
                         const QString &keyPassword, const TKeyEntryList &entries)
{
    fStoreName = store;
    fStorePass = storePassword;
    fKeyName = key;
    fKeyPass = keyPassword;
    // The key is looked up by name in the listing; a key not found gets empty fingerprint and
    // validity, which the result page receives as they are.
    const TKeyEntry *entry = FindKeyEntry(entries, key);
    fKey = entry ? *entry : TKeyEntry{key, {}, {}};
    setPage(CreateAndSign);
}

void TfrmPublish::ShowKeyToolError(const QString &text)
{
    // That error comes from the Java runtime when it is older than the key tool needs; the person
    // is told, the download page is opened and the wizard closes as rejected.
    if (text.contains(QLatin1String("UnsupportedClassVersionError"))) {
        fPrompter.tell(Msg(SigningMessages::JavaTooOld), TPrompter::Kind::Information);
        fOpen(Messages.value(SigningMessages::JavaDownloadPage));
        done(QDialog::Rejected);
        return;
    }
    fPrompter.tell(Msg(WizardMessages::BuildFailed, text), TPrompter::Kind::Error);
}

void TfrmPublish::nextFromApp()
{
    const TAppChoice app = fAppPage->choice();
    // Answering No to replacing an existing file keeps the wizard on the app page with nothing
    // stored.
    if (QFileInfo::exists(app.destPath)
        && fPrompter.ask(Msg(WizardMessages::ReplaceApp, app.destPath), TPrompter::Buttons::YesNo)
               == TPrompter::Answer::No)
        return;
    const int bookType = app.embedAd ? 1 : 0; // AdMob is the only network
    const QString publishId = app.embedAd ? app.admobPublishId : QString();
    EditProjectSettings(fMagazine, [&app, bookType](TProjectSettings &values) {
        values.PackagePrefix = app.packagePrefix;
        values.apkPath = app.destPath;
        // The settings keep the typed ad id even with ads off; only the build's publishId is
        // emptied.
        values.admobPublishId = app.admobPublishId;
        values.magazineType = bookType;
        values.ApplicationName = app.magazineName;
        values.packageName = app.packageName;
        values.VersionCode = app.versionCode;
        values.VersionName = app.versionName;
    });
    fUser.adPosition = app.adPosition;

    TPublishParams params;
    params.storeFile = fStoreName;
    params.storePassword = fStorePass;
    params.keyName = fKeyName;
    params.keyPassword = fKeyPass;
    // The build receives an absolute path even when the page held a relative one.
    params.destPath = QFileInfo(app.destPath).absoluteFilePath();
    params.bookType = bookType;
    params.publishId = publishId;
    // The v2 and v3 signing schemes are switched on or off together by the one choice.
    params.schemes.v2 = params.schemes.v3 = app.modernSigning;
    startBuild(params);
}

void TfrmPublish::startBuild(const TPublishParams &params)
{
    fLastAttempt.clear();
    // A new build starts uncancelled, so reject treats the next Cancel as a request to stop.
    fCancelled = false;
    // The worker reads this copy of the user settings with the project settings set on it, not
    // fUser or the magazine, which the UI thread may change during the build.
    fBuildSettings = std::make_unique<TUser>(fUser);
    fBuildSettings->setProjectSettings(fMagazine.projectSettings());
    fPublish = std::make_unique<TPublish>(FimagePool, FcoverConfig, *fBuildSettings);
    // Emitted on the worker thread, delivered queued here.
    connect(fPublish.get(), &TPublish::progress, fWorkingPage, &TBuildProgressPage::step);
    connect(fPublish.get(), &TPublish::warning, fWorkingPage, &TBuildProgressPage::warning);
    fWorkingPage->start(TPublish::StepCount);
    // fPage stays CreateAndSign, so Back logic and the page after a failed build refer to the app
    // page.
    nbPublish->setCurrentWidget(fWorkingPage);
    lblInformation->clear();
    imgError->hide();
    for (QPushButton *button : {btnBack, btnNext, btnOK})
        button->setEnabled(false);
    btnCancel->setEnabled(true);

    TPublish *publish = fPublish.get();
    // The lambda captures the raw job pointer and a copy of params; fPublish keeps the job alive
    // until buildFinished or the destructor's wait.
    fWatcher.setFuture(QtConcurrent::run([publish, params]() {
        TOutcome outcome;
        try {
            outcome.result = publish->PublishBook(params);
        } catch (const TAppError &error) {
            outcome.error = error.text();
        } catch (const std::exception &error) {
            outcome.error = QString::fromLocal8Bit(error.what());
        }
        // Only a failure after a cancel counts as cancelled; a build that completed before the
        // cancel took effect is treated as a success.
        outcome.cancelled = publish->isCancelled() && !outcome.error.isEmpty();
        return outcome;
    }));
}

void TfrmPublish::reject()
{
    // While building, Cancel and closing stop the build; the wizard returns to its page when stopped.
    if (fPublish) {
        // Only the first Cancel stops the job; the dialog stays open, and buildFinished later
        // returns to the app page.
        if (!fCancelled) {
            fCancelled = true;
            fPublish->cancel();
            fWorkingPage->cancelling();
        }
        btnCancel->setEnabled(false);
        return;
    }
    QDialog::reject();
}

void TfrmPublish::buildFinished()
{
    // fWatcher.result() is read before the job is released, since the outcome is filled in by the
    // job.
    const TOutcome outcome = fWatcher.result();
    // Queued progress lines from the worker are delivered before this, so the job may go.
    fPublish.reset();
    fBuildSettings.reset();
    if (outcome.error.isEmpty()) {
        fBuiltApk = outcome.result.apkPath;
        // The fingerprint and validity come from the key recorded by useKey, which may be empty.
        fResultPage->showResult(fBuiltApk, fKey.fingerprint, fKey.validUntil, outcome.result.warnings);
        setPage(SignResult);
    } else {
        setPage(CreateAndSign);
        // A cancelled build shows CancelledText in the header until the app page changes; any
        // other failure goes to a message box.
        if (outcome.cancelled)
            fLastAttempt = CancelledText;
        else
            fPrompter.tell(outcome.error, TPrompter::Kind::Error);
    }
    // fPublish is already reset here, so isBuilding is false and UpdateButtons sets the buttons
    // for the new page.
    UpdateButtons();
}

void TfrmPublish::btnBackClick()
{
    switch (fPage) {
    case SelectKeystore:
        setPage(SetIcon);
        break;
    case SelectKey:
    // The key page and the new key page both follow the keystore page, so both go back to it.
    case NewKey:
        setPage(SelectKeystore);
        break;
    case CreateAndSign:
        // Without this, Next from the keystore page would offer to make yet another keystore; with
        // it, Next lists the new store through nextFromKeystore and finds its key by the file
        // name.
        if (!fKeystorePage->useExisting()) {
            // The keystore just made is offered as the existing one.
            fKeystorePage->setUseExisting(true);
            fKeystorePage->setLocation(fNewKeyPage->location());
            fKeystorePage->setPassword(fKeytool.KeyPassword());
        }
        setPage(SelectKeystore);
        break;
    // The first page has nothing before it, and Back is disabled on the result page.
    default:
        break;
    }
    UpdateButtons();
}
