/*
 * A dialog that takes a phone's pairing address, port and code, plus an optional connection port.
 * It checks them with ReadPairParams, then runs PairAndConnect on a worker through fWatcher. Log
 * lines from the worker are posted to the main thread into the message box. pairingFinished then
 * shows the error, or stores and shows the serial. While fPairing is set, Pair and Close are
 * disabled and reject is ignored, and the destructor waits for the future.
 */
#include "ui/device/pairwifi.h"

#include "app/apperror.h"
#include "device/pairing.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>
#include <QtConcurrent>

TfrmPairWifi::TfrmPairWifi(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmPairWifi"));
    setWindowTitle(tr("Pair over Wi-Fi"));
    auto *hint = new QLabel(tr("On the phone (Android 11 or later) open Developer options > Wireless debugging > "
                               "Pair device with pairing code, and enter what it shows."),
                            this);
    hint->setObjectName(QStringLiteral("lblPairHint"));
    hint->setWordWrap(true);
    const auto edit = [this](const char *name, const QString &placeholder) {
        auto *e = new QLineEdit(this);
        e->setObjectName(QLatin1String(name));
        e->setPlaceholderText(placeholder);
        return e;
    };
    edtPairAddress = edit("edtPairAddress", QStringLiteral("192.168.1.5"));
    edtPairPort = edit("edtPairPort", QStringLiteral("37123"));
    edtPairCode = edit("edtPairCode", QStringLiteral("123456"));
    edtConnectPort = edit("edtConnectPort", tr("found on the network when empty"));
    // Ports accept 1..65535. The code accepts up to six digits, and an empty field is allowed
    // while typing.
    edtPairPort->setValidator(new QIntValidator(1, 65535, this));
    edtConnectPort->setValidator(new QIntValidator(1, 65535, this));
    edtPairCode->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,6}")), this));
    auto *form = new QFormLayout;
    form->addRow(tr("IP address:"), edtPairAddress);
    form->addRow(tr("Port:"), edtPairPort);
    form->addRow(tr("Pairing code:"), edtPairCode);
    form->addRow(tr("Connection port (Wireless debugging screen):"), edtConnectPort);

    mmoPairMessage = new QPlainTextEdit(this);
    mmoPairMessage->setObjectName(QStringLiteral("mmoPairMessage"));
    mmoPairMessage->setReadOnly(true);
    mmoPairMessage->setMaximumHeight(90);
    lblPairResult = new QLabel(this);
    lblPairResult->setObjectName(QStringLiteral("lblPairResult"));
    lblPairResult->setWordWrap(true);
    auto *buttons = new QDialogButtonBox(this);
    btnPair = buttons->addButton(tr("Pair"), QDialogButtonBox::AcceptRole);
    btnPair->setObjectName(QStringLiteral("btnPair"));
    btnPair->setDefault(true);
    btnClose = buttons->addButton(QDialogButtonBox::Close);
    btnClose->setObjectName(QStringLiteral("btnClose"));

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(hint);
    layout->addLayout(form);
    layout->addWidget(mmoPairMessage);
    layout->addWidget(lblPairResult);
    layout->addWidget(buttons);
    connect(btnPair, &QPushButton::clicked, this, &TfrmPairWifi::btnPairClick);
    connect(btnClose, &QPushButton::clicked, this, &TfrmPairWifi::reject);
    // fWatcher lives in the main thread, so finished is delivered there and pairingFinished may
    // touch widgets.
    connect(&fWatcher, &QFutureWatcher<TOutcome>::finished, this, &TfrmPairWifi::pairingFinished);
}

TfrmPairWifi::~TfrmPairWifi()
{
    // Blocks destruction until the worker ends, so fWatcher is not destroyed while its future
    // still runs.
    fWatcher.waitForFinished();
}

void TfrmPairWifi::reject()
{
    if (!isPairing()) // the bridge's own timeout ends a pairing that hangs
        QDialog::reject();
}

void TfrmPairWifi::btnPairClick()
{
    // A second click while the worker runs is ignored.
    if (isPairing())
        return;
    TPairParams params;
    try {
        // An address pasted with its port ("192.168.1.5:37123") is taken as it is.
        const QString address = edtPairAddress->text().trimmed();
        const QString port = edtPairPort->text().trimmed();
        params = ReadPairParams(port.isEmpty() ? address : address + QLatin1Char(':') + port, edtPairCode->text(),
                                edtConnectPort->text().trimmed().toInt());
    } catch (const TAppError &e) {
        // Invalid input shows ReadPairParams' message and no worker is started.
        lblPairResult->setText(e.text());
        return;
    }
    fPairing = true;
    lblPairResult->setText(tr("Pairing..."));
    btnPair->setEnabled(false);
    btnClose->setEnabled(false);
    // The guarded pointer lets the worker post lines safely. Each one is appended on the main
    // thread and dropped if the box no longer exists.
    QPointer<QPlainTextEdit> log(mmoPairMessage);
    fWatcher.setFuture(QtConcurrent::run([params, log] {
        TOutcome outcome;
        try {
            outcome.serial = PairAndConnect(params, [log](const QString &line) {
                QMetaObject::invokeMethod(qApp, [log, line] {
                    if (log)
                        log->appendPlainText(line);
                });
            });
        } catch (const TAppError &e) {
            // The error travels in the outcome instead of being thrown, so pairingFinished reads
            // it from the result.
            outcome.error = e.text();
        }
        return outcome;
    }));
}

void TfrmPairWifi::pairingFinished()
{
    const TOutcome outcome = fWatcher.result();
    fPairing = false;
    btnPair->setEnabled(true);
    btnClose->setEnabled(true);
    if (!outcome.error.isEmpty()) {
        lblPairResult->setText(outcome.error);
        return;
    }
    // fSerial is set only on success, so a later failed attempt keeps the serial of the earlier
    // connection.
    fSerial = outcome.serial;
    lblPairResult->setText(
        tr("Connected: %1. The phone is listed under \"Install application package file to\".").arg(outcome.serial));
}
