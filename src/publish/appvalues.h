#pragma once

#include "model/imageinfo.h"

#include <QString>

class TUser;

// Values a phone refuses, or that cannot fit an APK, stop the build before any work: a
// version code outside 1 to 2,100,000,000 (Android's range), an application name longer
// than a launcher shows (which would also overrun a command line), a version or package name
// longer than Android takes, and more files than an APK without ZIP64 holds. Throws TAppError
// naming the value.
void CheckAppValues(const TImageInfoList &pages, const TUser &user);

// The APK's folder (or the nearest folder above it that exists, which the build creates the
// rest under) must take files, so that a read-only destination fails before the build, not
// after it. Throws TAppError naming the folder.
void RequireWritableDestination(const QString &destPath);

constexpr int MaxVersionCode = 2'100'000'000;
constexpr int MaxApplicationNameLength = 255;
// Version name and package name (prefix, dot and name).
constexpr int MaxIdentityLength = 255;
// An APK past 65,535 entries needs ZIP64, which Android does not read; the template keeps
// the rest for itself.
constexpr int MaxAssetFiles = 60'000;
