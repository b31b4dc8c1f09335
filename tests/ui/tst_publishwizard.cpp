// The build wizard walked page by page with scripted answers, against the real key tool,
// builder, signer and the Android SDK's verifier.
#include "app/folders.h"
#include "app/messages.h"
#include "project/magazine.h"
#include "project/settingsrecord.h"
#include "settings/user.h"
#include "signing/javalocator.h"
#include "signing/signingmessages.h"
#include "support/jdkkeylisting.h"
#include "support/uitestsupport.h"
#include "ui/mainwindow.h"
#include "ui/publish/keypage.h"
#include "ui/publish/publishwizard.h"
#include "ui/publish/wizardmessages.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QScopeGuard>
#include <QTimer>
#include <QUndoStack>

#include <functional>
#include <memory>

namespace {
// The password of the keystore made with the program's command-line tool.
const QString TinyPassword = QStringLiteral("secret123");
// The store password of the two-key keystore, which is also the password of its "zeta" key.
const QString OtherStorePassword = QStringLiteral("store-secret-1");
// The "signer" key's own password, which differs from its store's password.
const QString SignerPassword = QStringLiteral("key-secret-22");

// Runs a program to its end with extra environment variables; its exit code, -1 when it failed to run.
int Run(const QString &program, const QStringList &arguments, const QMap<QString, QString> &environment = {},
        QString *output = nullptr)
{
    QProcess process;
    // Starts from the whole system environment, so PATH and the rest stay in place. Entries given
    // by the caller override variables of the same name.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (auto it = environment.cbegin(); it != environment.cend(); ++it)
        env.insert(it.key(), it.value());
    process.setProcessEnvironment(env);
    // Standard error is merged into the output, so tool errors appear in the text that QVERIFY2
    // prints on failure.
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    // A program that cannot start, runs past 180 s or crashes gives -1. In that case no output is
    // read.
    if (!process.waitForFinished(180000) || process.exitStatus() != QProcess::NormalExit)
        return -1;
    if (output)
        *output = QString::fromUtf8(process.readAll());
    return process.exitCode();
}

QByteArray Contents(const QString &path)
{
    QFile file(path);
    // A missing or unreadable file yields an empty array, which is how a removed file is told
    // apart from kept contents.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void WriteFile(const QString &path, const QByteArray &data)
{
    // Parent folders are created first. WriteOnly truncates, so an existing file is replaced
    // outright.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(data);
}

// One wizard over a small magazine, its settings record and scripted questions and dialogs.
struct TWizardRun {
    explicit TWizardRun(const QString &configBase, const QStringList &pictures) : user(configBase)
    {
        // The pages and the application name, package and version are filled in so the app page's
        // checks pass without further typing.
        magazine.AddPages(pictures);
        user.ApplicationName = QStringLiteral("Tiny Mag");
        user.PackagePrefix = QStringLiteral("org.example.mags");
        user.packageName = QStringLiteral("tinymag");
        user.VersionName = QStringLiteral("1.0");
        user.coverPath = QStringLiteral(QUIRELL_PROGRAM_DIR "/default_cover.png");
        // Built only after the record's fields are set, because the cover configuration is made
        // from the user record.
        cover = MakeCoverConfig(user, {});
    }

    // The magazine takes the record's values, and the record follows it, as in the window.
    TfrmPublish &open()
    {
        // The magazine and the record are tied only on the first open(), even if open() is called
        // again.
        if (!tied) {
            FollowProjectSettings(magazine, user);
            tied = true;
        }
        // Assigning the unique_ptr destroys any wizard from an earlier open() before the new one
        // is used.
        wizard = std::make_unique<TfrmPublish>(magazine, magazine.pages(), cover, user, prompter, dialogs);
        // Folders and pages are recorded rather than launched, so tests compare the list in
        // opened.
        wizard->setOpener([this](const QString &target) { opened.append(target); });
        wizard->show();
        return *wizard;
    }

    template <typename T = QLineEdit>
    T *field(const char *name) const
    {
        T *widget = wizard->findChild<T *>(QLatin1String(name));
        // A missing name only logs a warning, and the widget is returned as null.
        if (!widget)
            qWarning("no %s", name);
        return widget;
    }
    void set(const char *name, const QString &text) const { field(name)->setText(text); }
    QPushButton *button(const char *name) const { return field<QPushButton>(name); }
    // A disabled Next is never clicked. Returning false makes QVERIFY(run->next()) fail exactly
    // when the page's checks block it.
    bool next() const
    {
        if (!button("btnNext")->isEnabled())
            return false;
        QTest::mouseClick(button("btnNext"), Qt::LeftButton);
        return true;
    }
    void back() const { QTest::mouseClick(button("btnBack"), Qt::LeftButton); }

    TMagazine magazine;
    TUser user;
    TCoverConfig cover;
    TScriptedPrompter prompter;
    TScriptedDialogs dialogs;
    QStringList opened;
    std::unique_ptr<TfrmPublish> wizard;
    // Set by the first open(), so the settings are tied only once for each run.
    bool tied = false;
};
} // namespace

class TestPublishWizard : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void existingKeystoreOfTheWizard();
    void existingKeystoreWithAnotherKey();
    void wrongStorePasswordStaysOnItsPage();
    void refusalTexts_data();
    void refusalTexts();
    void keyToolTooNewForTheRuntime();
    void storedValuesAreUndoSteps();
    void newKeystore();
    void checkTable_data();
    void checkTable();
    void noKeySelected();
    void magazineNameNamesTheDestination();
    void build_data();
    void build();
    void buildOverAnExistingApkAnsweredNo();
    void buildFailureShownOnce();
    void cancelLeavesNothingBehind();
    void buildCommandSavesTheProject();

private:
    QString path(const QString &name) const { return fHome.path() + QLatin1Char('/') + name; }
    std::unique_ptr<TWizardRun> makeRun(const QString &name);
    // Walks from the icons to the app page with the wizard's own keystore.
    void toAppPage(TWizardRun &run);
    void waitForBuild(TWizardRun &run);

    QTemporaryDir fHome;
    QString fTinyStore;
    QString fOtherStore;
    QStringList fPictures;
};

