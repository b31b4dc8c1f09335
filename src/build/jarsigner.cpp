#include "build/jarsigner.h"

#include "app/apperror.h"
#include "app/messages.h"
#include "build/keytool.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <filesystem>
#include <system_error>

namespace {
const QString JarSignerJar = QStringLiteral("JarSigner.jar");
constexpr int SignTimeoutMs = 600 * 1000;
constexpr int AlignTimeoutMs = 600 * 1000;

std::filesystem::path fsPath(const QString &path)
{
    return std::filesystem::path(path.toStdU16String());
}

// Debian's zipalign says "successful"; the marker the tool was first judged by is "succesful".
bool alignSucceeded(const QString &output)
{
    return output.contains(QLatin1String("succesful")) || output.contains(QLatin1String("successful"));
}
} // namespace

TJarSigner::TJarSigner(TToolRunner runner)
    : fRunner(std::move(runner))
    , fToolPath(ToolsFolder())
    , fZipalign(LocateTool(QStringLiteral("zipalign")))
{
}

void TJarSigner::signApkFile(const QString &storeFile, const QString &storePassword, const QString &keyName,
    const QString &keyPassword, const QString &apkFile, const QString &destApk)
{
    if (!QFileInfo::exists(apkFile))
        throw TAppError(QStringLiteral("File \"%1\" not exists.").arg(apkFile));
    sign(storeFile, storePassword, keyName, keyPassword, apkFile);

    // The result goes to a temporary file beside the destination and replaces it only when
    // finished, so a failed align never leaves a broken APK where a good one was.
    const QFileInfo destination(destApk);
    QDir().mkpath(destination.absolutePath());
    QTemporaryFile part(
        destination.absolutePath() + QStringLiteral("/.") + destination.fileName() + QStringLiteral(".XXXXXX.part"));
    if (!part.open())
        RaiseMsg(127, apkFile, destApk, int(part.error()));
    const QString partFile = part.fileName();
    part.close();

    if (!fZipalign.isEmpty())
        align(apkFile, partFile);
    else
        copy(apkFile, destApk, partFile);

    // A temporary file is private to its owner; the APK gets the usual permissions.
    QFile::setPermissions(partFile, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    std::error_code error;
    std::filesystem::rename(fsPath(partFile), fsPath(destApk), error);
    if (error)
        RaiseMsg(127, apkFile, destApk, error.value());
    part.setAutoRemove(false);
    if (QFileInfo(apkFile).absoluteFilePath() != destination.absoluteFilePath())
        QFile::remove(apkFile);
}

void TJarSigner::sign(const QString &storeFile, const QString &storePassword, const QString &keyName,
    const QString &keyPassword, const QString &apkFile)
{
    const QStringList arguments{QStringLiteral("-verbose"), QStringLiteral("-keystore"), storeFile,
        QStringLiteral("-storepass:env"), StorePasswordVariable, QStringLiteral("-keypass:env"), KeyPasswordVariable,
        apkFile, keyName};
    QString output;
    // Hashing every entry is the signer's work; the optimising compiler does it sooner.
    const int exitCode = RunJavaTool(fRunner, JarSignerJar, arguments,
        {{StorePasswordVariable, storePassword}, {KeyPasswordVariable, keyPassword}}, output, SignTimeoutMs,
        TJavaCompiler::Optimising);
    if (output.contains(QLatin1String("Exception")) || output.contains(QLatin1String("jarsigner")))
        throw TAppError(output);
    // A runtime that cannot load the jar prints neither marker.
    if (exitCode != 0)
        throw TAppError(output.trimmed().isEmpty()
                ? QStringLiteral("%1 ended with exit code %2.").arg(JarSignerJar).arg(exitCode)
                : output.trimmed());
}

void TJarSigner::align(const QString &apkFile, const QString &partFile)
{
    TRunOptions options;
    options.workFolder = fToolPath;
    options.timeoutMs = AlignTimeoutMs;
    QString output;
    const int exitCode = fRunner(fZipalign,
        {QStringLiteral("-f"), QStringLiteral("-v"), QStringLiteral("4"), apkFile, partFile}, output, options);
    if (!alignSucceeded(output) || exitCode != 0)
        RaiseMsg(128, apkFile, output);
}

void TJarSigner::copy(const QString &apkFile, const QString &destApk, const QString &partFile)
{
    std::error_code error;
    std::filesystem::copy_file(
        fsPath(apkFile), fsPath(partFile), std::filesystem::copy_options::overwrite_existing, error);
    if (error)
        RaiseMsg(127, apkFile, destApk, error.value());
}
