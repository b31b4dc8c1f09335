/*
 * Builds a signed APK from the pages in thirteen reported steps. TPublish picks an app template
 * and copies it into a temporary build folder. It then writes the manifest, page assets, XML files
 * and icons into that folder, then packs, signs and aligns the result. Before each step, step()
 * emits progress and throws if fCancelled is set, so a cancel takes effect only at step
 * boundaries. An optional key-password check runs on another thread during the page work and is
 * consulted before packing. TFolderGuard deletes the build folder on every way out.
 */
#include "build/publish.h"

#include "app/folders.h"
#include "app/messages.h"
#include "app/user.h"
#include "build/apkpacker.h"
#include "build/appresource.h"
#include "build/assetfiles.h"
#include "build/coverxmlwriter.h"
#include "build/imagesxmlwriter.h"
#include "build/jarsigner.h"
#include "build/keytool.h"
#include "build/manifestpatch.h"
#include "build/pageassets.h"
#include "build/pdfassets.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QFuture>
#include <QtConcurrent>

#include <optional>

namespace {

// Removes the build folder however the build ends; a failed build leaves no half-made tree.
class TFolderGuard {
public:
    explicit TFolderGuard(QString folder) : fFolder(std::move(folder)) {}
    ~TFolderGuard()
    {
        // An empty folder name means there is nothing to remove.
        if (!fFolder.isEmpty())
            QDir(fFolder).removeRecursively();
    }
    // A copy would remove the same folder a second time.
    TFolderGuard(const TFolderGuard &) = delete;
    TFolderGuard &operator=(const TFolderGuard &) = delete;

private:
    QString fFolder;
};

// Outcome of the early key check: empty when the passwords open the key, else the text to raise.
using TKeyCheck = std::optional<QString>;

TKeyCheck checkKey(const TPublishParams &params)
{
    // Errors come back as text instead of an exception. The builder can then raise them on its own
    // thread when it chooses.
    try {
        TKeyTool keyTool;
        if (!keyTool.ValidateKeyPassword(params.storeFile, params.storePassword, params.keyName, params.keyPassword))
            return Msg(62);
        return std::nullopt;
    } catch (const TAppError &e) {
        return e.text();
    }
}

} // namespace

TPublish::TPublish(const TImageInfoList &pages, const TCoverConfig &coverConfig, const TUser &user)
    : FimagePool(pages), FcoverConfig(coverConfig), fUser(user)
{
}

TPublish::~TPublish() = default;

void TPublish::SelectTemplate(int bookType)
{
    // Type 1 selects the template with ads; any other value selects the plain one.
    if (bookType == 1)
        fBookResource = std::make_unique<TTessalyAdMobResource>();
    else
        fBookResource = std::make_unique<TTessalyResource>();
}

void TPublish::step(int number, const QString &text)
{
    if (fCancelled)
        throw TAppError(QStringLiteral("The build was cancelled."));
    emit progress(number, StepCount, text);
}

void TPublish::addWarning(const QString &text)
{
    fWarnings.append(text);
    emit warning(text);
}

// The result is discarded here, but warnings have already been emitted through the warning signal.
void TPublish::PublishBook(const QString &storeFile, const QString &storePassword, const QString &keyName,
                           const QString &keyPassword, const QString &destPath, int bookType, const QString &publishId)
{
    TPublishParams params;
    params.storeFile = storeFile;
    params.storePassword = storePassword;
    params.keyName = keyName;
    params.keyPassword = keyPassword;
    params.destPath = destPath;
    params.bookType = bookType;
    params.publishId = publishId;
    (void)PublishBook(params);
}

