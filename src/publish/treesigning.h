#pragma once

#include "publish/outsideentries.h"

#include <QString>

#include <atomic>

class TJarSigner;

// Signs a build tree with the v1 (JAR) scheme before it is packed. The entries' digests are
// taken here, on all cores, and the signer's runtime signs only a small archive holding the
// manifest, so it never reads or rewrites the magazine's pages. The signature files land in
// buildFolder's META-INF/ and are packed with the tree, giving the same APK as signing the
// packed archive would. The outside entries are listed with the digests they carry, as
// PackApk packs them beside the tree. workFolder holds the manifest's archive. Throws
// TAppError, also when cancelled (if given) turns true.
void SignTreeV1(TJarSigner &signer, const QString &buildFolder, const QString &workFolder,
                const TOutsideEntries &outside = {}, const std::atomic_bool *cancelled = nullptr);
