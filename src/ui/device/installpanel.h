#pragma once

#include <QWidget>

#include <atomic>
#include <memory>

class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QToolButton;
class TAdbTool;
struct TInstallResult;
struct TSdkCommand;

// The panel at the bottom of the main window: the bridge's output of each install as it
// comes, and the output of the SDK's command-line tools. It keeps its lines until the program
// ends; closing only hides it. Cancel ends the program that is running.
class TInstallPanel : public QWidget {
    Q_OBJECT
public:
    static constexpr int PanelHeight = 198;

    // host is the main window's pnlInstallApk: the panel fills it and shows and hides it.
    TInstallPanel(TAdbTool &adb, QWidget *host);
    ~TInstallPanel() override;

    void appendLine(const QString &text);
    QString text() const;
    void showPanel();
    bool isRunningTool() const { return fToolCancel != nullptr; }
    // Runs a command-line SDK tool with its output shown here; false while one runs.
    bool runTool(const TSdkCommand &command);

private:
    void installFinished(const TInstallResult &result, const QString &error);
    void setRunning(bool running);
    void cancelClicked();

    TAdbTool &fAdb;
    QWidget *fHost;
    QLabel *lblInstallTitle;
    QProgressBar *pbInstall;
    QToolButton *btnCancelInstall;
    QToolButton *btnCloseInstall;
    QPlainTextEdit *mmoInstallMessage;
    std::shared_ptr<std::atomic_bool> fToolCancel;
};
