/*
 * Adds a Preview action owned by the main window. Each trigger drops the previous preview, writes
 * the reader site into a new temporary folder on a pool thread while a nested event loop and a
 * modal progress box wait, then starts a loopback server on that folder and opens and shows the
 * page address. The server, folder and address stay in the command until the next preview or its
 * destruction, which both call stop. Failures show a critical box and emit failed; a cancel ends
 * quietly.
 */
#include "ui/previewcommand.h"

#include "ui/mainwindow.h"

#include "app/apperror.h"
#include "app/browser.h"
#include "settings/user.h"
#include "publish/previewserver.h"
#include "publish/readersite.h"
#include "model/coverconfig.h"
#include "project/magazine.h"

#include <QAbstractButton>
#include <QAction>
#include <QDir>
#include <QEventLoop>
#include <QFutureWatcher>
#include <QMessageBox>
#include <QProgressDialog>
#include <QTemporaryDir>
#include <QtConcurrent>

TPreviewCommand *TPreviewCommand::install(TfrmMain *window)
{
    // The window becomes the QObject parent, so it deletes the command and callers need not.
    return new TPreviewCommand(window);
}

TPreviewCommand::TPreviewCommand(TfrmMain *window)
    : QObject(window), fWindow(window), fAction(new QAction(tr("Preview"), window)), fOpenBrowser(OpenInBrowser)
{
    fAction->setObjectName(QStringLiteral("actPreview"));
    fAction->setToolTip(tr("Shows the magazine in the web browser before building"));
    // Without an actBuild action, the command is only added to the window and keeps its default
    // enabled state.
    if (QAction *build = window->findChild<QAction *>(QStringLiteral("actBuild"))) {
        fAction->setEnabled(build->isEnabled());
        connect(build, &QAction::enabledChanged, fAction, &QAction::setEnabled);
        for (QObject *holder : build->associatedObjects()) {
            // Buttons are skipped, so only widgets that hold action lists get Preview, right after
            // Build. When Build is last, the null before-action appends it.
            if (auto *widget = qobject_cast<QWidget *>(holder); widget && !qobject_cast<QAbstractButton *>(holder)) {
                const QList<QAction *> actions = widget->actions();
                const qsizetype at = actions.indexOf(build);
                widget->insertAction(at + 1 < actions.size() ? actions[at + 1] : nullptr, fAction);
            }
        }
    }
    window->addAction(fAction);
    connect(fAction, &QAction::triggered, this, &TPreviewCommand::start);
}

TPreviewCommand::~TPreviewCommand()
{
    // Destruction ends the last preview: its server stops and its temporary folder goes.
    stop();
}

void TPreviewCommand::stop()
{
    // The server is released before the folder it serves is removed.
    fServer.reset();
    fFolder.reset();
    fAddress.clear();
}

void TPreviewCommand::start()
{
    // The previous preview ends first, so at most one server and one temporary folder exist at a
    // time.
    stop();
    const auto fail = [this](const QString &text) {
        QMessageBox::critical(fWindow, QStringLiteral("Quirell"), text);
        emit failed(text);
    };
    // QTemporaryDir fills in the XXXXXX, so each preview gets a fresh folder that is removed when
    // fFolder is reset.
    fFolder = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/quirell-preview-XXXXXX"));
    if (!fFolder->isValid()) {
        fail(tr("Cannot create a temporary folder: %1").arg(fFolder->errorString()));
        return;
    }
    const QString site = fFolder->filePath(QStringLiteral("site"));
    const TImageInfoList pages = fWindow->PagesInListOrder();
    const TCoverConfig cover =
        MakeCoverConfig(fWindow->magazine().projectSettings(), fWindow->magazine().customProperties());
    const TUser &user = UserSettings();
    // The worker reads this flag and the locals by reference. That stays valid because this frame
    // waits in the loop until the worker's future has finished.
    std::atomic_bool cancelled{false};

    // The pages are copied on a worker; the window waits behind a modal progress box, so the
    // page records do not change meanwhile.
    QProgressDialog progress(tr("Writing the preview..."), tr("Cancel"), 0, 0, fWindow);
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(300);
    QFutureWatcher<QString> watcher;
    QEventLoop loop;
    // The nested loop returns only when the future finishes; the progress box's cancel only sets
    // the flag for the worker to see.
    connect(&watcher, &QFutureWatcherBase::finished, &loop, &QEventLoop::quit);
    connect(&progress, &QProgressDialog::canceled, &progress, [&cancelled] { cancelled = true; });
    // Errors become text on the worker, and an empty string means the site was written.
    watcher.setFuture(QtConcurrent::run([&pages, &cover, &user, site, &cancelled]() -> QString {
        try {
            (void)WriteReaderSite(pages, cover, user, site, cancelled);
            return {};
        } catch (const TAppError &error) {
            return error.text();
        } catch (const std::exception &error) {
            return QString::fromLocal8Bit(error.what());
        }
    }));
    loop.exec();
    progress.reset();
    const QString error = watcher.result();
    // A cancelled run is discarded even if writing had completed, and no failure is reported.
    if (cancelled) {
        stop();
        return;
    }
    if (!error.isEmpty()) {
        stop();
        fail(error);
        return;
    }
    fServer = std::make_unique<TPreviewServer>(site);
    if (!fServer->start()) {
        stop();
        fail(tr("Cannot listen on the loopback address."));
        return;
    }
    // The page address is index.html resolved against the server's base URL.
    fAddress = fServer->url().resolved(QUrl(QStringLiteral("index.html")));
    // served is emitted whether or not the browser opened; when it did not, the box adds a line
    // asking the user to open the address by hand.
    const bool opened = fOpenBrowser(fAddress);
    emit served(fAddress);
    auto *box =
        new QMessageBox(QMessageBox::Information, QStringLiteral("Quirell"),
                        tr("The preview is served at <a href=\"%1\">%1</a> until the next preview or until "
                           "Quirell closes.%2")
                            .arg(fAddress.toString(), opened ? QString() : tr("<br>Open the address in a browser.")),
                        QMessageBox::Ok, fWindow);
    box->setTextInteractionFlags(Qt::TextBrowserInteraction);
    // The box is opened without blocking and deletes itself when closed, so start returns at once.
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setObjectName(QStringLiteral("previewAddress"));
    box->open();
}
