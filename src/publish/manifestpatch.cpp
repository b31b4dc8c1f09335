#include "publish/manifestpatch.h"

#include "app/folders.h"
#include "app/messages.h"
#include "settings/user.h"
#include "publish/appresource.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QtEndian>

namespace {

constexpr int ManifestTimeoutMs = 120000;

QString forwardSlashes(QString path)
{
    return path.replace(QLatin1Char('\\'), QLatin1Char('/'));
}

} // namespace

namespace {

bool writeNumber(QByteArray &manifest, qint64 position, qint32 value)
{
    if (position < 0 || position + 4 > manifest.size())
        return false;
    qToLittleEndian(value, manifest.data() + position);
    return true;
}

} // namespace

QString PrepareManifest(const TAppResource &resource, const QString &templateRoot, qint32 versionCode,
                        qint32 targetSdk)
{
    QFile source(AddTrailingBackslash(templateRoot) + QStringLiteral("AndroidManifest.xml"));
    if (!source.open(QIODevice::ReadOnly))
        return {};
    QByteArray manifest = source.readAll();
    if (!writeNumber(manifest, resource.VersionCodePosition(), versionCode))
        return {};
    if (targetSdk > 0 && !writeNumber(manifest, resource.TargetSdkPosition(), targetSdk))
        return {};

    const QString folder = TempWorkFolder();
    if (!QDir().mkpath(folder))
        return {};
    QSaveFile target(folder + QStringLiteral("AndroidManifest.xml"));
    if (!target.open(QIODevice::WriteOnly) || target.write(manifest) != manifest.size() || !target.commit())
        return {};
    return folder;
}

void PatchManifest(const TAppResource &resource, const QString &buildFolder, const TUser &user, qint32 targetSdk,
                   const TToolRunner &runner)
{
    const QString folder = PrepareManifest(resource, resource.getRootPath(), user.VersionCode, targetSdk);
    if (folder.isEmpty())
        RaiseMsg(81);
    const QString packageName = QString(user.PackagePrefix).remove(QLatin1Char(' ')) + QLatin1Char('.') + user.packageName;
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
    if (output.contains(QLatin1String("Exception")))
        throw TAppError(output.trimmed());
}
