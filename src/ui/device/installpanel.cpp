/*
 * A widget that fills a host panel and shows two kinds of output: lines from the bridge's install
 * signals, and lines from an SDK command-line tool run on the thread pool through QtConcurrent.
 * setRunning shows or hides the progress bar and Cancel button. Installs drive a stepped bar from
 * installProgress, while tools show a busy bar. fToolCancel is the state shared with the tool's
 * worker: it is non-null only from runTool until the worker's finished handler resets it. Cancel
 * or the destructor sets it true.
 */
#include "ui/device/installpanel.h"

#include "app/apperror.h"
#include "app/messages.h"
#include "device/adbtool.h"
#include "device/devicemessages.h"
#include "device/sdktools.h"

#include <QFont>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtConcurrent>

TInstallPanel::TInstallPanel(TAdbTool &adb, QWidget *host) : QWidget(host), fAdb(adb), fHost(host)
{
    setObjectName(QStringLiteral("installPanel"));
    auto *titleBar = new QHBoxLayout;
    lblInstallTitle = new QLabel(tr("Install"), this);
    lblInstallTitle->setObjectName(QStringLiteral("lblInstallTitle"));
    pbInstall = new QProgressBar(this);
    pbInstall->setObjectName(QStringLiteral("pbInstall"));
    pbInstall->setMaximumWidth(160);
    pbInstall->setTextVisible(false);
    btnCancelInstall = new QToolButton(this);
    btnCancelInstall->setObjectName(QStringLiteral("btnCancelInstall"));
    btnCancelInstall->setText(tr("Cancel"));
    btnCloseInstall = new QToolButton(this);
    btnCloseInstall->setObjectName(QStringLiteral("btnCloseInstall"));
    btnCloseInstall->setText(QStringLiteral("×"));
    btnCloseInstall->setAutoRaise(true);
    titleBar->addWidget(lblInstallTitle);
    titleBar->addStretch(1);
    titleBar->addWidget(pbInstall);
    titleBar->addWidget(btnCancelInstall);
    titleBar->addWidget(btnCloseInstall);

    mmoInstallMessage = new QPlainTextEdit(this);
    mmoInstallMessage->setObjectName(QStringLiteral("mmoInstallMessage"));
    mmoInstallMessage->setReadOnly(true);
    mmoInstallMessage->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QFont font(QStringLiteral("Tahoma"));
    font.setPixelSize(16);
    mmoInstallMessage->setFont(font);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addLayout(titleBar);
    layout->addWidget(mmoInstallMessage, 1);
    // A host without a layout gets a new QVBoxLayout. An existing layout is reused and the panel
    // is added to its end.
    if (!host->layout())
        new QVBoxLayout(host);
    host->layout()->setContentsMargins(0, 0, 0, 0);
    host->layout()->addWidget(this);
    host->setFixedHeight(PanelHeight);
    host->hide();
    setRunning(false);

    // Close hides only the host, so the text stays and reappears on the next showPanel.
    connect(btnCloseInstall, &QToolButton::clicked, host, &QWidget::hide);
    connect(btnCancelInstall, &QToolButton::clicked, this, &TInstallPanel::cancelClicked);
    connect(&fAdb, &TAdbTool::installOutput, this, &TInstallPanel::appendLine);
    connect(&fAdb, &TAdbTool::installWarning, this, &TInstallPanel::appendLine);
    // The bar shows step - 1 of count: step 2 of 4 sets range 0..4 and value 1.
    connect(&fAdb, &TAdbTool::installProgress, this, [this](int step, int count, const QString &) {
        setRunning(true);
        pbInstall->setRange(0, count);
        pbInstall->setValue(step - 1);
    });
    connect(&fAdb, &TAdbTool::installFinished, this, &TInstallPanel::installFinished);
}

TInstallPanel::~TInstallPanel()
{
    // Tells a running tool's worker to stop through the flag it shares. The worker holds its own
    // shared_ptr, so the flag outlives this panel.
    if (fToolCancel)
        *fToolCancel = true;
}

void TInstallPanel::appendLine(const QString &text)
{
    mmoInstallMessage->appendPlainText(text);
    // Scrolls to the end after each line, so the newest output stays in view.
    mmoInstallMessage->verticalScrollBar()->setValue(mmoInstallMessage->verticalScrollBar()->maximum());
}

QString TInstallPanel::text() const
{
    return mmoInstallMessage->toPlainText();
}

void TInstallPanel::showPanel()
{
    fHost->show();
}

void TInstallPanel::installFinished(const TInstallResult &result, const QString &error)
{
    setRunning(false);
    // An empty error means success and prints the Installed message with the device label;
    // otherwise the error text itself is printed.
    appendLine(error.isEmpty() ? Msg(DeviceMessages::Installed, result.deviceLabel) : error);
}

void TInstallPanel::setRunning(bool running)
{
    pbInstall->setVisible(running);
    btnCancelInstall->setVisible(running);
    // Going back to range 0..1 ends the busy display that runTool's 0..0 range turns on.
    if (!running)
        pbInstall->setRange(0, 1);
}

void TInstallPanel::cancelClicked()
{
    // The same button serves both kinds of work, so it sets the tool flag if there is one and also
    // asks the bridge to cancel its install.
    if (fToolCancel)
        *fToolCancel = true;
    fAdb.cancelInstall();
}

bool TInstallPanel::runTool(const TSdkCommand &command)
{
    // Only one tool runs at a time. A second call returns false and shows nothing.
    if (fToolCancel)
        return false;
    showPanel();
    // Echoes the command line. trimmed drops the trailing space left when there are no arguments.
    appendLine(QStringLiteral("%1 %2").arg(command.program, command.arguments.join(QLatin1Char(' '))).trimmed());
    setRunning(true);
    // A range of 0..0 makes QProgressBar show a busy indicator instead of a fraction.
    pbInstall->setRange(0, 0);
    // The worker keeps the flag alive and reports through a guarded pointer, so closing the
    // window while a tool runs ends the tool without touching a deleted panel.
    auto cancel = std::make_shared<std::atomic_bool>(false);
    fToolCancel = cancel;
    QPointer<TInstallPanel> panel(this);
    auto report = [panel](const QString &line) {
        // report is called on the worker thread. Posting to qApp runs the append on the main
        // thread, and the QPointer check drops lines once the panel is gone.
        QMetaObject::invokeMethod(qApp, [panel, line] {
            if (panel)
                panel->appendLine(line);
        });
    };
    auto *watcher = new QFutureWatcher<QString>(this);
    connect(watcher, &QFutureWatcher<QString>::finished, this, [this, watcher] {
        // Reset first, so isRunningTool turns false and a new tool can be started.
        fToolCancel.reset();
        setRunning(false);
        // The worker returns an empty string on success, or the message to print.
        const QString failure = watcher->result();
        if (!failure.isEmpty())
            appendLine(failure);
        watcher->deleteLater();
    });
    watcher->setFuture(QtConcurrent::run([command, cancel, report]() -> QString {
        try {
            const int exitCode = RunSdkTool(command, cancel.get(), report);
            // The flag is checked after the tool returns, so a cancelled run reports "Stopped."
            // whatever its exit code.
            if (cancel->load())
                return tr("Stopped.");
            return exitCode == 0 ? QString() : tr("The tool ended with exit code %1.").arg(exitCode);
        } catch (const TAppError &e) {
            // The exception is caught on the worker and turned into the result string, so its text
            // reaches the panel as a line.
            return e.text();
        }
    }));
    return true;
}
