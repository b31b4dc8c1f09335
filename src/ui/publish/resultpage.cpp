/*
 * Fills the last page of the publish wizard. The constructor builds the labels, the links and the
 * warning list once, and showResult() rewrites their texts for each finished build. None of the
 * three links opens anything itself. Each click emits openRequested with a path: either the APK's
 * folder, which showResult() keeps in fFolder, or a help page below ProgramFolder(). So the folder
 * link only points somewhere after showResult() has run.
 */
#include "ui/publish/resultpage.h"

#include "app/folders.h"
#include "app/messages.h"
#include "app/paths.h"
#include "ui/publish/linklabel.h"
#include "ui/publish/wizardmessages.h"

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

TSignResultPage::TSignResultPage(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("SignResult"));
    lblSuccess = new QLabel(this);
    lblSuccess->setObjectName(QStringLiteral("lblSuccess"));
    QFont bold = lblSuccess->font();
    bold.setBold(true);
    // The title is 20 percent larger than the page font, so a 10 pt font becomes 12 pt.
    bold.setPointSizeF(bold.pointSizeF() * 1.2);
    lblSuccess->setFont(bold);
    lblSuccess->setWordWrap(true);
    lblOpenFolder = new TLinkLabel(QStringLiteral("lblOpenFolder"), this);
    lblFingerprint = new QLabel(this);
    lblFingerprint->setObjectName(QStringLiteral("lblFingerprint"));
    lblFingerprint->setWordWrap(true);
    // Selectable by mouse, so the fingerprint text can be copied.
    lblFingerprint->setTextInteractionFlags(Qt::TextSelectableByMouse);
    lblOpenMarket = new TLinkLabel(QStringLiteral("lblOpenMarket"), this);
    lblOpenMarket->setText(tr("How to publish android application."));
    lblTestSuggest = new TLinkLabel(QStringLiteral("lblTestSuggest"), this);
    lblTestSuggest->setText(tr("How to test android application on a real device or emulator."));
    lstWarnings = new QListWidget(this);
    lstWarnings->setObjectName(QStringLiteral("lstWarnings"));

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(lblSuccess);
    layout->addWidget(lblOpenFolder);
    layout->addSpacing(12);
    layout->addWidget(lblFingerprint);
    layout->addSpacing(12);
    layout->addWidget(lblOpenMarket);
    layout->addWidget(lblTestSuggest);
    // Stretch factor 1 gives the warning list the spare height; when showResult() hides the list,
    // the trailing stretch takes that height instead.
    layout->addWidget(lstWarnings, 1);
    layout->addStretch();

    // fFolder is read at click time, so the link opens whatever folder the latest showResult()
    // stored.
    connect(lblOpenFolder, &TLinkLabel::clicked, this, [this] { emit openRequested(fFolder); });
    connect(lblOpenMarket, &TLinkLabel::clicked, this,
            [this] { emit openRequested(ProgramFolder() + Messages.value(WizardMessages::PublishHelpPage)); });
    connect(lblTestSuggest, &TLinkLabel::clicked, this,
            [this] { emit openRequested(ProgramFolder() + Messages.value(WizardMessages::InstallHelpPage)); });
}

void TSignResultPage::showResult(const QString &apkPath, const QString &fingerprint, const QDateTime &validUntil,
                                 const QStringList &warnings)
{
    const QFileInfo apk(apkPath);
    // absolutePath() drops the file name: for /out/app.apk it gives /out, and AddTrailingBackslash
    // then appends its separator.
    fFolder = AddTrailingBackslash(apk.absolutePath());
    lblSuccess->setText(Msg(WizardMessages::Built, apk.fileName()));
    lblOpenFolder->setText(Msg(WizardMessages::BuiltInFolder, QDir::toNativeSeparators(fFolder)));
    if (fingerprint.isEmpty()) {
        // With no fingerprint the label is emptied rather than showing the heading alone.
        lblFingerprint->clear();
    } else {
        QString text = tr("SHA-256 fingerprint of the signing certificate (stores and Android's developer "
                          "verification ask for it):\n%1")
                           .arg(fingerprint);
        // An invalid date leaves out the validity line; a valid one is converted to local time and
        // shown in the long date form of the user's locale.
        if (validUntil.isValid())
            text += QLatin1Char('\n')
                    + tr("The certificate is valid until %1.")
                          .arg(QLocale().toString(validUntil.toLocalTime().date(), QLocale::LongFormat));
        lblFingerprint->setText(text);
    }
    // The list is cleared first, so a second result does not keep the warnings of the first; it is
    // hidden when there are none.
    lstWarnings->clear();
    for (const QString &warning : warnings)
        lstWarnings->addItem(tr("Warning: %1").arg(warning));
    lstWarnings->setVisible(!warnings.isEmpty());
}
