#pragma once

#include "device/devicelist.h"
#include "device/installjob.h"

#include <QFutureWatcher>
#include <QObject>

#include <memory>

struct TRunOptions;

// The one debug bridge of the run: lists the connected devices under readable names and runs
// one install at a time on a worker thread. Made at start-up; Shutdown() before the end.
class TAdbTool : public QObject {
    Q_OBJECT
public:
    TAdbTool();
    ~TAdbTool() override;

    // Tools/adb in the program folder when present, else adb on the PATH.
    static QString Program();
    // Runs the bridge with arguments from the tools folder and returns its exit code.
    // Throws TAppError when adb is missing, crashes or passes timeoutMs.
    static int Run(const QStringList &arguments, QString &output, TRunOptions options);

    // Starts the bridge's server without waiting for it.
    void StartServer();
    void initADB();
    bool serverStarted() const { return FinitFlag; }

    // The connected devices in the bridge's order, with their properties read. Throws TAppError.
    QList<TDevice> listDevices();
    // The captions of listDevices(); the one entry DeviceMessages::NoDevice when there is none.
    QStringList listVirtualDevices();

    // Starts an install of params on a worker thread; false when one is still running.
    bool installToDevices(const TInstallParams &params);
    bool isBusy() const { return fJob != nullptr; }
    void cancelInstall();
    // Cancels a running install, waits for it and ends the bridge processes this run started.
    void Shutdown();

signals:
    void installProgress(int step, int stepCount, const QString &text);
    void installOutput(const QString &line);
    void installWarning(const QString &text);
    // error is empty when the app was installed.
    void installFinished(const TInstallResult &result, const QString &error);

private:
    struct TOutcome {
        TInstallResult result;
        QString error;
    };
    void jobFinished();

    bool FinitFlag = false;
    std::unique_ptr<TInstallJob> fJob;
    QFutureWatcher<TOutcome> fWatcher;
};

// The instance made at start-up (made on first use when the program did not).
TAdbTool &AdbTool();
