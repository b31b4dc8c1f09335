/*
 * Shows a running build as a label naming the current step, a progress bar over the steps, and a
 * log list. start() resets all three before a build. step(), warning() and cancelling() each
 * append one line to the log, and lines() reads the log back as plain text.
 */
#include "ui/publish/workingpage.h"

#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QVBoxLayout>

TBuildProgressPage::TBuildProgressPage(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Working"));
    lblStep = new QLabel(this);
    lblStep->setObjectName(QStringLiteral("lblStep"));
    pbBuild = new QProgressBar(this);
    pbBuild->setObjectName(QStringLiteral("pbBuild"));
    lstProgress = new QListWidget(this);
    lstProgress->setObjectName(QStringLiteral("lstProgress"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(lblStep);
    layout->addWidget(pbBuild);
    layout->addWidget(lstProgress, 1);
}

void TBuildProgressPage::start(int stepCount)
{
    lstProgress->clear();
    lblStep->setText(tr("Building the app..."));
    pbBuild->setRange(0, stepCount);
    pbBuild->setValue(0);
}

void TBuildProgressPage::step(int number, int stepCount, const QString &text)
{
    // The bar shows the steps finished; the line names the one running.
    pbBuild->setRange(0, stepCount);
    // Step 3 of 5 sets the bar to 2 of 5, since step 3 is still running. The range is set again on
    // every call, so a changed step count is followed.
    pbBuild->setValue(number - 1);
    const QString line = QStringLiteral("[%1/%2] %3").arg(number).arg(stepCount).arg(text);
    lblStep->setText(line);
    lstProgress->addItem(line);
    lstProgress->scrollToBottom();
}

void TBuildProgressPage::warning(const QString &text)
{
    lstProgress->addItem(tr("Warning: %1").arg(text));
    lstProgress->scrollToBottom();
}

void TBuildProgressPage::cancelling()
{
    lblStep->setText(tr("Cancelling..."));
    // The cancel notice also goes into the log, so lines() includes it.
    lstProgress->addItem(lblStep->text());
    lstProgress->scrollToBottom();
}

QStringList TBuildProgressPage::lines() const
{
    QStringList result;
    for (int i = 0; i < lstProgress->count(); ++i)
        result.append(lstProgress->item(i)->text());
    return result;
}
