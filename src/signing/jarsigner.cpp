#include "signing/jarsigner.h"

#include "app/apperror.h"
#include "app/childprocess.h"
#include "app/messages.h"
#include "app/partfile.h"
#include "signing/keyrefusal.h"
#include "signing/keytool.h"
#include "signing/signingmessages.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QThread>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <system_error>
#include <utility>

namespace {
const QString JarSignerJar = QStringLiteral("JarSigner.jar");
constexpr int SignTimeoutMs = 600 * 1000;
constexpr int AlignTimeoutMs = 600 * 1000;
constexpr int StopTimeoutMs = 30 * 1000;
const QString ArchiveFromInputFlag = QStringLiteral("-archivefromstdin");
const QString RehearsalFlag = QStringLiteral("-rehearsein");
const QByteArray KeyLoadedLine = "Key loaded.";

std::filesystem::path fsPath(const QString &path)
{
    return std::filesystem::path(path.toStdU16String());
}

// Debian's zipalign says "successful"; the marker the tool was first judged by is "succesful".
bool alignSucceeded(const QString &output)
{
    return output.contains(QLatin1String("succesful")) || output.contains(QLatin1String("successful"));
}
// The options before the archive; the passwords travel in the environment.
QStringList signerOptions(const QString &storeFile)
{
    return {QStringLiteral("-verbose"),
            QStringLiteral("-keystore"),
            storeFile,
            QStringLiteral("-storepass:env"),
            StorePasswordVariable,
            QStringLiteral("-keypass:env"),
            KeyPasswordVariable};
}

QMap<QString, QString> signerSecrets(const QString &storePassword, const QString &keyPassword)
{
    return {{StorePasswordVariable, storePassword}, {KeyPasswordVariable, keyPassword}};
}

void judgeSignerOutput(const QString &output, int exitCode)
{
    if (output.contains(QLatin1String("Exception")) || output.contains(QLatin1String("jarsigner")))
        throw TAppError(output);
    // A runtime that cannot load the jar prints neither marker.
    if (exitCode != 0)
        throw TAppError(output.trimmed().isEmpty()
                            ? QStringLiteral("%1 ended with exit code %2.").arg(JarSignerJar).arg(exitCode)
                            : output.trimmed());
}

void stop(QProcess &process)
{
    EndAndWait(process, StopTimeoutMs);
}

// Waits in short slices until done() holds or the signer ends, so that a cancel ends the signer
// within a moment. False when the signer's time ran out first.
constexpr int SliceMs = 100;
bool waitInSlices(QProcess &signer, const std::atomic_bool *cancelled, const std::function<bool()> &done,
                  const std::function<void()> &waitOneSlice)
{
    QElapsedTimer waited;
    waited.start();
    while (!done() && signer.state() != QProcess::NotRunning) {
        if (cancelled && *cancelled) {
            stop(signer);
            throw TAppError(QStringLiteral("Signing was cancelled."));
        }
        if (waited.elapsed() >= SignTimeoutMs)
            return false;
        waitOneSlice();
    }
    return true;
}
} // namespace

TJarSigner::TJarSigner(TToolRunner runner)
    : fRunner(std::move(runner)), fToolPath(ToolsFolder()), fZipalign(LocateTool(QStringLiteral("zipalign")))
{
}

TJarSigner::~TJarSigner()
{
    if (fStarted)
        stop(*fStarted);
}

void TJarSigner::signApkFile(const QString &storeFile, const QString &storePassword, const QString &keyName,
                             const QString &keyPassword, const QString &apkFile, const QString &destApk)
{
    if (!QFileInfo::exists(apkFile))
        throw TAppError(QStringLiteral("File \"%1\" not exists.").arg(apkFile));
    sign(storeFile, storePassword, keyName, keyPassword, apkFile);
    place(apkFile, destApk);
}