void TestPublishWizard::initTestCase()
{
    QVERIFY(fHome.isValid());
    SetUpUiTestEnvironment(fHome);
    // Build folders go under the temporary folder: this run's own, so none of another run is seen.
    QDir().mkpath(path(QStringLiteral("tmp")));
    qputenv("TMPDIR", QFile::encodeName(path(QStringLiteral("tmp"))));
    // TempFolder() must already be the redirected folder, with its trailing slash, before any
    // build puts work folders there.
    QCOMPARE(TempFolder(), path(QStringLiteral("tmp/")));

    fTinyStore = path(QStringLiteral("keys/Tiny.key"));
    QDir().mkpath(path(QStringLiteral("keys")));
    QString output;
    // The command-line tool makes the keystore with common name "T". The "pass:" prefix passes the
    // password inline, and the tool's output is printed on failure.
    QVERIFY2(Run(QStringLiteral(QUIRELL_PROGRAM_DIR "/quirell-cli"),
                 {QStringLiteral("keystore"), fTinyStore, QStringLiteral("--password"),
                  QStringLiteral("pass:") + TinyPassword, QStringLiteral("--cn"), QStringLiteral("T")},
                 {}, &output)
                 == 0,
             qPrintable(output));

    // A keystore from elsewhere: two keys, "signer" under a password of its own.
    fOtherStore = path(QStringLiteral("keys/other.key"));
    const QString keyTool = QStringLiteral(QUIRELL_PROGRAM_DIR "/Tools/KeyTool.jar");
    // The "signer" key gets its own password from KP, while "zeta" uses the store password SP. All
    // passwords travel in environment variables named by the key tool's ":env" options, never as
    // arguments.
    for (const auto &[alias, keyVariable] : {std::pair{QStringLiteral("signer"), QStringLiteral("KP")},
                                             std::pair{QStringLiteral("zeta"), QStringLiteral("SP")}}) {
        QVERIFY2(
            Run(QStringLiteral("java"),
                {QStringLiteral("-jar"), keyTool, QStringLiteral("-genkey"), QStringLiteral("-keystore"), fOtherStore,
                 QStringLiteral("-alias"), alias, QStringLiteral("-storepass:env"), QStringLiteral("SP"),
                 QStringLiteral("-keypass:env"), keyVariable, QStringLiteral("-dname"), QStringLiteral("CN=Other")},
                {{QStringLiteral("SP"), OtherStorePassword}, {QStringLiteral("KP"), SignerPassword}}, &output)
                == 0,
            qPrintable(output));
    }
    // Two 60×80 pages in red and blue, shared by every run.
    fPictures = {MakePicture(path(QStringLiteral("pages/one.png")), QSize(60, 80), Qt::red),
                 MakePicture(path(QStringLiteral("pages/two.png")), QSize(60, 80), Qt::blue)};
}

std::unique_ptr<TWizardRun> TestPublishWizard::makeRun(const QString &name)
{
    // Each run writes its settings under its own name below config/, so tests do not see each
    // other's records.
    return std::make_unique<TWizardRun>(path(QStringLiteral("config/") + name), fPictures);
}

void TestPublishWizard::toAppPage(TWizardRun &run)
{
    // With the stored keystore and password, the keystore page goes straight to the app page. As
    // the check in existingKeystoreOfTheWizard notes, the alias is the file name in lower case and
    // the key password is the store password, so the key page is skipped.
    run.user.keyStorePath = fTinyStore;
    run.user.keyStorePassword = TinyPassword;
    run.open();
    QVERIFY(run.next());
    QCOMPARE(run.wizard->page(), TfrmPublish::SelectKeystore);
    QVERIFY(run.next());
    QCOMPARE(run.wizard->page(), TfrmPublish::CreateAndSign);
}

void TestPublishWizard::waitForBuild(TWizardRun &run)
{
    // Waits up to 240 s for the build to finish, checking repeatedly while events keep being
    // processed.
    QTRY_VERIFY_WITH_TIMEOUT(!run.wizard->isBuilding(), 240000);
}

void TestPublishWizard::existingKeystoreOfTheWizard()
{
    auto run = makeRun(QStringLiteral("own"));
    run->user.keyStorePath = fTinyStore;
    run->user.keyStorePassword = TinyPassword;
    TfrmPublish &wizard = run->open();
    QCOMPARE(wizard.page(), TfrmPublish::SetIcon);
    QCOMPARE(wizard.windowTitle(), Msg(WizardMessages::Caption, QStringLiteral("Tiny Mag")));
    // On the first page there is nowhere to go back to, and nothing is built yet to accept.
    QVERIFY(!run->button("btnBack")->isEnabled());
    QVERIFY(!run->button("btnOK")->isEnabled());
    // The default icons of the template are proposed.
    QVERIFY(run->field("edtLoadingIcon")->text().endsWith(QStringLiteral("res/drawable/load.png")));
    SaveScreenshot(&wizard, QStringLiteral("wizard-0-icons"));
    QVERIFY(run->next());
    // Next on the icons page writes the proposed loading icon into the record and leaves thumbnail
    // creation at 0.
    QCOMPARE(run->user.loadingIcon, run->field("edtLoadingIcon")->text());
    QCOMPARE(run->user.createThumbnail, 0);

    QCOMPARE(wizard.page(), TfrmPublish::SelectKeystore);
    QVERIFY(run->field<QRadioButton>("rbUseExistsStore")->isChecked());
    QCOMPARE(run->field("edtLocation")->text(), fTinyStore);
    SaveScreenshot(&wizard, QStringLiteral("wizard-1-keystore"));
    QVERIFY(run->next());
    // Alias = file name in lower case, key password = store password: straight to the app page.
    QCOMPARE(wizard.page(), TfrmPublish::CreateAndSign);
    QVERIFY(run->prompter.told.isEmpty());
    QCOMPARE(run->field("edtPackagePrefix")->text(), QStringLiteral("org.example.mags"));
    QVERIFY(run->field("edtDestPath")->text().endsWith(QStringLiteral("/Applications/Tiny Mag.apk")));
    // Reaching the app page has already created the Applications folder that the proposed
    // destination sits in.
    QVERIFY(QFileInfo(DataFolder() + QStringLiteral("Applications")).isDir());

    // Back walks the pages in reverse order: app, then keystore, then icons.
    run->back();
    QCOMPARE(wizard.page(), TfrmPublish::SelectKeystore);
    run->back();
    QCOMPARE(wizard.page(), TfrmPublish::SetIcon);
}

