/*
 * Prepares and patches the app's compiled manifest. PrepareManifest reads the template's
 * AndroidManifest.xml as raw bytes and overwrites the version code, and optionally the target SDK,
 * as 4-byte little-endian integers at offsets the resource gives, then saves the result in the
 * work folder. PatchManifest runs that step first, then passes the work folder, build folder,
 * package name, names and the resource's string indexes to Manifest.jar, and treats any output
 * containing "Exception" as a failure.
 */
#include "publish/manifestpatch.h"

#include "app/folders.h"
#include "app/messages.h"
#include "app/savefile.h"
#include "publish/publishmessages.h"
#include "settings/user.h"
#include "publish/appresource.h"

#include <QDir>
#include <QFile>
#include <QtEndian>

namespace {

// Allows the Java tool two minutes.
constexpr int ManifestTimeoutMs = 120000;

QString forwardSlashes(QString path)
{
    // The tool receives paths with forward slashes, so "C:\work\" becomes "C:/work/".
    return path.replace(QLatin1Char('\\'), QLatin1Char('/'));
}

} // namespace

namespace {

bool writeNumber(QByteArray &manifest, qint64 position, qint32 value)
{
    // Rejects offsets that would run past the data. For example, position 100 in a 102-byte file
    // fails because 104 > 102, and a negative position from the resource fails too.
    if (position < 0 || position + 4 > manifest.size())
        return false;
    qToLittleEndian(value, manifest.data() + position);
    return true;
}

} // namespace

bool PrepareManifest(const TAppResource &resource, const QString &templateRoot, const QString &workFolder,
                     qint32 versionCode, qint32 targetSdk)
{
    QFile source(AddTrailingBackslash(templateRoot) + QStringLiteral("AndroidManifest.xml"));
    if (!source.open(QIODevice::ReadOnly))
        return false;
    QByteArray manifest = source.readAll();
    if (!writeNumber(manifest, resource.VersionCodePosition(), versionCode))
        return false;
    // A targetSdk of 0 or less keeps the template's value, and that position is then never
    // checked.
    if (targetSdk > 0 && !writeNumber(manifest, resource.TargetSdkPosition(), targetSdk))
        return false;

    // An empty work folder fails instead of writing into the current directory; mkpath also
    // succeeds when the folder already exists.
    if (workFolder.isEmpty() || !QDir().mkpath(workFolder))
        return false;
    TSaveFile target(AddTrailingBackslash(workFolder) + QStringLiteral("AndroidManifest.xml"));
    // A short write or a failed commit returns false just like a failed open.
    return target.open(QIODevice::WriteOnly) && target.write(manifest) == manifest.size() && CommitSaveFile(target);
}

void PatchManifest(const TAppResource &resource, const QString &buildFolder, const QString &workFolder,
                   const TUser &user, qint32 targetSdk, const TToolRunner &runner)
{
    if (!PrepareManifest(resource, resource.getRootPath(), workFolder, user.VersionCode, targetSdk))
        RaiseMsg(PublishMessages::ManifestFailed);
    const QString folder = AddTrailingBackslash(workFolder);
    // Spaces are stripped from the prefix only, so "com example" with "reader" gives
    // "comexample.reader".
    const QString packageName =
        QString(user.PackagePrefix).remove(QLatin1Char(' ')) + QLatin1Char('.') + user.packageName;
    // The arguments come in value and index pairs; ApplicationName appears twice, once with
    // AppIndex and once with ShowIndex.
    const QStringList arguments{forwardSlashes(folder),
                                forwardSlashes(AddTrailingBackslash(buildFolder)),
                                packageName,
                                QString::number(resource.PackageIndex()),
                                user.ApplicationName,
                                QString::number(resource.AppIndex()),
                                user.ApplicationName,
                                QString::number(resource.ShowIndex()),
                                user.VersionName,
                                QString::number(resource.VersionNameIndex())};
    QString output;
    RunJavaTool(runner, QStringLiteral("Manifest.jar"), arguments, {}, output, ManifestTimeoutMs);
    // Failure is recognized by the word "Exception" in the captured output, and the trimmed output
    // becomes the error text.
    if (output.contains(QLatin1String("Exception")))
        throw TAppError(output.trimmed());
}
