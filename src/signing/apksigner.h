#pragma once

#include "signing/javalocator.h"
#include "signing/signingschemes.h"

#include <QString>

#include <atomic>

// Signs a built archive with the APK signer (apksigner) in the schemes chosen. v2 and v3 sign
// the archive's exact bytes, so it is aligned first (zipalign) and signed after: aligning a
// signed archive would break its signature.
class TApkSigner {
public:
    // The aligner and the signer default to the program folder's Tools/, else those on PATH.
    explicit TApkSigner(TToolRunner runner = RunAndCapture);

    void setZipalignProgram(const QString &program) { fZipalign = program; }
    void setApkSignerProgram(const QString &program) { fApkSigner = program; }

    // Aligns apkFile, signs it with key keyName into destApk and deletes apkFile. The
    // passwords reach the signer in its environment, never among its arguments. The destination
    // is replaced only by a finished file. Throws TAppError, also when cancelled (if given) is
    // true before the destination is replaced; the destination is then left as it was.
    void signApkFile(const QString &storeFile, const QString &storePassword, const QString &keyName,
                     const QString &keyPassword, const TSigningSchemes &schemes, const QString &apkFile,
                     const QString &destApk, const std::atomic_bool *cancelled = nullptr);

private:
    void align(const QString &apkFile, const QString &alignedFile);
    void sign(const QString &storeFile, const QString &storePassword, const QString &keyName,
              const QString &keyPassword, const TSigningSchemes &schemes, const QString &alignedFile,
              const QString &signedFile);

    TToolRunner fRunner;
    QString fZipalign;
    QString fApkSigner;
};
