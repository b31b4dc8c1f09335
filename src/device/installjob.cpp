/*
 * Performs one package install in two reported steps. It copies the package into a fresh private
 * folder, then runs adb install on the copy, checking for cancellation between and after. Failures
 * and cancellation are thrown as errors. A copy that cannot be removed after success becomes a
 * warning, both returned and emitted.
 */
#include "device/installjob.h"

#include "app/apperror.h"
#include "app/folders.h"
#include "app/messages.h"
#include "app/process.h"
#include "app/scratch.h"
#include "device/adbtool.h"
#include "device/bridgefailure.h"
#include "device/devicemessages.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

TInstallJob::TInstallJob(TInstallParams params) : fParams(std::move(params))
{
}

TInstallResult TInstallJob::run()
{
    TInstallResult result;
    result.deviceLabel = fParams.deviceLabel;
    // An empty serial would let the bridge pick whichever device it likes.
    if (fParams.serial.trimmed().isEmpty())
        RaiseMsg(DeviceMessages::UnknownDevice, fParams.deviceLabel);

    emit progress(1, StepCount, QFileInfo(fParams.apkPath).fileName());
    const QString parent = fParams.workFolder.isEmpty() ? TempWorkFolder() : AddTrailingBackslash(fParams.workFolder);
    QDir().mkpath(parent);
    // Each install copies into a folder of its own, so two runs never share one "install.apk";
    // its stamp lets the next run remove it when this one is killed.
    QTemporaryDir privateFolder(ScratchTemplate(parent, QStringLiteral("install-")));
    const TScratchGuard removeOnSignal(privateFolder.path());
    // Computed before the validity check so the error can name where the copy was meant to go.
    const QString copy = privateFolder.filePath(QStringLiteral("install.apk"));
    if (!privateFolder.isValid())
        RaiseMsg(DeviceMessages::CopyFailed, fParams.apkPath, copy, privateFolder.errorString());
    QFile source(fParams.apkPath);
    if (!QFileInfo(fParams.apkPath).isFile() || !source.copy(copy))
        RaiseMsg(DeviceMessages::CopyFailed, fParams.apkPath, copy,
                 source.error() == QFile::NoError ? QStringLiteral("the file does not exist") : source.errorString());
    if (fCancelled)
        RaiseMsg(DeviceMessages::InstallCancelled);

    emit progress(2, StepCount, Msg(DeviceMessages::Installing, fParams.apkPath, fParams.deviceLabel));
    TRunOptions options;
    options.timeoutMs = fParams.timeoutMs;
    options.cancel = &fCancelled;
    // Each line the bridge prints is re-emitted as a signal while the install runs.
    options.outputLine = [this](const QString &line) { emit outputLine(line); };
    const int exitCode =
        TAdbTool::Run({QStringLiteral("-s"), fParams.serial, QStringLiteral("install"), QStringLiteral("-r"), copy},
                      result.output, options);
    // Checked before the result, so an install ended by cancel() reports cancellation rather than
    // the bridge's failure.
    if (fCancelled)
        RaiseMsg(DeviceMessages::InstallCancelled);
    if (!InstallSucceeded(result.output, exitCode))
        throw TAppError(ExplainBridgeFailure(result.output, fParams.deviceLabel));
    // Removed here only to learn whether removal worked; when an error is thrown, the
    // QTemporaryDir destructor removes the folder.
    if (!privateFolder.remove()) {
        result.warnings.append(QStringLiteral("The copy \"%1\" could not be removed.").arg(copy));
        emit warning(result.warnings.last());
    }
    return result;
}
