/*
 * Stops a build early on values Android or the APK format would refuse. CheckAppValues tests the
 * version code, the application name, the version and package names, and an upper bound on asset
 * files, in that order, and throws TAppError at the first failure; RequireWritableDestination
 * checks the folder the APK will land in.
 */
#include "publish/appvalues.h"

#include "app/apperror.h"
#include "app/printable.h"
#include "settings/user.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace {
// The files a build puts under assets/ at most: each page's picture or PDF, thumbnail and
// audio, each object's files, and the three asset documents.
qint64 assetFilesAtMost(const TImageInfoList &pages, const TUser &user)
{
    constexpr int FilesPerObject = 2; // a video and its preview
    // Starts with the three asset documents; each page then adds its picture or PDF, a thumbnail
    // when user.createThumbnail is 0, its audio file when it has one, and two files per embedded
    // object. Example: 1,000 pages with thumbnails and audio and no objects give 3 + 1,000 × 3 =
    // 3,003.
    qint64 files = 3;
    for (const TImageInfo *page : pages) {
        files += 1 + (user.createThumbnail == 0 ? 1 : 0) + (page->audioFile().isEmpty() ? 0 : 1);
        files += qint64(FilesPerObject) * page->embeddedInfos().Count();
    }
    return files;
}
} // namespace

void RequireWritableDestination(const QString &destPath)
{
    QFileInfo folder(QFileInfo(destPath).absolutePath());
    // Walks up to the nearest folder that exists, since the build creates the missing ones beneath
    // it; the root ends the walk.
    while (!folder.exists() && !folder.isRoot())
        folder = QFileInfo(folder.absolutePath());
    // Creating entries in a folder needs both write and search permission on it; errno from access
    // names the reason.
    if (::access(QFile::encodeName(folder.absoluteFilePath()).constData(), W_OK | X_OK) != 0)
        throw TAppError(QStringLiteral("The app cannot be saved in \"%1\": %2.")
                            .arg(QDir::toNativeSeparators(folder.absoluteFilePath()),
                                 QString::fromLocal8Bit(std::strerror(errno))));
}

void CheckAppValues(const TImageInfoList &pages, const TUser &user)
{
    if (user.VersionCode < 1 || user.VersionCode > MaxVersionCode)
        throw TAppError(QStringLiteral("The version code %1 is not one Android accepts: give a number from 1 to %2.")
                            .arg(user.VersionCode)
                            .arg(MaxVersionCode));
    if (user.ApplicationName.size() > MaxApplicationNameLength)
        throw TAppError(QStringLiteral("The application name \"%1\" is %2 characters long; a phone shows at most %3.")
                            .arg(PrintableText(user.ApplicationName, 60))
                            .arg(user.ApplicationName.size())
                            .arg(MaxApplicationNameLength));
    // These go on the manifest tool's command line too.
    const QString packageName = user.PackagePrefix + QLatin1Char('.') + user.packageName;
    const struct {
        const char *what;
        // A reference is enough here: packageName and user both outlive the loop.
        const QString &value;
    } identity[] = {{"version name", user.VersionName}, {"package name", packageName}};
    for (const auto &entry : identity)
        if (entry.value.size() > MaxIdentityLength)
            throw TAppError(QStringLiteral("The %1 \"%2\" is %3 characters long; Android takes at most %4.")
                                .arg(QLatin1String(entry.what), PrintableText(entry.value, 60))
                                .arg(entry.value.size())
                                .arg(MaxIdentityLength));
    if (const qint64 files = assetFilesAtMost(pages, user); files > MaxAssetFiles)
        throw TAppError(QStringLiteral("The magazine has %1 pages and would need up to %2 files in the app; an app "
                                       "holds at most %3. Split it into several magazines.")
                            .arg(pages.size())
                            .arg(files)
                            .arg(MaxAssetFiles));
}
