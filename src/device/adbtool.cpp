/*
 * Wraps the adb program. Static Run finds the executable and runs it from the tools folder.
 * listDevices turns "adb devices" and each device's getprop output into labelled devices.
 * installToDevices runs one TInstallJob on a thread-pool thread, and fJob marks it as running.
 * fWatcher's finished signal brings the outcome back to this object's thread, where jobFinished
 * frees the job and reports it.
 */
#include "device/adbtool.h"

#include "app/apperror.h"
#include "app/folders.h"
#include "app/messages.h"
#include "app/process.h"
#include "device/devicemessages.h"

#include <QFileInfo>
#include <QStandardPaths>
#include <QtConcurrent>

namespace {
constexpr int ListTimeoutMs = 30 * 1000; // the first listing also starts the server
constexpr int PropertiesTimeoutMs = 15 * 1000;

QString toolsFolder()
{
    return ProgramFolder() + QStringLiteral("Tools/");
}
} // namespace

TAdbTool::TAdbTool()
{
    connect(&fWatcher, &QFutureWatcher<TOutcome>::finished, this, &TAdbTool::jobFinished);
}

TAdbTool::~TAdbTool()
{
    Shutdown();
}

QString TAdbTool::Program()
{
    const QString own = toolsFolder() + QStringLiteral("adb");
    return QFileInfo(own).isExecutable() ? own : QStringLiteral("adb");
}

int TAdbTool::Run(const QStringList &arguments, QString &output, TRunOptions options)
{
    const QString program = Program();
    // A bare name means the tools folder had no executable adb, so it must be found on the PATH
    // instead.
    if (!program.contains(QLatin1Char('/')) && QStandardPaths::findExecutable(program).isEmpty())
        RaiseMsg(DeviceMessages::AdbMissing);
    // options is a copy, so filling in the tools folder never changes the caller's options.
    if (options.workFolder.isEmpty() && QFileInfo(toolsFolder()).isDir())
        options.workFolder = toolsFolder();
    return RunAndCapture(program, arguments, output, options);
}

void TAdbTool::StartServer()
{
    RunDetached(Program(), {QStringLiteral("devices")});
    // Set without waiting for the server, so initADB() starts it at most once per object.
    FinitFlag = true;
}

void TAdbTool::initADB()
{
    if (!FinitFlag)
        StartServer();
}

QList<TDevice> TAdbTool::listDevices()
{
    QString output;
    TRunOptions options;
    options.timeoutMs = ListTimeoutMs;
    const int exitCode = Run({QStringLiteral("devices")}, output, options);
    if (exitCode != 0)
        throw TAppError(
            QStringLiteral("\"adb devices\" failed (exit code %1).\n%2").arg(exitCode).arg(output.trimmed()));
    QList<TDevice> devices;
    for (const TDeviceLine &line : ParseDeviceList(output)) {
        TStringMap properties;
        // A phone that is offline or has not allowed debugging answers nothing but an error.
        if (line.state == QLatin1String("device")) {
            QString answer;
            // The same options are reused with the shorter limit for each device's property query.
            options.timeoutMs = PropertiesTimeoutMs;
            if (Run({QStringLiteral("-s"), line.serial, QStringLiteral("shell"), QStringLiteral("getprop")}, answer,
                    options)
                == 0)
                properties = ParseProperties(answer);
        }
        devices.append({line.serial, line.state, DeviceLabel(properties, line.serial)});
    }
    MakeLabelsUnique(devices);
    return devices;
}

QStringList TAdbTool::listVirtualDevices()
{
    QStringList captions;
    for (const TDevice &device : listDevices())
        captions.append(device.caption());
    if (captions.isEmpty())
        captions.append(Msg(DeviceMessages::NoDevice));
    return captions;
}

bool TAdbTool::installToDevices(const TInstallParams &params)
{
    if (isBusy())
        return false;
    fJob = std::make_unique<TInstallJob>(params);
    connect(fJob.get(), &TInstallJob::progress, this, &TAdbTool::installProgress);
    connect(fJob.get(), &TInstallJob::outputLine, this, &TAdbTool::installOutput);
    connect(fJob.get(), &TInstallJob::warning, this, &TAdbTool::installWarning);
    TInstallJob *job = fJob.get();
    // The raw pointer stays valid because fJob is reset only in jobFinished, after the future has
    // finished, or in Shutdown after waitForFinished.
    fWatcher.setFuture(QtConcurrent::run([job] {
        // TAppError and standard exceptions become error text inside the outcome instead of
        // leaving the worker thread.
        TOutcome outcome;
        try {
            outcome.result = job->run();
        } catch (const TAppError &e) {
            outcome.error = e.text();
        } catch (const std::exception &e) {
            outcome.error = QString::fromLocal8Bit(e.what());
        }
        return outcome;
    }));
    return true;
}

void TAdbTool::cancelInstall()
{
    if (fJob)
        fJob->cancel();
}

void TAdbTool::jobFinished()
{
    if (!fJob)
        return;
    const TOutcome outcome = fWatcher.result();
    // Freed before the signal, so isBusy() is already false and a handler of installFinished may
    // start the next install.
    fJob.reset();
    emit installFinished(outcome.result, outcome.error);
}

void TAdbTool::Shutdown()
{
    if (fJob) {
        fJob->cancel();
        fWatcher.waitForFinished();
        fJob.reset();
    }
    KillProcessByName(QStringLiteral("adb"), true);
}

TAdbTool &AdbTool()
{
    // Never destroyed: the program calls Shutdown() while its event loop still exists.
    static TAdbTool *tool = new TAdbTool;
    return *tool;
}