void TestPublishWizard::existingKeystoreWithAnotherKey()
{
    auto run = makeRun(QStringLiteral("other"));
    run->open();
    QVERIFY(run->next());
    // No keystore remembered: making a new one is proposed.
    QVERIFY(run->field<QRadioButton>("rbCreateNewStore")->isChecked());
    // The location edit stays disabled until "use an existing keystore" is chosen.
    QVERIFY(!run->field("edtLocation")->isEnabled());
    run->field<QRadioButton>("rbUseExistsStore")->setChecked(true);
    QVERIFY(run->field("edtLocation")->isEnabled());
    run->set("edtLocation", fOtherStore);
    run->set("edtPassword", OtherStorePassword);
    QVERIFY(run->next());
    QCOMPARE(run->wizard->page(), TfrmPublish::SelectKey);
    // Next on the keystore page stores the path and password into the record before the key page
    // opens.
    QCOMPARE(run->user.keyStorePath, fOtherStore);
    QCOMPARE(run->user.keyStorePassword, OtherStorePassword);
    auto *keys = run->field<QComboBox>("cbbSelectKey");
    // Both keys are listed, with "signer" first and selected. The list is not editable, so only
    // listed aliases can be picked.
    QCOMPARE(keys->count(), 2);
    QCOMPARE(keys->itemText(0), QStringLiteral("signer"));
    QCOMPARE(keys->currentIndex(), 0);
    QVERIFY(!keys->isEditable());
    // The hint asks for the key password, and Next stays disabled until one is typed.
    QCOMPARE(run->wizard->information(), Msg(SigningMessages::EnterKeyPassword));
    QVERIFY(!run->button("btnNext")->isEnabled());
    SaveScreenshot(run->wizard.get(), QStringLiteral("wizard-2-key"));

    // The store's password is not the key's.
    run->set("edtKeyPassword", OtherStorePassword);
    QVERIFY(run->next());
    QCOMPARE(run->prompter.told, QStringList{Msg(SigningMessages::WrongPassword)});
    QCOMPARE(run->wizard->page(), TfrmPublish::SelectKey);
    run->set("edtKeyPassword", SignerPassword);
    QVERIFY(run->next());
    QCOMPARE(run->wizard->page(), TfrmPublish::CreateAndSign);
    // The successful second try adds no message, so the count stays at one.
    QCOMPARE(run->prompter.told.size(), 1);
}

void TestPublishWizard::wrongStorePasswordStaysOnItsPage()
{
    auto run = makeRun(QStringLiteral("wrong"));
    run->user.keyStorePath = fTinyStore;
    // The stored password is one character off, so the keystore page refuses it on Next.
    run->user.keyStorePassword = QStringLiteral("secret124");
    run->open();
    QVERIFY(run->next());
    QVERIFY(run->next());
    QCOMPARE(run->prompter.told, QStringList{Msg(SigningMessages::WrongPassword)});
    QCOMPARE(run->wizard->page(), TfrmPublish::SelectKeystore);
    // The refused password stays in the edit, and both Next and Cancel stay usable for another
    // try.
    QCOMPARE(run->field("edtPassword")->text(), QStringLiteral("secret124"));
    QVERIFY(run->button("btnNext")->isEnabled());
    QVERIFY(run->button("btnCancel")->isEnabled());
}

void TestPublishWizard::refusalTexts_data()
{
    // The keystore page opens the store; the key page opens the key, after which the file may
    // have been changed under the wizard (by another program, a sync, a slip).
    QTest::addColumn<QString>("store"); // "tiny", "other" or "garbage"
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("keyPassword");  // empty: refused on the keystore page
    QTest::addColumn<QString>("afterListing"); // what the file becomes once its keys are listed
    QTest::addColumn<QString>("expected");     // %1 = the keystore's path
    QTest::newRow("wrong store password") << "tiny"
                                          << "secret124"
                                          << ""
                                          << "" << Msg(SigningMessages::WrongPassword);
    QTest::newRow("not a keystore") << "garbage" << TinyPassword << ""
                                    << ""
                                    << "The file \"%1\" is not a keystore, or it is damaged.";
    QTest::newRow("wrong key password") << "other" << OtherStorePassword << OtherStorePassword << ""
                                        << Msg(SigningMessages::WrongPassword);
    QTest::newRow("the key has gone") << "other" << OtherStorePassword << SignerPassword << "zeta only"
                                      << "The keystore \"%1\" holds no key named \"signer\".";
    QTest::newRow("the keystore has gone") << "other" << OtherStorePassword << SignerPassword << "removed"
                                           << "The keystore \"%1\" does not exist.";
    QTest::newRow("damaged after listing") << "other" << OtherStorePassword << SignerPassword << "garbage"
                                           << "The file \"%1\" is not a keystore, or it is damaged.";
}