void TJarSigner::startEarly(const QString &storeFile, const QString &storePassword, const QString &keyName,
                            const QString &keyPassword, TJavaCompiler compiler, const QString &rehearsalFolder)
{
    if (fStarted)
        stop(*fStarted);
    fStarted.reset();
    fStartedOutput.clear();
    fStartedKey = {storeFile, storePassword, keyName, keyPassword};

    // The early signer is started exactly as RunJavaTool would start it, only without waiting.
    QString program;
    QStringList arguments;
    TRunOptions options;
    const TToolRunner keepCommand = [&](const QString &p, const QStringList &a, QString &, const TRunOptions &o) {
        program = p;
        arguments = a;
        options = o;
        return 0;
    };
    QString unused;
    try {
        QStringList rehearsal;
        if (!rehearsalFolder.isEmpty())
            rehearsal = {RehearsalFlag, QFileInfo(rehearsalFolder).absoluteFilePath()};
        RunJavaTool(keepCommand, JarSignerJar,
                    QStringList{ArchiveFromInputFlag} + rehearsal + signerOptions(storeFile) + QStringList{keyName},
                    signerSecrets(storePassword, keyPassword), unused, SignTimeoutMs, compiler);
    } catch (const TAppError &) {
        return; // signing the normal way reports it
    }
    TChildProcess signer = NewChildProcess();
    signer->setProgram(program);
    signer->setArguments(arguments);
    signer->setWorkingDirectory(options.workFolder);
    signer->setProcessEnvironment(options.environment);
    signer->setProcessChannelMode(QProcess::MergedChannels);
    // It keeps the build's own priority: once it is given the archive it is the build's
    // slowest step, and a lowered priority (which no process can raise again) left it starved
    // on a busy machine. It dies with the build's thread, and its processor time is bounded
    // like that of any tool we run.
    ConfineChild(*signer, {std::max(1, QThread::idealThreadCount()) * (SignTimeoutMs / 1000 + 1) + 30, 0, 0});
    signer->start();
    if (!signer->waitForStarted(StopTimeoutMs)) {
        stop(*signer);
        return; // signing the normal way reports it
    }
    fStarted = std::move(signer);
}

TJarSigner::TKeyState TJarSigner::waitForStartedKey(const std::atomic_bool *cancelled)
{
    if (!fStarted)
        return TKeyState::NotStarted;
    QProcess &signer = *fStarted;
    const auto saidLoaded = [&] {
        fStartedOutput += signer.readAll();
        const QList<QByteArray> lines = fStartedOutput.split('\n');
        return lines.contains(KeyLoadedLine) || lines.contains(KeyLoadedLine + '\r');
    };
    const bool answered = waitInSlices(signer, cancelled, saidLoaded, [&] { signer.waitForReadyRead(SliceMs); });
    if (saidLoaded())
        return TKeyState::Loaded;
    if (!answered) {
        stop(signer);
        throw TAppError(QStringLiteral("\"%1\" did not load the key within %2 seconds and was stopped.")
                            .arg(signer.program())
                            .arg(SignTimeoutMs / 1000));
    }
    const QString output = DecodeProgramOutput(fStartedOutput);
    if (output.contains(QLatin1String("Exception")) || output.contains(QLatin1String("jarsigner")))
        return TKeyState::Refused;
    judgeSignerOutput(output, signer.exitStatus() == QProcess::NormalExit ? signer.exitCode() : -1);
    return TKeyState::Refused; // ended without saying why: it cannot sign with this key
}

QString TJarSigner::startedKeyRefusal() const
{
    return KeyRefusalText(DecodeProgramOutput(fStartedOutput), fStartedKey.storeFile, fStartedKey.keyName);
}

void TJarSigner::signStartedApkFile(const QString &apkFile, const QString &destApk, const std::atomic_bool *cancelled)
{
    signStartedInPlace(apkFile, cancelled);
    place(apkFile, destApk);
}

void TJarSigner::signStartedInPlace(const QString &archive, const std::atomic_bool *cancelled)
{
    if (!QFileInfo::exists(archive))
        throw TAppError(QStringLiteral("File \"%1\" not exists.").arg(archive));
    // A line cannot carry a line break: such a path goes the normal way.
    if (fStarted && !archive.contains(QLatin1Char('\n')) && !archive.contains(QLatin1Char('\r')))
        signStarted(archive, cancelled);
    else
        sign(fStartedKey.storeFile, fStartedKey.storePassword, fStartedKey.keyName, fStartedKey.keyPassword, archive);
    if (cancelled && *cancelled)
        throw TAppError(QStringLiteral("Signing was cancelled."));
}

