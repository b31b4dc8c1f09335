#pragma once

#include "build/javalocator.h"

#include <QString>

// Signs a built archive with Tools/JarSigner.jar, then aligns it into its destination with
// zipalign (or copies it there when no aligner is installed).
class TJarSigner {
public:
    explicit TJarSigner(TToolRunner runner = RunAndCapture);

    // The aligner to run; empty means none, and the signed archive is copied unaligned.
    // Defaults to Tools/zipalign, else zipalign on PATH.
    void setZipalignProgram(const QString &program) { fZipalign = program; }

    // Signs apkFile in place with key keyName, writes the aligned result to destApk and deletes
    // apkFile. The destination is replaced only by a finished file. Throws TAppError.
    void signApkFile(const QString &storeFile, const QString &storePassword, const QString &keyName,
        const QString &keyPassword, const QString &apkFile, const QString &destApk);

private:
    void sign(const QString &storeFile, const QString &storePassword, const QString &keyName,
        const QString &keyPassword, const QString &apkFile);
    // Aligns, or copies, apkFile into partFile, a temporary file beside the destination.
    void align(const QString &apkFile, const QString &partFile);
    void copy(const QString &apkFile, const QString &destApk, const QString &partFile);

    TToolRunner fRunner;
    QString fToolPath;
    QString fZipalign;
};