void TestPublishWizard::refusalTexts()
{
    QFETCH(QString, store);
    QFETCH(QString, password);
    QFETCH(QString, keyPassword);
    QFETCH(QString, afterListing);
    QFETCH(QString, expected);
    // Spaces in the row tag become dashes to give each row its own file, for example "wrong key
    // password" becomes "refusal/wrong-key-password.key".
    const QString tag = QString::fromLatin1(QTest::currentDataTag()).replace(QLatin1Char(' '), QLatin1Char('-'));
    const QString location = path(QStringLiteral("refusal/") + tag + QStringLiteral(".key"));
    const QByteArray garbage("this is no keystore at all, only some words");
    WriteFile(location, store == QLatin1String("garbage")
                            ? garbage
                            : Contents(store == QLatin1String("tiny") ? fTinyStore : fOtherStore));

    auto run = makeRun(QStringLiteral("refusal-") + tag);
    run->user.keyStorePath = location;
    run->user.keyStorePassword = password;
    run->open();
    QVERIFY(run->next());
    QVERIFY(run->next());
    // A key password means the first two Next clicks reached the key page. The file is altered
    // there, between listing the keys and opening one.
    if (!keyPassword.isEmpty()) {
        QCOMPARE(run->wizard->page(), TfrmPublish::SelectKey);
        if (afterListing == QLatin1String("removed")) {
            QVERIFY(QFile::remove(location));
        } else if (afterListing == QLatin1String("garbage")) {
            QVERIFY(QFile::remove(location));
            WriteFile(location, garbage);
        } else if (afterListing == QLatin1String("zeta only")) {
            QVERIFY(QFile::remove(location));
            QString output;
            QVERIFY2(Run(QStringLiteral("java"),
                         {QStringLiteral("-jar"), QStringLiteral(QUIRELL_PROGRAM_DIR "/Tools/KeyTool.jar"),
                          QStringLiteral("-genkey"), QStringLiteral("-keystore"), location, QStringLiteral("-alias"),
                          QStringLiteral("zeta"), QStringLiteral("-storepass:env"), QStringLiteral("SP"),
                          QStringLiteral("-keypass:env"), QStringLiteral("SP"), QStringLiteral("-dname"),
                          QStringLiteral("CN=Zeta")},
                         {{QStringLiteral("SP"), OtherStorePassword}}, &output)
                         == 0,
                     qPrintable(output));
        }
        run->set("edtKeyPassword", keyPassword);
        QVERIFY(run->next());
    }
    // Rows with "%1" get the keystore's path filled in. Msg texts are compared unchanged.
    const QString text = expected.contains(QLatin1String("%1")) ? expected.arg(location) : expected;
    QCOMPARE(run->prompter.told, QStringList{text});
    SaveScreenshot(run->wizard.get(), QStringLiteral("wizard-refused-") + tag);
    // The page stays as it was, ready for another try.
    QCOMPARE(run->wizard->page(), keyPassword.isEmpty() ? TfrmPublish::SelectKeystore : TfrmPublish::SelectKey);
    QVERIFY(run->button("btnNext")->isEnabled());
}