void TJarSigner::signStarted(const QString &apkFile, const std::atomic_bool *cancelled)
{
    const TChildProcess signer = std::move(fStarted);
    // A signer that already ended (a wrong password) has its answer waiting in its output.
    if (signer->state() == QProcess::Running) {
        signer->write(apkFile.toUtf8() + '\n');
        signer->closeWriteChannel();
    }
    const bool finished = waitInSlices(
        *signer, cancelled, [] { return false; }, [&] { signer->waitForFinished(SliceMs); });
    const QString output = DecodeProgramOutput(std::exchange(fStartedOutput, QByteArray()) + signer->readAll());
    if (!finished) {
        stop(*signer);
        throw TAppError(QStringLiteral("\"%1\" did not finish within %2 seconds and was stopped.\n%3")
                            .arg(signer->program())
                            .arg(SignTimeoutMs / 1000.0)
                            .arg(output.trimmed())
                            .trimmed());
    }
    if (signer->exitStatus() == QProcess::CrashExit)
        throw TAppError(QStringLiteral("\"%1\" crashed (%2).\n%3")
                            .arg(signer->program(), signer->errorString(), output.trimmed())
                            .trimmed());
    judgeSignerOutput(output, signer->exitCode());
}

void TJarSigner::place(const QString &apkFile, const QString &destApk, const std::atomic_bool *cancelled)
{
    const auto throwIfCancelled = [cancelled] {
        if (cancelled && *cancelled)
            throw TAppError(QStringLiteral("Signing was cancelled."));
    };
    throwIfCancelled();
    // The result goes to a temporary file beside the destination and replaces it only when
    // finished, so a failed align never leaves a broken APK where a good one was.
    const QFileInfo destination(destApk);
    QDir().mkpath(destination.absolutePath());
    TPartFile part(destApk);
    if (!part.isValid())
        RaiseMsg(SigningMessages::CopySignedAppFailed, apkFile, destApk, part.errorCode());
    part.closeHandle();
    const QString partFile = part.path();

    if (!fZipalign.isEmpty())
        align(apkFile, partFile);
    else
        copy(apkFile, destApk, partFile);

    throwIfCancelled();
    if (!part.place(DefaultFileMode(destApk)))
        RaiseMsg(SigningMessages::CopySignedAppFailed, apkFile, destApk, part.errorCode());
    if (QFileInfo(apkFile).absoluteFilePath() != destination.absoluteFilePath())
        QFile::remove(apkFile);
}

void TJarSigner::sign(const QString &storeFile, const QString &storePassword, const QString &keyName,
                      const QString &keyPassword, const QString &apkFile)
{
    QString output;
    // Hashing every entry is the signer's work; the optimising compiler does it sooner.
    const int exitCode =
        RunJavaTool(fRunner, JarSignerJar, signerOptions(storeFile) + QStringList{apkFile, keyName},
                    signerSecrets(storePassword, keyPassword), output, SignTimeoutMs, TJavaCompiler::Optimising);
    judgeSignerOutput(output, exitCode);
}

void TJarSigner::align(const QString &apkFile, const QString &partFile)
{
    TRunOptions options;
    options.workFolder = fToolPath;
    options.timeoutMs = AlignTimeoutMs;
    QString output;
    const int exitCode =
        fRunner(fZipalign, {QStringLiteral("-f"), QStringLiteral("-v"), QStringLiteral("4"), apkFile, partFile}, output,
                options);
    if (!alignSucceeded(output) || exitCode != 0)
        RaiseMsg(SigningMessages::AlignFailed, apkFile, output);
}

void TJarSigner::copy(const QString &apkFile, const QString &destApk, const QString &partFile)
{
    std::error_code error;
    std::filesystem::copy_file(fsPath(apkFile), fsPath(partFile), std::filesystem::copy_options::overwrite_existing,
                               error);
    if (error)
        RaiseMsg(SigningMessages::CopySignedAppFailed, apkFile, destApk, error.value());
}