TPublishResult TPublish::PublishBook(const TPublishParams &params)
{
    QElapsedTimer clock;
    clock.start();
    // These are reset per build, so a cancel or warnings from an earlier run do not carry over.
    fWarnings.clear();
    fCancelled = false;

    QFuture<TKeyCheck> keyCheck;
    // The lambda captures params by value, so the worker thread has its own copy.
    if (params.checkKeyFirst)
        keyCheck = QtConcurrent::run([params] { return checkKey(params); });
    // The check must not outlive the build, whichever way it ends.
    struct TJoin {
        QFuture<TKeyCheck> &future;
        // This is declared after keyCheck, so it is destroyed first while the reference is still
        // valid. A throw in any step therefore waits for the check before unwinding further.
        ~TJoin() { future.waitForFinished(); }
    } joinKeyCheck{keyCheck};

    step(1, QStringLiteral("Selecting the app template"));
    SelectTemplate(params.bookType);

    step(2, QStringLiteral("Creating the build folder"));
    const QString buildFolder = TempWorkFolder() + fBookResource->BookFolder() + QLatin1Char('/');
    if (!QDir().mkpath(buildFolder))
        RaiseMsg(71);
    // The guard is created only after mkpath succeeded, so a failed mkpath raises with nothing to
    // remove.
    TFolderGuard removeBuildFolder(buildFolder);

    step(3, QStringLiteral("Checking the app template"));
    if (!fBookResource->ValidateClasses())
        RaiseMsg(55);

    step(4, QStringLiteral("Copying the app template"));
    if (!fBookResource->CopyResources(buildFolder))
        RaiseMsg(71);

    step(5, QStringLiteral("Writing the manifest"));
    PatchManifest(*fBookResource, buildFolder, fUser);

    step(6, QStringLiteral("Creating the assets folder"));
    const QString assetsFolder = buildFolder + QStringLiteral("assets/");
    QDir().mkpath(assetsFolder);

    step(7, QStringLiteral("Copying pages and media, making thumbnails"));
    const TLinkResponseList links = ParsePdfLinks(FimagePool);
    TPageAssetWriter pageAssets(FimagePool, fUser, assetsFolder, [this](const QString &text) { addWarning(text); });
    // The page writer also receives fCancelled, so it can see a cancel within this long step.
    const TBuiltPages built = pageAssets.write(fCancelled);
    WriteImagesXml(built.list(), assetsFolder + QStringLiteral("images.xml"), links, params.publishId, fUser);
    PruneLibFolder(buildFolder);

    step(8, QStringLiteral("Writing the icons"));
    WriteIcons(buildFolder);

    step(9, QStringLiteral("Writing the search texts"));
    WriteSearchXml(FimagePool, assetsFolder + QStringLiteral("search.xml"));

    step(10, QStringLiteral("Writing the cover"));
    WriteCoverXml(FcoverConfig, assetsFolder + QStringLiteral("cover.xml"));

    // The check is read only after the page work, so the two overlap. A bad key still stops the
    // build before any packing or signing.
    if (params.checkKeyFirst) {
        if (const TKeyCheck failure = keyCheck.result())
            throw TAppError(*failure);
    }

    step(11, QStringLiteral("Packing the APK"));
    const QString archive = PackApk(buildFolder, params.destPath);
    // An empty archive path is how PackApk reports failure.
    if (archive.isEmpty())
        RaiseMsg(65);

    step(12, QStringLiteral("Signing and aligning"));
    // This writes the signed APK to destPath and deletes the intermediate archive when it is a
    // different file.
    TJarSigner().signApkFile(params.storeFile, params.storePassword, params.keyName, params.keyPassword, archive,
                             params.destPath);

    // This step only reports. The folder is removed when removeBuildFolder is destroyed on return.
    step(13, QStringLiteral("Removing the build folder"));
    // TFolderGuard removes it on leaving.

    TPublishResult result;
    result.apkPath = params.destPath;
    result.warnings = fWarnings;
    // The elapsed time includes any wait for the key check.
    result.elapsedMs = clock.elapsed();
    return result;
}

void TPublish::WriteIcons(const QString &buildFolder)
{
    struct TIcon {
        QString source;
        const char *target;
        int failureMessage;
        bool wanted;
    };
    // Each icon carries its own message number. The thumbnail is written only when createThumbnail
    // is exactly 1.
    const TIcon icons[] = {
        {fUser.loadingIcon, "res/drawable/load.png", 121, true},
        {fUser.applicationIcon, "res/drawable/icon.png", 120, true},
        {fUser.thumbnailIcon, "res/drawable/thumbnail.png", 122, fUser.createThumbnail == 1},
    };
    for (const TIcon &icon : icons) {
        // A blank icon path is skipped without an error.
        if (!icon.wanted || icon.source.trimmed().isEmpty())
            continue;
        const QString target = buildFolder + QLatin1String(icon.target);
        if (!ConvertToPng(icon.source, target))
            RaiseMsg(icon.failureMessage, icon.source, target, LastSystemError());
    }
}

void TPublish::PruneLibFolder(const QString &buildFolder)
{
    // A single PDF page is enough to keep the lib folder. Only books without any PDF page lose it.
    for (const TImageInfo *page : FimagePool) {
        if (page->resourceType() == PageTypePdf)
            return;
    }
    QDir(buildFolder + QStringLiteral("lib")).removeRecursively();
}
