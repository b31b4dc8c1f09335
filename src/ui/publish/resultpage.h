#pragma once

#include <QDateTime>
#include <QStringList>
#include <QWidget>

class QLabel;
class QListWidget;
class TLinkLabel;

// Page 5: the built app, where it is, the fingerprint of the certificate that signed it and
// the help on installing and publishing it.
class TSignResultPage : public QWidget {
    Q_OBJECT
public:
    explicit TSignResultPage(QWidget *parent = nullptr);

    // fingerprint may be empty when the keystore could not be listed.
    void showResult(const QString &apkPath, const QString &fingerprint, const QDateTime &validUntil,
                    const QStringList &warnings);

signals:
    // A link was clicked: a file or folder to open.
    void openRequested(const QString &target);

private:
    QString fFolder;
    QLabel *lblSuccess;
    TLinkLabel *lblOpenFolder;
    QLabel *lblFingerprint;
    TLinkLabel *lblOpenMarket;
    TLinkLabel *lblTestSuggest;
    QListWidget *lstWarnings;
};
