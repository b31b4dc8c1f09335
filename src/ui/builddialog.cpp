/*
 * Builds a signed APK from the form. startBuild turns the fields into publish parameters, creates
 * a TPublish and runs its PublishBook on a pool thread through QtConcurrent; fWatcher then calls
 * buildFinished on the GUI thread. While fPublish is set a build is running: a second start is
 * ignored, Cancel stops the build instead of closing, and the destructor waits for it. Errors from
 * parameter checking and from the worker both end in showError, which writes them into the dialog
 * and hands them to the replaceable reporter. Only a successful build writes the keystore and APK
 * paths back into the user settings.
 */
#include "ui/builddialog.h"

#include "app/apperror.h"
#include "app/folders.h"
#include "settings/user.h"
#include "signing/javalocator.h"
#include "publish/publishparams.h"
#include "model/coverconfig.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QVBoxLayout>
#include <QtConcurrent>

namespace {

// Creates a line edit owned by parent, with an object name that identifies it to findChild and
// similar lookups.
QLineEdit *NamedEdit(const QString &name, QWidget *parent)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(name);
    return edit;
}

// A line edit with a browse button beside it.
QWidget *WithBrowse(QLineEdit *edit, const QString &buttonName, QWidget *parent)
{
    // addWidget moves edit into the row, so the row owns both widgets and holds exactly one push
    // button, the one the constructor finds again with findChild.
    auto *row = new QWidget(parent);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(edit, 1);
    auto *button = new QPushButton(QObject::tr("Browse..."), row);
    button->setObjectName(buttonName);
    layout->addWidget(button);
    return row;
}

// An empty field becomes nullopt, which marks it as not given rather than given as an empty
// string.
std::optional<QString> Optional(const QString &text)
{
    return text.isEmpty() ? std::nullopt : std::optional<QString>(text);
}

} // namespace