void TestPublishWizard::keyToolTooNewForTheRuntime()
{
    // An old Java runtime cannot load the key tool. No such runtime can be installed here, so a
    // stand-in named java prints what one prints, and is found first on the search path.
    const QString bin = path(QStringLiteral("oldjava/bin"));
    QDir().mkpath(bin);
    // The script writes the class version error to standard error and exits with 1, as an old
    // runtime would.
    WriteFile(bin + QStringLiteral("/java"),
              "#!/bin/sh\n"
              "echo 'Exception in thread \"main\" java.lang.UnsupportedClassVersionError: KeyTool has been compiled "
              "by a more recent version of the Java Runtime (class file version 61.0), this version of the Java "
              "Runtime only recognizes class file versions up to 52.0' >&2\n"
              "exit 1\n");
    QVERIFY(
        QFile::setPermissions(bin + QStringLiteral("/java"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    const QByteArray searchPath = qgetenv("PATH");
    // The script's folder goes first on the search path, so "java" finds the script before any
    // real runtime.
    qputenv("PATH", QFile::encodeName(bin) + ':' + searchPath);
    // The guard runs on every exit from the test, including a failed QVERIFY. It restores PATH and
    // calls LocateJava() again for the tests that follow.
    const auto restorePath = qScopeGuard([&searchPath] {
        qputenv("PATH", searchPath);
        LocateJava();
    });

    auto run = makeRun(QStringLiteral("oldjava"));
    // The new keystore is proposed inside this test's folder, and the final check confirms nothing
    // was written there.
    run->user.newKeyStorePath = path(QStringLiteral("oldjava/keys/last.key"));
    run->open();
    QVERIFY(run->next());
    run->field<QRadioButton>("rbCreateNewStore")->setChecked(true);
    QVERIFY(run->next());
    QCOMPARE(run->wizard->page(), TfrmPublish::NewKey);
    const QString store = run->field("edtNewLocation")->text();
    QVERIFY(run->next());
    // The person is told why, the page of message 73 opens, and the wizard closes.
    QCOMPARE(run->prompter.told, QStringList{Msg(SigningMessages::JavaTooOld)});
    // The page opened is the one the messages table lists under JavaDownloadPage.
    QCOMPARE(run->opened, QStringList{Messages.value(SigningMessages::JavaDownloadPage)});
    QVERIFY(!run->wizard->isVisible());
    QCOMPARE(run->wizard->result(), int(QDialog::Rejected));
    QVERIFY(!QFileInfo::exists(store));
}

void TestPublishWizard::storedValuesAreUndoSteps()
{
    auto run = makeRun(QStringLiteral("undo"));
    run->user.keyStorePassword = TinyPassword;
    TMagazine &magazine = run->magazine;
    run->open();
    // The state after opening counts as the saved one. This includes the settings the first open()
    // tied into the magazine.
    magazine.setModified(false); // the saved state
    const TProjectSettings saved = magazine.projectSettings();
    QUndoStack *history = magazine.undoStack();
    // The baseline history count. The two Next clicks must add exactly two steps to it.
    const int steps = history->count(); // the pages were added as one
    const QString icon = QStringLiteral(QUIRELL_PROGRAM_DIR "/default_cover.png");
    run->set("edtLoadingIcon", icon);
    QVERIFY(run->next());
    run->field<QRadioButton>("rbUseExistsStore")->setChecked(true);
    run->set("edtLocation", fTinyStore);
    run->set("edtPassword", TinyPassword);
    QVERIFY(run->next());
    QCOMPARE(run->wizard->page(), TfrmPublish::CreateAndSign);

    // Each page's Next is one step of the magazine; the settings record follows.
    QCOMPARE(history->count(), steps + 2);
    QVERIFY(magazine.isModified());
    QCOMPARE(magazine.projectSettings().loadingIcon, icon);
    QCOMPARE(magazine.projectSettings().keyStorePath, fTinyStore);
    QCOMPARE(run->user.keyStorePath, fTinyStore);
    // The first undo reverts only the keystore page's step: the keystore path goes back, the icon
    // stays, and the magazine is still modified.
    history->undo();
    QCOMPARE(magazine.projectSettings().keyStorePath, saved.keyStorePath);
    QCOMPARE(magazine.projectSettings().loadingIcon, icon);
    QVERIFY(magazine.isModified());
    // The second undo reaches the saved state. The magazine is unmodified again, and the record
    // follows the magazine back.
    history->undo();
    QCOMPARE(magazine.projectSettings(), saved);
    QCOMPARE(run->user.projectSettings(), saved);
    QVERIFY(!magazine.isModified());
    // Redoing both steps restores the icon and the keystore path in the magazine and in the
    // record, and marks the magazine modified again.
    history->redo();
    history->redo();
    QCOMPARE(magazine.projectSettings().loadingIcon, icon);
    QCOMPARE(run->user.keyStorePath, fTinyStore);
    QVERIFY(magazine.isModified());
}

void TestPublishWizard::newKeystore()
{
    auto run = makeRun(QStringLiteral("new"));
    run->open();
    QVERIFY(run->next());
    QVERIFY(run->field<QRadioButton>("rbCreateNewStore")->isChecked());
    QVERIFY(run->next());
    QCOMPARE(run->wizard->page(), TfrmPublish::NewKey);
    // The first new keystore is proposed as Keys/default.key in the data folder.
    const QString proposed = DataFolder() + QStringLiteral("Keys/default.key");
    QCOMPARE(run->field("edtNewLocation")->text(), proposed);
    // "Show password" starts checked, so the generated password is visible in plain text.
    QVERIFY(run->field<QCheckBox>("chkShowPswd")->isChecked());
    QLineEdit *password = run->field("edtNewPassword");
    QCOMPARE(password->echoMode(), QLineEdit::Normal);
    // A fresh random password, not one every copy of the program knows.
    QCOMPARE(password->text().size(), 16);
    QVERIFY(password->text() != QStringLiteral("583920"));
    QCOMPARE(run->field("edtNewConfirm")->text(), password->text());
    QCOMPARE(run->field("edtCN")->text(), QStringLiteral("varnu"));
    QCOMPARE(run->field("edtVaidity")->text(), QStringLiteral("25"));
    SaveScreenshot(run->wizard.get(), QStringLiteral("wizard-3-newkey"));
    // Unchecking it hides the password and its confirmation together.
    run->field<QCheckBox>("chkShowPswd")->setChecked(false);
    QCOMPARE(password->echoMode(), QLineEdit::Password);
    QCOMPARE(run->field("edtNewConfirm")->echoMode(), QLineEdit::Password);
    const QString secret = password->text();
    {
        auto second = makeRun(QStringLiteral("new2"));
        second->open();
        QVERIFY(second->next());
        QVERIFY(second->next());
        QVERIFY(second->field("edtNewPassword")->text() != secret);
    }

    // Next creates the keystore file. It also stores its path as both the current and the last new
    // keystore, together with the generated password.
    QVERIFY(run->next());
    QVERIFY2(run->prompter.told.isEmpty(), qPrintable(run->prompter.told.join('\n')));
    QCOMPARE(run->wizard->page(), TfrmPublish::CreateAndSign);
    QVERIFY(QFileInfo(proposed).isFile());
    QCOMPARE(run->user.keyStorePath, proposed);
    QCOMPARE(run->user.newKeyStorePath, proposed);
    QCOMPARE(run->user.keyStorePassword, secret);
    // The JDK's own listing shows a single key named "default", after the file name.
    QCOMPARE(JdkKeyListing(proposed, secret).keys(), QStringList{QStringLiteral("default")});

    // Back offers the keystore just made as the existing one, which then goes straight on.
    run->back();
    QCOMPARE(run->wizard->page(), TfrmPublish::SelectKeystore);
    QVERIFY(run->field<QRadioButton>("rbUseExistsStore")->isChecked());
    QCOMPARE(run->field("edtLocation")->text(), proposed);
    // The keystore just made is accepted without the key page, because its alias and key password
    // follow the same rule as the wizard's own keystore.
    QVERIFY(run->next());
    QCOMPARE(run->wizard->page(), TfrmPublish::CreateAndSign);

    // The next new keystore is proposed beside it, and that name is taken now.
    run->back();
    run->field<QRadioButton>("rbCreateNewStore")->setChecked(true);
    QVERIFY(run->next());
    QCOMPARE(run->field("edtNewLocation")->text(), proposed);
    QCOMPARE(run->wizard->information(), Msg(SigningMessages::KeystoreExists));
    QVERIFY(!run->button("btnNext")->isEnabled());
}

// Each row: the page, the field changes from a state where Next is enabled, the hint and
// whether Next stays enabled.
using TFieldChanges = QList<QPair<QString, QString>>;
// Registering the list type lets QTest keep it in a data column.
Q_DECLARE_METATYPE(TFieldChanges)

void TestPublishWizard::checkTable_data()
{
    // The page is the wizard's page number as an int: 0 icons, 1 keystore, 3 new key, 4 app. A
    // message of 0 means no hint is expected.
    QTest::addColumn<int>("page");
    QTest::addColumn<TFieldChanges>("changes");
    QTest::addColumn<int>("message");
    QTest::addColumn<bool>("nextEnabled");
    const QString missing = path(QStringLiteral("missing.png"));
    // Next is expected disabled unless a row says otherwise.
    const auto row = [](const char *name, int page, TFieldChanges changes, int message, bool next = false) {
        QTest::newRow(name) << page << changes << message << next;
    };
    using P = QPair<QString, QString>;
    row("icons: loading icon empty", 0, {P("edtLoadingIcon", "")}, 108);
    row("icons: loading icon missing", 0, {P("edtLoadingIcon", missing)}, 111);
    row("icons: application icon empty", 0, {P("edtApplicationIcon", "")}, 109);
    row("icons: application icon missing", 0, {P("edtApplicationIcon", missing)}, 112);
    // With both icons wrong, the loading icon's hint is the one shown.
    row("icons: both missing, loading first", 0, {P("edtApplicationIcon", missing), P("edtLoadingIcon", "")}, 108);
    // Any value for a button entry just checks that button. "on" is only a label.
    row("icons: thumbnail used and empty", 0, {P("rbDoNotCreateThumb", "on"), P("edtThumbnailIcon", "")}, 110);
    row("icons: thumbnail used and missing", 0, {P("rbDoNotCreateThumb", "on"), P("edtThumbnailIcon", missing)}, 113);
    row("icons: thumbnail missing but not used", 0, {P("edtThumbnailIcon", missing)}, 0, true);
    row("keystore: location empty", 1, {P("edtLocation", "")}, 36);
    row("keystore: no such file", 1, {P("edtLocation", missing)}, 37);
    row("keystore: password empty", 1, {P("edtPassword", "")}, 39);
    // A five-character store password shows no hint, yet Next stays disabled.
    row("keystore: password of 5 characters", 1, {P("edtPassword", "12345")}, 0);
    row("keystore: creating a new one", 1, {P("edtLocation", ""), P("rbCreateNewStore", "on")}, 0, true);
    row("new key: location empty", 3, {P("edtNewLocation", "")}, 36);
    row("new key: file exists", 3, {P("edtNewLocation", fTinyStore)}, 38);
    row("new key: password empty", 3, {P("edtNewPassword", "")}, 39);
    row("new key: password of 5 characters", 3, {P("edtNewPassword", "12345"), P("edtNewConfirm", "12345")}, 40);
    row("new key: confirmation differs", 3, {P("edtNewConfirm", "something-else")}, 41);
    row("new key: validity empty", 3, {P("edtVaidity", "")}, 46);
    row("new key: validity 24 years", 3, {P("edtVaidity", "24")}, 47);
    row("new key: no name at all", 3, {P("edtCN", "")}, 48);
    row("new key: another name is enough", 3, {P("edtCN", ""), P("edtC", "DE")}, 0, true);
    row("app: destination empty", 4, {P("edtDestPath", "")}, 44);
    row("app: destination with a question mark", 4, {P("edtDestPath", path("why?.apk"))}, 138);
    row("app: magazine name empty", 4, {P("edtMagazineName", "")}, 114);
    row("app: package prefix empty", 4, {P("edtPackagePrefix", "")}, 92);
    row("app: package prefix with a blank", 4, {P("edtPackagePrefix", "org.exa mple.mags")}, 90);
    row("app: package prefix with one point", 4, {P("edtPackagePrefix", "org.example")}, 91);
    row("app: package prefix with a digit", 4, {P("edtPackagePrefix", "org.example2.mags")}, 107);
    row("app: package name empty", 4, {P("edtPackageName", "")}, 115);
    row("app: package name with a blank", 4, {P("edtPackageName", "tiny mag")}, 90);
    row("app: package name starting with a digit", 4, {P("edtPackageName", "2mag")}, 118);
    row("app: version name empty", 4, {P("edtVersionName", "")}, 82);
    row("app: ads without a publisher id", 4, {P("chkEmbedAd", "on"), P("edtAdmobPublish", "")}, 78);
    row("app: ads with a publisher id", 4, {P("chkEmbedAd", "on"), P("edtAdmobPublish", "pub-1")}, 0, true);
}

void TestPublishWizard::checkTable()
{
    QFETCH(int, page);
    QFETCH(TFieldChanges, changes);
    QFETCH(int, message);
    QFETCH(bool, nextEnabled);
    auto run = makeRun(QStringLiteral("checks"));
    run->user.newKeyStorePath = path(QStringLiteral("fresh/last.key")); // its default.key does not exist
    run->user.keyStorePath = fTinyStore;
    run->user.keyStorePassword = TinyPassword;
    run->open();
    // One Next reaches the keystore page. From there, choosing a new store and pressing Next opens
    // page 3, while a plain Next with the stored keystore skips the key page and lands on page 4.
    if (page >= 1)
        QVERIFY(run->next());
    if (page == 3) {
        run->field<QRadioButton>("rbCreateNewStore")->setChecked(true);
        QVERIFY(run->next());
    } else if (page == 4) {
        QVERIFY(run->next());
    }
    QCOMPARE(int(run->wizard->page()), page);
    // Every row starts with no hint and Next enabled, so any hint comes from that row's changes
    // alone.
    QVERIFY2(run->wizard->information().isEmpty(), qPrintable(run->wizard->information()));
    QVERIFY(run->button("btnNext")->isEnabled());

    for (const auto &[name, value] : changes) {
        QWidget *widget = run->wizard->findChild<QWidget *>(name);
        QVERIFY2(widget, qPrintable(name));
        // Line edits get the row's text. Any other button is checked whatever the value.
        if (auto *edit = qobject_cast<QLineEdit *>(widget))
            edit->setText(value);
        else if (auto *check = qobject_cast<QAbstractButton *>(widget))
            check->setChecked(true);
    }
    QCOMPARE(run->wizard->information(), message ? Msg(message) : QString());
    if (QByteArray(QTest::currentDataTag()) == "app: package prefix with one point")
        SaveScreenshot(run->wizard.get(), QStringLiteral("wizard-4-hint"));
    // isVisibleTo asks whether the error image is shown within the wizard itself. The image
    // appears exactly when a hint is expected.
    QCOMPARE(run->wizard->findChild<QLabel *>(QStringLiteral("imgError"))->isVisibleTo(run->wizard.get()),
             message != 0);
    QCOMPARE(run->button("btnNext")->isEnabled(), nextEnabled);
    // next() refuses to click a disabled Next, so the page must not change.
    if (!nextEnabled) {
        QVERIFY(!run->next());
        QCOMPARE(int(run->wizard->page()), page);
    }
    // Field checks only set hints and never prompt.
    QVERIFY(run->prompter.told.isEmpty());
}

void TestPublishWizard::noKeySelected()
{
    // A keystore without keys leaves the list empty.
    TSelectKeyPage page;
    page.setKeys({});
    QCOMPARE(page.hint(), Msg(SigningMessages::EnterKeyPassword)); // the password's hint comes after and replaces it
    page.findChild<QLineEdit *>(QStringLiteral("edtKeyPassword"))->setText(QStringLiteral("x"));
    QCOMPARE(page.hint(), Msg(SigningMessages::ChooseKey));
    page.setKeys({QStringLiteral("a")});
    QVERIFY(page.hint().isEmpty());
}

void TestPublishWizard::magazineNameNamesTheDestination()
{
    auto run = makeRun(QStringLiteral("name"));
    toAppPage(*run);
    const QString folder = QFileInfo(run->field("edtDestPath")->text()).absolutePath();
    run->set("edtMagazineName", QStringLiteral("Spring Issue"));
    // The destination's file name follows the magazine name, and its folder stays the same.
    QCOMPARE(run->field("edtDestPath")->text(), folder + QStringLiteral("/Spring Issue.apk"));
    // A name with a question mark does not rename the file, so the previous name stays.
    run->set("edtMagazineName", QStringLiteral("Why?"));
    QCOMPARE(run->field("edtDestPath")->text(), folder + QStringLiteral("/Spring Issue.apk"));
}

void TestPublishWizard::build_data()
{
    QTest::addColumn<bool>("replacing");
    QTest::addColumn<bool>("modernSigning");
    QTest::newRow("new file") << false << false;
    QTest::newRow("replacing an APK, answered Yes") << true << false;
    QTest::newRow("new file, signed v1 to v3") << false << true;
}

void TestPublishWizard::build()
{
    QFETCH(bool, replacing);
    QFETCH(bool, modernSigning);
    auto run = makeRun(QStringLiteral("build"));
    toAppPage(*run);
    QVERIFY(!run->field<QCheckBox>("chkModernSigning")->isChecked()); // v1 alone unless chosen
    run->field<QCheckBox>("chkModernSigning")->setChecked(modernSigning);
    // Each row writes to its own file: "old", "modern" or "new".
    const QString apk = path(QStringLiteral("out/%1.apk")
                                 .arg(replacing       ? QStringLiteral("old")
                                      : modernSigning ? QStringLiteral("modern")
                                                      : QStringLiteral("new")));
    if (replacing)
        WriteFile(apk, "an older build");
    run->set("edtDestPath", apk);
    run->set("edtVersionName", QStringLiteral("2.1"));
    SaveScreenshot(run->wizard.get(), QStringLiteral("wizard-4-app"));
    // The Yes answer is used only when the replace question is asked, which happens only in the
    // replacing row.
    run->prompter.answers = {TPrompter::Answer::Yes};
    QVERIFY(run->next());
    QCOMPARE(run->prompter.asked, replacing ? QStringList{Msg(WizardMessages::ReplaceApp, apk)} : QStringList());
    QVERIFY(run->wizard->isBuilding());
    QVERIFY(!run->button("btnNext")->isEnabled());
    QVERIFY(!run->button("btnBack")->isEnabled());
    QVERIFY(run->button("btnCancel")->isEnabled());
    // Waits until more than three progress lines exist or the build has ended, so the screenshot
    // shows work in progress.
    QTRY_VERIFY_WITH_TIMEOUT(run->field<QListWidget>("lstProgress")->count() > 3 || !run->wizard->isBuilding(), 120000);
    SaveScreenshot(run->wizard.get(), QStringLiteral("wizard-working"));
    waitForBuild(*run);

    QVERIFY2(run->prompter.told.isEmpty(), qPrintable(run->prompter.told.join('\n')));
    QCOMPARE(run->wizard->page(), TfrmPublish::SignResult);
    SaveScreenshot(run->wizard.get(), QStringLiteral("wizard-5-result"));
    QCOMPARE(run->wizard->builtApk(), apk);
    QCOMPARE(run->user.apkPath, apk);
    QCOMPARE(run->user.VersionName, QStringLiteral("2.1"));
    QVERIFY(!run->button("btnBack")->isEnabled());
    QVERIFY(!run->button("btnNext")->isEnabled());
    QVERIFY(!run->button("btnCancel")->isEnabled());
    QVERIFY(run->button("btnOK")->isEnabled());
    QCOMPARE(run->field<QLabel>("lblSuccess")->text(),
             Msg(WizardMessages::Built, QStringLiteral("%1.apk").arg(QFileInfo(apk).baseName())));
    // The first progress line starts with "[1/13]", the first of thirteen steps.
    QCOMPARE(run->field<QListWidget>("lstProgress")->item(0)->text().left(6), QStringLiteral("[1/13]"));

    QString output;
    QVERIFY2(Run(QStringLiteral("apksigner"), {QStringLiteral("verify"), QStringLiteral("--verbose"), apk}, {}, &output)
                 == 0,
             qPrintable(output));
    // The v2 and v3 schemes must verify exactly when modern signing was chosen. Otherwise both
    // must report false.
    for (const char *scheme : {"v2", "v3"})
        QVERIFY2(output.contains(
                     QStringLiteral("Verified using %1 scheme (APK Signature Scheme %1): %2")
                         .arg(QLatin1String(scheme), modernSigning ? QStringLiteral("true") : QStringLiteral("false"))),
                 qPrintable(output));
    // The fingerprint shown is the one the JDK prints for the signing key.
    const QString fingerprint = JdkKeyListing(fTinyStore, TinyPassword).value(QStringLiteral("tiny")).sha256;
    QVERIFY(!fingerprint.isEmpty());
    QVERIFY2(run->field<QLabel>("lblFingerprint")->text().contains(fingerprint),
             qPrintable(run->field<QLabel>("lblFingerprint")->text()));

    QTest::mouseClick(run->field<QLabel>("lblOpenFolder"), Qt::LeftButton);
    QTest::mouseClick(run->field<QLabel>("lblOpenMarket"), Qt::LeftButton);
    // Clicking the two labels records the destination folder and the help page under the program
    // folder. That help file must exist.
    QCOMPARE(run->opened, (QStringList{path(QStringLiteral("out/")),
                                       ProgramFolder() + Messages.value(WizardMessages::PublishHelpPage)}));
    QVERIFY(QFileInfo(run->opened.last()).isFile());
    QTest::mouseClick(run->button("btnOK"), Qt::LeftButton);
    QCOMPARE(run->wizard->result(), int(QDialog::Accepted));
    // A finished build leaves no work folders behind.
    QVERIFY(QDir(TempWorkFolder()).entryList(QDir::Dirs | QDir::NoDotAndDotDot).isEmpty());
}

void TestPublishWizard::buildOverAnExistingApkAnsweredNo()
{
    auto run = makeRun(QStringLiteral("no"));
    toAppPage(*run);
    const QString apk = path(QStringLiteral("out/kept.apk"));
    WriteFile(apk, "keep me");
    run->set("edtDestPath", apk);
    run->prompter.answers = {TPrompter::Answer::No};
    QVERIFY(run->next());
    // The replace question is asked once. No stops the build before it starts, so the page and the
    // old file stay as they were.
    QCOMPARE(run->prompter.asked, QStringList{Msg(WizardMessages::ReplaceApp, apk)});
    QVERIFY(!run->wizard->isBuilding());
    QCOMPARE(run->wizard->page(), TfrmPublish::CreateAndSign);
    QVERIFY(run->button("btnNext")->isEnabled());
    QCOMPARE(Contents(apk), QByteArray("keep me"));
}

void TestPublishWizard::buildFailureShownOnce()
{
    auto run = makeRun(QStringLiteral("failing"));
    toAppPage(*run);
    // A folder where the APK should go: the build refuses it.
    const QString folder = path(QStringLiteral("out/folder.apk"));
    QDir().mkpath(folder);
    run->set("edtDestPath", folder);
    run->prompter.answers = {TPrompter::Answer::Yes};
    QVERIFY(run->next());
    waitForBuild(*run);
    QCOMPARE(run->prompter.told.size(), 1);
    QVERIFY2(run->prompter.told.first().contains(folder), qPrintable(run->prompter.told.first()));
    QCOMPARE(run->wizard->page(), TfrmPublish::CreateAndSign);
    QVERIFY(run->wizard->information().isEmpty());
    QVERIFY(run->button("btnNext")->isEnabled());
    QVERIFY(run->button("btnBack")->isEnabled());
    QVERIFY(QFileInfo(folder).isDir());
}

void TestPublishWizard::cancelLeavesNothingBehind()
{
    auto run = makeRun(QStringLiteral("cancel"));
    toAppPage(*run);
    const QString apk = path(QStringLiteral("out/cancelled.apk"));
    WriteFile(apk, "the published one");
    run->set("edtDestPath", apk);
    run->prompter.answers = {TPrompter::Answer::Yes};
    QVERIFY(run->next());
    QVERIFY(run->wizard->isBuilding());
    auto *lines = run->field<QListWidget>("lstProgress");
    // Cancel is pressed only once the build has produced more than one progress line.
    QTRY_VERIFY_WITH_TIMEOUT(lines->count() > 1, 60000);
    QTest::mouseClick(run->button("btnCancel"), Qt::LeftButton);
    QVERIFY(run->wizard->isVisible()); // stays until the build has stopped
    waitForBuild(*run);

    QCOMPARE(run->wizard->page(), TfrmPublish::CreateAndSign);
    QVERIFY2(run->prompter.told.isEmpty(), qPrintable(run->prompter.told.join('\n')));
    QCOMPARE(run->wizard->information(), QStringLiteral("The build was cancelled."));
    QCOMPARE(Contents(apk), QByteArray("the published one"));
    QVERIFY(run->wizard->builtApk().isEmpty());
    QVERIFY(QDir(TempWorkFolder()).entryList(QDir::Dirs | QDir::NoDotAndDotDot).isEmpty());
    // Only "cancelled.apk" matches among the out folder's files, hidden ones included. No partial
    // or temporary file is left beside it.
    QCOMPARE(
        QDir(path(QStringLiteral("out"))).entryList(QDir::Files | QDir::Hidden).filter(QStringLiteral("cancelled")),
        QStringList{QStringLiteral("cancelled.apk")});
    // The outcome stays in the header until the app page changes.
    run->set("edtVersionName", QStringLiteral("1.1"));
    QVERIFY(run->wizard->information().isEmpty());
}

void TestPublishWizard::buildCommandSavesTheProject()
{
    // Closing the wizard saves a project that has a file, with what the wizard stored.
    TfrmMain window;
    TScriptedPrompter prompter;
    TScriptedDialogs dialogs;
    window.setPrompter(&prompter);
    window.setDialogs(&dialogs);
    window.show();
    window.AddPages(fPictures, PageTypeImage, {});
    const QString project = path(QStringLiteral("projects/saved.xml"));
    QDir().mkpath(path(QStringLiteral("projects")));
    // The save dialog's answer is queued before the save command asks for it.
    dialogs.saveAnswers = {project};
    window.findChild<QAction *>(QStringLiteral("actSaveProject"))->trigger();
    QVERIFY(QFileInfo(project).isFile());
    QVERIFY(!window.magazine().isModified());
    const QByteArray before = Contents(project);

    // trigger() below opens the wizard modally, so this zero-delay call runs inside that modal
    // loop. There it fills the icon, lets Next store it and then rejects the wizard.
    QTimer::singleShot(0, &window, [] {
        auto *wizard = qobject_cast<TfrmPublish *>(QApplication::activeModalWidget());
        QVERIFY(wizard);
        wizard->findChild<QLineEdit *>(QStringLiteral("edtLoadingIcon"))
            ->setText(QStringLiteral(QUIRELL_PROGRAM_DIR "/default_cover.png"));
        QTest::mouseClick(wizard->findChild<QPushButton *>(QStringLiteral("btnNext")), Qt::LeftButton);
        wizard->reject();
    });
    window.findChild<QAction *>(QStringLiteral("actBuild"))->trigger();
    // The global user settings hold the icon stored by Next. The project is saved again on close,
    // so it is unmodified and its file now names the icon.
    QCOMPARE(UserSettings().loadingIcon, QStringLiteral(QUIRELL_PROGRAM_DIR "/default_cover.png"));
    QVERIFY(!window.magazine().isModified());
    QVERIFY(Contents(project) != before);
    QVERIFY(Contents(project).contains("default_cover.png"));
}

QTEST_MAIN(TestPublishWizard)
#include "tst_publishwizard.moc"
