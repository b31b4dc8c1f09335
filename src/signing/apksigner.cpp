/*
 * Signs an APK by running two external programs through the runner it was given. zipalign writes
 * an aligned copy beside the input, then apksigner signs that copy into a part file beside the
 * destination. The part file replaces the destination only when signing succeeded and no cancel
 * arrived. Tool paths are found at construction, and an empty path makes signApkFile refuse before
 * touching any file. Each tool run is limited to ten minutes, and its captured output becomes the
 * error text.
 */
#include "signing/apksigner.h"

#include "app/apperror.h"
#include "app/partfile.h"
#include "signing/keytool.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {
// 600 × 1000 ms, which is ten minutes per tool run.
constexpr int ToolTimeoutMs = 600 * 1000;

QString enabled(bool on)
{
    return on ? QStringLiteral("true") : QStringLiteral("false");
}

// The tool's trimmed output when it printed any, else e.g. "zipalign ended with exit code 1." so
// the error is never empty.
QString toolOutput(const QString &output, const QString &program, int exitCode)
{
    return output.trimmed().isEmpty() ? QStringLiteral("%1 ended with exit code %2.").arg(program).arg(exitCode)
                                      : output.trimmed();
}
} // namespace

TApkSigner::TApkSigner(TToolRunner runner)
    : fRunner(std::move(runner)),
      fZipalign(LocateTool(QStringLiteral("zipalign"))),
      fApkSigner(LocateTool(QStringLiteral("apksigner")))
{
}

void TApkSigner::signApkFile(const QString &storeFile, const QString &storePassword, const QString &keyName,
                             const QString &keyPassword, const TSigningSchemes &schemes, const QString &apkFile,
                             const QString &destApk, const std::atomic_bool *cancelled)
{
    // All checks come before any file is written: the input must exist and both tools must have
    // been found.
    if (!QFileInfo::exists(apkFile))
        throw TAppError(QStringLiteral("File \"%1\" not exists.").arg(apkFile));
    if (fApkSigner.isEmpty())
        throw TAppError(QStringLiteral("The %1 signature needs the APK signer (apksigner), which is not installed.")
                            .arg(schemes.text()));
    if (fZipalign.isEmpty())
        throw TAppError(QStringLiteral("The %1 signature needs zipalign, which is not installed.").arg(schemes.text()));

    // The aligned copy sits beside the input, e.g. "app.apk" gives "app.apk.aligned".
    const QString alignedFile = apkFile + QStringLiteral(".aligned");
    align(apkFile, alignedFile);
    QDir().mkpath(QFileInfo(destApk).absolutePath());
    TPartFile part(destApk);
    if (!part.isValid())
        throw TAppError(QStringLiteral("Cannot write beside \"%1\": %2").arg(destApk, part.errorString()));
    // The handle is closed so that the external signer can write to the part file's path itself.
    part.closeHandle();
    sign(storeFile, storePassword, keyName, keyPassword, schemes, alignedFile, part.path());
    // A tool that finished although Cancel came meanwhile must not replace the destination.
    if (cancelled && *cancelled)
        throw TAppError(QStringLiteral("Signing was cancelled."));
    // The destination is replaced only here, after signing succeeded and no cancel was seen.
    if (!part.place(DefaultFileMode(destApk)))
        throw TAppError(QStringLiteral("Cannot replace \"%1\": %2").arg(destApk, part.errorString()));
    // Cleanup runs only after the destination is placed; an earlier throw leaves the aligned copy
    // and the input on disk.
    QFile::remove(alignedFile);
    // The input is deleted only when it is not the destination itself. Absolute paths are
    // compared, so "out/app.apk" and "./out/app.apk" count as the same file and signing in place
    // keeps the result.
    if (QFileInfo(apkFile).absoluteFilePath() != QFileInfo(destApk).absoluteFilePath())
        QFile::remove(apkFile);
}

void TApkSigner::align(const QString &apkFile, const QString &alignedFile)
{
    TRunOptions options;
    options.timeoutMs = ToolTimeoutMs;
    QString output;
    // "-f" lets zipalign overwrite an existing output, and "4" asks for 4-byte alignment.
    const int exitCode =
        fRunner(fZipalign, {QStringLiteral("-f"), QStringLiteral("4"), apkFile, alignedFile}, output, options);
    // The output file must also exist, so an exit code of 0 alone does not count as success.
    if (exitCode != 0 || !QFileInfo(alignedFile).isFile())
        throw TAppError(
            QStringLiteral("Aligning \"%1\" failed:\n%2").arg(apkFile, toolOutput(output, fZipalign, exitCode)));
}

void TApkSigner::sign(const QString &storeFile, const QString &storePassword, const QString &keyName,
                      const QString &keyPassword, const TSigningSchemes &schemes, const QString &alignedFile,
                      const QString &signedFile)
{
    TRunOptions options;
    options.timeoutMs = ToolTimeoutMs;
    // Starting from the system environment keeps whatever else the tool needs from it. The
    // passwords are added as variables and named through "env:" below, so they never appear on the
    // command line.
    options.environment = QProcessEnvironment::systemEnvironment();
    options.environment.insert(StorePasswordVariable, storePassword);
    options.environment.insert(KeyPasswordVariable, keyPassword);
    // v1 is always on, v2 and v3 follow the chosen schemes, and v4 is always off.
    const QStringList arguments{QStringLiteral("sign"),
                                QStringLiteral("--ks"),
                                storeFile,
                                QStringLiteral("--ks-key-alias"),
                                keyName,
                                QStringLiteral("--ks-pass"),
                                QStringLiteral("env:") + StorePasswordVariable,
                                QStringLiteral("--key-pass"),
                                QStringLiteral("env:") + KeyPasswordVariable,
                                QStringLiteral("--v1-signing-enabled"),
                                enabled(true),
                                QStringLiteral("--v2-signing-enabled"),
                                enabled(schemes.v2),
                                QStringLiteral("--v3-signing-enabled"),
                                enabled(schemes.v3),
                                QStringLiteral("--v4-signing-enabled"),
                                enabled(false),
                                QStringLiteral("--out"),
                                signedFile,
                                QStringLiteral("--in"),
                                alignedFile};
    QString output;
    const int exitCode = fRunner(fApkSigner, arguments, output, options);
    // Only the exit code is checked here; unlike align, the signed file's presence is not tested.
    if (exitCode != 0)
        throw TAppError(
            QStringLiteral("Signing \"%1\" failed:\n%2").arg(alignedFile, toolOutput(output, fApkSigner, exitCode)));
}