TfrmQuickBuild::TfrmQuickBuild(const TImageInfoList &pages, const TCustomInfoList &customProperties, TUser &user,
                               QWidget *parent)
    : QDialog(parent),
      fPages(pages),
      fCustomProperties(customProperties),
      fUser(user),
      fReportError([](QWidget *owner, const QString &text) {
          // This is the default reporter; setErrorReporter replaces it, so showError can run
          // without a modal box.
          QMessageBox::critical(owner, QStringLiteral("Quirell"), text);
      })
{
    setObjectName(QStringLiteral("frmQuickBuild"));
    setWindowTitle(tr("Build magazine"));

    edtKeyStore = NamedEdit(QStringLiteral("edtKeyStore"), this);
    edtKeyStore->setText(user.keyStorePath);
    edtStorePassword = NamedEdit(QStringLiteral("edtStorePassword"), this);
    edtStorePassword->setEchoMode(QLineEdit::Password);
    edtAlias = NamedEdit(QStringLiteral("edtAlias"), this);
    edtAlias->setPlaceholderText(tr("The keystore's file name in lower case"));
    edtKeyPassword = NamedEdit(QStringLiteral("edtKeyPassword"), this);
    edtKeyPassword->setEchoMode(QLineEdit::Password);
    edtKeyPassword->setPlaceholderText(tr("The keystore password"));
    edtApk = NamedEdit(QStringLiteral("edtApk"), this);
    // Prefilled from the application name, not from user.apkPath, although buildFinished writes
    // that field.
    edtApk->setText(DefaultApkPath(user));
    chkAds = new QCheckBox(tr("Show ads"), this);
    chkAds->setObjectName(QStringLiteral("chkAds"));
    edtPublishId = NamedEdit(QStringLiteral("edtPublishId"), this);
    edtPublishId->setText(user.admobPublishId);
    rbAdTop = new QRadioButton(tr("Top"), this);
    rbAdTop->setObjectName(QStringLiteral("rbAdTop"));
    rbAdBottom = new QRadioButton(tr("Bottom"), this);
    rbAdBottom->setObjectName(QStringLiteral("rbAdBottom"));
    (user.adPosition == 0 ? rbAdTop : rbAdBottom)->setChecked(true);
    auto *adPosition = new QWidget(this);
    auto *adLayout = new QHBoxLayout(adPosition);
    adLayout->setContentsMargins(0, 0, 0, 0);
    adLayout->addWidget(rbAdTop);
    adLayout->addWidget(rbAdBottom);
    adLayout->addStretch();
    // The publisher id and banner position only matter with ads on. The call with false below
    // disables them to match chkAds, which starts unchecked.
    const auto adsChanged = [this, adPosition](bool on) {
        edtPublishId->setEnabled(on);
        adPosition->setEnabled(on);
    };
    connect(chkAds, &QCheckBox::toggled, this, adsChanged);
    adsChanged(false);

    auto *form = new QFormLayout;
    QWidget *keyStoreRow = WithBrowse(edtKeyStore, QStringLiteral("btnBrowseKeyStore"), this);
    QWidget *apkRow = WithBrowse(edtApk, QStringLiteral("btnBrowseApk"), this);
    form->addRow(tr("Keystore file:"), keyStoreRow);
    form->addRow(tr("Keystore password:"), edtStorePassword);
    form->addRow(tr("Key alias:"), edtAlias);
    form->addRow(tr("Key password:"), edtKeyPassword);
    form->addRow(tr("APK file:"), apkRow);
    form->addRow(QString(), chkAds);
    form->addRow(tr("Publisher id:"), edtPublishId);
    form->addRow(tr("Ad banner:"), adPosition);
    // WithBrowse put exactly one push button in each row, so the unnamed findChild returns the
    // browse button.
    connect(keyStoreRow->findChild<QPushButton *>(), &QPushButton::clicked, this, &TfrmQuickBuild::browseKeyStore);
    connect(apkRow->findChild<QPushButton *>(), &QPushButton::clicked, this, &TfrmQuickBuild::browseApk);

    lstProgress = new QListWidget(this);
    lstProgress->setObjectName(QStringLiteral("lstProgress"));
    lblResult = new QLabel(this);
    lblResult->setObjectName(QStringLiteral("lblResult"));
    lblResult->setWordWrap(true);
    lblResult->setTextInteractionFlags(Qt::TextSelectableByMouse);

    auto *buttons = new QDialogButtonBox(this);
    btnBuild = buttons->addButton(tr("Build"), QDialogButtonBox::AcceptRole);
    btnBuild->setObjectName(QStringLiteral("btnBuild"));
    btnCancel = buttons->addButton(QDialogButtonBox::Cancel);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    connect(btnBuild, &QPushButton::clicked, this, &TfrmQuickBuild::startBuild);
    connect(btnCancel, &QPushButton::clicked, this, &TfrmQuickBuild::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(lstProgress, 1);
    layout->addWidget(lblResult);
    layout->addWidget(buttons);
    resize(560, 520);

    // These are the widgets setFormEnabled switches during a build. edtPublishId is left out
    // because its state also depends on chkAds.
    fForm = {keyStoreRow, edtStorePassword, edtAlias, edtKeyPassword, apkRow, chkAds, btnBuild};
    // Connected once here for every build: setFuture replaces the watched future, and finished
    // fires on this thread.
    connect(&fWatcher, &QFutureWatcher<TOutcome>::finished, this, &TfrmQuickBuild::buildFinished);
}

TfrmQuickBuild::~TfrmQuickBuild()
{
    // The worker reads the pages and the settings: it must be done before they may go.
    if (fPublish) {
        fPublish->cancel();
        // cancel only asks the build to stop, and waitForFinished blocks until the worker lambda
        // has returned. The members are destroyed after this body runs, so the wait must come
        // first.
        fWatcher.waitForFinished();
    }
}

QString TfrmQuickBuild::DefaultApkPath(const TUser &user)
{
    QString name = user.ApplicationName.trimmed();
    // Characters no file system takes in a name.
    name.replace(QRegularExpression(QStringLiteral(R"([<>:"/\\|?*\x00-\x1f])")), QStringLiteral("_"));
    if (name.isEmpty())
        name = QStringLiteral("magazine");
    return DataFolder() + QStringLiteral("Applications/") + name + QStringLiteral(".apk");
}

void TfrmQuickBuild::reject()
{
    // While building, Cancel and closing stop the build; the dialog stays until it has stopped.
    if (fPublish) {
        // Cancel is disabled so repeated clicks add no lines. buildFinished calls
        // setFormEnabled(true), which enables it again and renames it Close.
        fPublish->cancel();
        btnCancel->setEnabled(false);
        lstProgress->addItem(tr("Cancelling..."));
        return;
    }
    QDialog::reject();
}

void TfrmQuickBuild::startBuild()
{
    // A second start is ignored while a TPublish exists; the Build button is disabled then as
    // well.
    if (fPublish)
        return;
    lstProgress->clear();
    lblResult->clear();
    // Cleared first so that builtApk stays empty if this build fails.
    fBuiltApk.clear();
    TPublishParams params;
    try {
        // The fields go in the order keystore, store password, alias, key password, APK and
        // publisher id; the id is given only with ads on. A TAppError here stops the build before
        // any worker starts, and the form stays enabled for correction.
        params = MakePublishParams({
            edtKeyStore->text().trimmed(),
            edtStorePassword->text(),
            Optional(edtAlias->text().trimmed()),
            Optional(edtKeyPassword->text()),
            edtApk->text().trimmed(),
            chkAds->isChecked() ? std::optional<QString>(edtPublishId->text()) : std::nullopt,
        });
    } catch (const TAppError &error) {
        showError(error.text());
        return;
    }
    // Written only after the parameters passed checking, and kept even if the build later fails.
    if (chkAds->isChecked())
        fUser.adPosition = rbAdTop->isChecked() ? 0 : 1;
    fCover = MakeCoverConfig(fUser, fCustomProperties);
    LocateJava();

    fPublish = std::make_unique<TPublish>(fPages, fCover, fUser);
    // Emitted on the worker thread, delivered queued here.
    connect(fPublish.get(), &TPublish::progress, this, [this](int step, int count, const QString &text) {
        lstProgress->addItem(QStringLiteral("[%1/%2] %3").arg(step).arg(count).arg(text));
        lstProgress->scrollToBottom();
    });
    connect(fPublish.get(), &TPublish::warning, this, [this](const QString &text) {
        lstProgress->addItem(tr("Warning: %1").arg(text));
    });
    setFormEnabled(false);
    // The lambda captures a raw pointer and params by value. The TPublish stays alive because
    // fPublish is reset only in buildFinished, after the worker has returned, or after the
    // destructor's wait.
    TPublish *publish = fPublish.get();
    fWatcher.setFuture(QtConcurrent::run([publish, params]() {
        TOutcome outcome;
        // Errors become text inside the worker, so buildFinished reads them from TOutcome.
        // Exceptions of other types are not caught here.
        try {
            outcome.result = publish->PublishBook(params);
        } catch (const TAppError &error) {
            outcome.error = error.text();
        } catch (const std::exception &error) {
            outcome.error = QString::fromLocal8Bit(error.what());
        }
        return outcome;
    }));
}

void TfrmQuickBuild::buildFinished()
{
    // result() is ready here because finished fires only once the future is done.
    const TOutcome outcome = fWatcher.result();
    // Queued progress lines from the worker are delivered before this, so the object may go.
    fPublish.reset();
    // Runs after both success and failure: it re-enables the form and turns Cancel back into
    // Close.
    setFormEnabled(true);
    if (!outcome.error.isEmpty()) {
        showError(outcome.error);
        return;
    }
    fBuiltApk = outcome.result.apkPath;
    // The keystore path is saved only now, after a successful build, so a failed build leaves the
    // stored setting unchanged.
    fUser.keyStorePath = edtKeyStore->text().trimmed();
    fUser.apkPath = fBuiltApk;
    lblResult->setText(tr("Built %1").arg(QDir::toNativeSeparators(fBuiltApk)));
    lstProgress->addItem(lblResult->text());
}

void TfrmQuickBuild::showError(const QString &text)
{
    lblResult->setText(text);
    lstProgress->addItem(text);
    // The reporter runs last, so a modal box appears with the label and list already showing the
    // text.
    fReportError(this, text);
}

void TfrmQuickBuild::setFormEnabled(bool enabled)
{
    for (QWidget *widget : std::as_const(fForm))
        widget->setEnabled(enabled);
    // With enabled true and chkAds unchecked, the publisher id stays disabled.
    edtPublishId->setEnabled(enabled && chkAds->isChecked());
    // Cancel stays usable during a build, because it is how a build is stopped; reject may have
    // disabled it.
    btnCancel->setEnabled(true);
    btnCancel->setText(enabled ? tr("Close") : tr("Cancel"));
}

void TfrmQuickBuild::browseKeyStore()
{
    // Opens at the current field text. A cancelled dialog returns an empty string, which leaves
    // the field unchanged.
    const QString file = QFileDialog::getOpenFileName(this, tr("Keystore file"), edtKeyStore->text(),
                                                      tr("Keystore files (*.key *.keystore *.jks);;All files (*)"));
    if (!file.isEmpty())
        edtKeyStore->setText(QDir::toNativeSeparators(file));
}

void TfrmQuickBuild::browseApk()
{
    // A save dialog, so the user can name a new APK file; an empty result means the dialog was
    // cancelled.
    const QString file = QFileDialog::getSaveFileName(this, tr("APK file"), edtApk->text(),
                                                      tr("Android packages (*.apk)"));
    if (!file.isEmpty())
        edtApk->setText(QDir::toNativeSeparators(file));
}
