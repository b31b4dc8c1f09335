#pragma once

#include <QObject>
#include <QStringList>

#include <atomic>

// What one install needs, copied on the UI thread before the job starts.
struct TInstallParams {
    QString serial;
    QString deviceLabel; // the readable name, for the messages
    QString apkPath;     // the package the person chose
    QString workFolder;  // the job's private folder is made here; empty = the temp work folder
    int timeoutMs = 10 * 60 * 1000;
};

struct TInstallResult {
    QString output; // the bridge's whole output
    QString deviceLabel;
    QStringList warnings;
};

// Installs a package on one device, replacing an older install of the same app:
// copies it as "install.apk" into a private folder of its own and runs "adb -s SERIAL
// install -r" on the copy. The private folder is removed however the job ends.
class TInstallJob : public QObject {
    Q_OBJECT
public:
    static constexpr int StepCount = 2;

    explicit TInstallJob(TInstallParams params);

    // Runs on any thread. Throws TAppError with the failure in plain words.
    TInstallResult run();
    // Any thread: ends the bridge the job started; run() then throws the cancel text.
    void cancel() { fCancelled = true; }
    const TInstallParams &params() const { return fParams; }

signals:
    void progress(int step, int stepCount, const QString &text);
    void outputLine(const QString &line);
    void warning(const QString &text);

private:
    const TInstallParams fParams;
    std::atomic_bool fCancelled{false};
};
