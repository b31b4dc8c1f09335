#pragma once

#include "app/childprocess.h"
#include "signing/javalocator.h"

#include <QString>

#include <atomic>
#include <memory>

class QProcess;

// Signs a built archive with Tools/JarSigner.jar, then aligns it into its destination with
// zipalign (or copies it there when no aligner is installed).
class TJarSigner {
public:
    explicit TJarSigner(TToolRunner runner = RunAndCapture);
    // Ends a signer started early that was never given its archive.
    ~TJarSigner();
    TJarSigner(const TJarSigner &) = delete;
    TJarSigner &operator=(const TJarSigner &) = delete;

    // The aligner to run; empty means none, and the signed archive is copied unaligned.
    // Defaults to Tools/zipalign, else zipalign on PATH.
    void setZipalignProgram(const QString &program) { fZipalign = program; }

    // Signs apkFile in place with key keyName, writes the aligned result to destApk and deletes
    // apkFile. The destination is replaced only by a finished file. Throws TAppError.
    void signApkFile(const QString &storeFile, const QString &storePassword, const QString &keyName,
                     const QString &keyPassword, const QString &apkFile, const QString &destApk);

    // Early start: the signer's runtime starts and loads the key now, while the archive is still
    // being made; signStartedApkFile then names the archive. When the runtime cannot start,
    // signStartedApkFile signs the normal way and reports what went wrong.
    // A signer that will sign only a manifest (see signStartedInPlace) starts quicker without
    // the optimising compiler, which pays only on whole archives. Given a rehearsalFolder, the
    // signer signs a small archive of its own there (and removes it) once the key is loaded, so
    // that its first real signing does not wait for code to load.
    void startEarly(const QString &storeFile, const QString &storePassword, const QString &keyName,
                    const QString &keyPassword, TJavaCompiler compiler = TJavaCompiler::Optimising,
                    const QString &rehearsalFolder = {});
    bool startedEarly() const { return fStarted != nullptr; }
    // signApkFile with the key given to startEarly. Throws TAppError. While cancelled (when
    // given) turns true the signer is ended and the destination is left as it was.
    void signStartedApkFile(const QString &apkFile, const QString &destApk,
                            const std::atomic_bool *cancelled = nullptr);

    // Signs archive in place with the key given to startEarly, and places nothing: for a small
    // archive holding only the manifest, whose signature files the caller packs with the
    // entries it digested itself. Throws TAppError, also when cancelled (if given) turns true.
    void signStartedInPlace(const QString &archive, const std::atomic_bool *cancelled = nullptr);
    // Aligns (or copies) the finished, signed apkFile into destApk, replacing it only when
    // done, and deletes apkFile. Throws TAppError; when cancelled (if given) is true before
    // the destination is replaced, it is left as it was.
    void place(const QString &apkFile, const QString &destApk, const std::atomic_bool *cancelled = nullptr);

    // Whether the early signer opened the keystore and loaded the key with the passwords given:
    // the check of the key costs no runtime of its own. Waits until the signer says so or ends.
    // NotStarted when there is no early signer to ask. Throws TAppError when the runtime
    // failed without the signer's own markers, or when cancelled (if given) turns true.
    enum class TKeyState { Loaded, Refused, NotStarted };
    [[nodiscard]] TKeyState waitForStartedKey(const std::atomic_bool *cancelled = nullptr);
    // After Refused: the plain cause (a wrong password, no such key, not a keystore...).
    [[nodiscard]] QString startedKeyRefusal() const;

private:
    struct TKey {
        QString storeFile;
        QString storePassword;
        QString keyName;
        QString keyPassword;
    };

    void sign(const QString &storeFile, const QString &storePassword, const QString &keyName,
              const QString &keyPassword, const QString &apkFile);
    void signStarted(const QString &apkFile, const std::atomic_bool *cancelled);
    // Aligns, or copies, apkFile into partFile, a temporary file beside the destination.
    void align(const QString &apkFile, const QString &partFile);
    void copy(const QString &apkFile, const QString &destApk, const QString &partFile);

    TToolRunner fRunner;
    QString fToolPath;
    QString fZipalign;
    TKey fStartedKey;
    TChildProcess fStarted;
    QByteArray fStartedOutput; // what the early signer said before it was given the archive
};
