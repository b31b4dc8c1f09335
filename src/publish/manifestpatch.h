#pragma once

#include "signing/javalocator.h"

#include <QString>

class TAppResource;
class TUser;

// Copies the template's compiled manifest into the temp work folder with the version code
// written at the template's position (32-bit little endian), and the target SDK level too when
// targetSdk is above 0. Returns that folder, or an empty string when anything fails.
[[nodiscard]] QString PrepareManifest(const TAppResource &resource, const QString &templateRoot, qint32 versionCode,
                                      qint32 targetSdk = 0);

// Has Tools/Manifest.jar write the build folder's manifest with the package name, application
// name and version name of user. Raises message 81 when the copy fails, and the tool's whole
// output when it reports an "Exception". A targetSdk above 0 replaces the template's target level.
void PatchManifest(const TAppResource &resource, const QString &buildFolder, const TUser &user, qint32 targetSdk = 0,
                   const TToolRunner &runner = RunAndCapture);
