#pragma once

#include <QWidget>

class QLabel;
class QListWidget;
class QProgressBar;

// Shown while the app is built: one line per build step, a bar over the steps and the warnings.
class TBuildProgressPage : public QWidget {
    Q_OBJECT
public:
    explicit TBuildProgressPage(QWidget *parent = nullptr);

    void start(int stepCount);
    void step(int number, int stepCount, const QString &text);
    void warning(const QString &text);
    void cancelling();
    QStringList lines() const;

private:
    QLabel *lblStep;
    QProgressBar *pbBuild;
    QListWidget *lstProgress;
};
