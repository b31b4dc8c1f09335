#pragma once

#include "signing/javalocator.h"

#include <QString>

class TAppResource;
class TUser;

// Copies the template's compiled manifest into workFolder (the job's own, made when missing)
// with the version code written at the template's position (32-bit little endian), and the
// target SDK level too when targetSdk is above 0. False when anything fails.
[[nodiscard]] bool PrepareManifest(const TAppResource &resource, const QString &templateRoot, const QString &workFolder,
                                   qint32 versionCode, qint32 targetSdk = 0);

// Has Tools/Manifest.jar write the build folder's manifest with the package name, application
// name and version name of user, working in workFolder. Raises PublishMessages::ManifestFailed
// when the copy fails, and the tool's whole output when it reports an "Exception". A targetSdk
// above 0 replaces the template's target level.
void PatchManifest(const TAppResource &resource, const QString &buildFolder, const QString &workFolder,
                   const TUser &user, qint32 targetSdk = 0, const TToolRunner &runner = RunAndCapture);
