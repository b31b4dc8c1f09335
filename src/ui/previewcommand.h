#pragma once

#include <QObject>
#include <QUrl>

#include <atomic>
#include <functional>
#include <memory>

class QAction;
class QTemporaryDir;
class TfrmMain;
class TPreviewServer;

// The main window's "Preview" command: writes the reader web site of the open magazine into a
// private temporary folder on a worker thread, serves it on the loopback address, opens it in
// the system browser and shows the address. A new preview replaces the previous one; the last
// one ends with the window.
class TPreviewCommand : public QObject {
    Q_OBJECT
public:
    // Adds the command after the window's Build command, in the same menus, enabled with it.
    static TPreviewCommand *install(TfrmMain *window);
    ~TPreviewCommand() override;

    QAction *action() const { return fAction; }
    QUrl address() const { return fAddress; }
    // Tests replace the browser.
    void setOpenBrowser(std::function<bool(const QUrl &)> open) { fOpenBrowser = std::move(open); }

signals:
    void served(const QUrl &address);
    void failed(const QString &text);

private:
    explicit TPreviewCommand(TfrmMain *window);
    void start();
    void stop();

    TfrmMain *fWindow;
    QAction *fAction;
    std::unique_ptr<QTemporaryDir> fFolder;
    std::unique_ptr<TPreviewServer> fServer;
    std::function<bool(const QUrl &)> fOpenBrowser;
    QUrl fAddress;
};
