#pragma once

#include <QDialog>
#include <QFutureWatcher>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// "Pair over Wi-Fi": the address, port and code a phone (Android 11 or later) shows under
// "Wireless debugging > Pair device with pairing code". Pairing and connecting run on a worker;
// the phone then appears in the Tool menu's device list.
class TfrmPairWifi : public QDialog {
    Q_OBJECT
public:
    explicit TfrmPairWifi(QWidget *parent = nullptr);
    ~TfrmPairWifi() override;

    bool isPairing() const { return fPairing; }
    // The serial of the connected phone after a successful pairing; empty before.
    const QString &connectedSerial() const { return fSerial; }

public slots:
    void reject() override;

private:
    struct TOutcome {
        QString serial;
        QString error;
    };
    void btnPairClick();
    void pairingFinished();

    QLineEdit *edtPairAddress;
    QLineEdit *edtPairPort;
    QLineEdit *edtPairCode;
    QLineEdit *edtConnectPort;
    QPlainTextEdit *mmoPairMessage;
    QLabel *lblPairResult;
    QPushButton *btnPair;
    QPushButton *btnClose;
    QFutureWatcher<TOutcome> fWatcher;
    QString fSerial;
    bool fPairing = false; // until the result is shown, not only until the worker ends
};
