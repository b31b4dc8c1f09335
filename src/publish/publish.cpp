#include "publish/publish.h"

#include "app/fileops.h"
#include "app/folders.h"
#include "app/jobfolder.h"
#include "app/messages.h"
#include "app/process.h"
#include "publish/publishmessages.h"
#include "settings/user.h"
#include "publish/apkpacker.h"
#include "publish/appresource.h"
#include "publish/appvalues.h"
#include "publish/assetfiles.h"
#include "publish/coverxmlwriter.h"
#include "publish/imagesxmlwriter.h"
#include "signing/apksigner.h"
#include "signing/jarsigner.h"
#include "signing/javalocator.h"
#include "signing/keytool.h"
#include "publish/manifestpatch.h"
#include "publish/pageassets.h"
#include "publish/pdfassets.h"
#include "publish/tocxmlwriter.h"
#include "publish/treesigning.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QFuture>
#include <QThreadPool>
#include <QtConcurrent>

#include <algorithm>
#include <exception>

namespace {

// A step that runs on a worker thread beside the main line of the build; its failure is
// raised where the build joins it.
using TBesideStep = QFuture<std::exception_ptr>;

// Beside steps mostly wait for an outside program. On threads of their own they leave every
// thread of the global pool, one per core, to the thumbnails.
QThreadPool &besideThreads()
{
    static QThreadPool pool;
    return pool;
}

template <typename Step>
TBesideStep runBeside(Step step)
{
    return QtConcurrent::run(&besideThreads(), [step] {
        try {
            step();
            return std::exception_ptr();
        } catch (...) {
            return std::current_exception();
        }
    });
}

void join(TBesideStep &step)
{
    if (!step.isValid())
        return;
    if (const std::exception_ptr failure = step.result())
        std::rethrow_exception(failure);
}

// However the build ends, no worker step may outlive it.
struct TWaitForSteps {
    QList<TBesideStep *> steps;
    ~TWaitForSteps()
    {
        for (TBesideStep *step : steps)
            step->waitForFinished();
    }
};

void checkKey(const TPublishParams &params)
{
    if (const auto refusal =
            TKeyTool().KeyRefusal(params.storeFile, params.storePassword, params.keyName, params.keyPassword))
        throw TAppError(*refusal);
}

} // namespace

TPublish::TPublish(const TImageInfoList &pages, const TCoverConfig &coverConfig, const TUser &user)
    : FimagePool(pages), FcoverConfig(coverConfig), fUser(user)
{
}

TPublish::~TPublish() = default;

void TPublish::SelectTemplate(int bookType)
{
    if (bookType == 1)
        fBookResource = std::make_unique<TTessalyAdMobResource>();
    else
        fBookResource = std::make_unique<TTessalyResource>();
}

const QString TPublish::CancelledText = QStringLiteral("The build was cancelled.");

void TPublish::cancel()
{
    fCancelled = true;
    // The outside programs a build runs; the build waits for one at a time.
    if (!fPlaced) {
        KillProcessByName(JavaCommand().program, true);
        KillProcessByName(QStringLiteral("zipalign"), true);
        KillProcessByName(QStringLiteral("apksigner"), true); // its script execs the runtime in place
    }
}

void TPublish::step(int number, const QString &text)
{
    if (fCancelled && !fPlaced)
        throw TAppError(CancelledText);
    emit progress(number, StepCount, text);
}

void TPublish::addWarning(const QString &text)
{
    fWarnings.append(text);
    emit warning(text);
}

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
    fPlaced = false;
    try {
        return build(params);
    } catch (const TAppError &) {
        // A program ended by cancel() fails with its own words; the person asked to stop.
        if (fCancelled && !fPlaced)
            throw TAppError(CancelledText);
        throw;
    }
}

TPublishResult TPublish::build(const TPublishParams &params)
{
    QElapsedTimer clock;
    clock.start();
    fWarnings.clear();
    if (!IsReplaceableFile(params.destPath))
        throw TAppError(QStringLiteral("The destination \"%1\" is not a regular file.").arg(params.destPath));
    RequireWritableDestination(params.destPath);
    CheckAppValues(FimagePool, fUser);

    // Each outside Java tool costs a JVM start; the manifest tool and the signer's start run
    // beside the page copies and thumbnails instead of before them. The early signer's runtime
    // checks the key too; only a build without one (v2/v3 signing) runs the key tool for that.
    TBesideStep keyCheck;
    TBesideStep manifest;
    TWaitForSteps waitForSteps{{&keyCheck, &manifest}};

    step(1, QStringLiteral("Selecting the app template"));
    SelectTemplate(params.bookType);

    step(2, QStringLiteral("Creating the build folder"));
    // The build's own folder, removed however the build ends: two builds at once never share
    // a work file, and a failed build leaves no half-made tree.
    const TJobFolder job(QStringLiteral("build-"));
    const QString buildFolder = job.subfolder(fBookResource->BookFolder());
    const QString manifestWork = job.subfolder(QStringLiteral("manifest"));
    const QString linksWork = job.subfolder(QStringLiteral("links"));
    const QString searchWork = job.subfolder(QStringLiteral("search"));
    const QString signingWork = job.subfolder(QStringLiteral("signing"));
    if (buildFolder.isEmpty() || manifestWork.isEmpty() || linksWork.isEmpty() || searchWork.isEmpty()
        || signingWork.isEmpty())
        RaiseMsg(PublishMessages::TemplateCopyFailed);
    // Declared after the job folder, so the worker steps end before their folder goes.
    TWaitForSteps waitBeforeRemoving{{&keyCheck, &manifest}};
    // The signer's runtime starts and loads the key while the pages are copied and packed; it
    // signs once it is given the archive, and is ended if the build stops before that.
    TJarSigner signer;
    if (!params.schemes.beyondV1())
        signer.startEarly(params.storeFile, params.storePassword, params.keyName, params.keyPassword,
                          TJavaCompiler::QuickStart, signingWork);
    if (params.checkKeyFirst && !signer.startedEarly())
        keyCheck = runBeside([params] { checkKey(params); });

    // The thumbnails need only the page pictures: start them before the template work.
    const QString assetsFolder = buildFolder + QStringLiteral("assets/");
    QDir().mkpath(assetsFolder);
    // The pages' pictures are packed from the magazine's own files, never copied.
    TPageAssetWriter pageAssets(FimagePool, fUser, assetsFolder, [this](const QString &text) { addWarning(text); },
                                TAssetsFolder::BuildTree);
    pageAssets.setThumbnailCache(TThumbnailCache(TThumbnailCache::UserFolder()));
    pageAssets.startReading();

    step(3, QStringLiteral("Checking the app template"));
    if (!fBookResource->ValidateClasses())
        RaiseMsg(PublishMessages::TemplateDamaged);

    step(4, QStringLiteral("Copying the app template"));
    // The reader's PDF renderer (hundreds of files) only goes into magazines with PDF pages.
    if (!fBookResource->CopyResources(buildFolder, HasPdfPage() ? TRendererFolder::Copy : TRendererFolder::Skip))
        RaiseMsg(PublishMessages::TemplateCopyFailed);

    step(5, QStringLiteral("Writing the manifest"));
    const int targetSdk = params.schemes.targetSdk();
    manifest = runBeside([this, buildFolder, manifestWork, targetSdk] {
        PatchManifest(*fBookResource, buildFolder, manifestWork, fUser, targetSdk);
    });

    step(6, QStringLiteral("Creating the assets folder"));
    if (!QDir().mkpath(assetsFolder))
        RaiseMsg(PublishMessages::TemplateCopyFailed);

    step(7, QStringLiteral("Copying pages and media, making thumbnails"));
    const auto warn = [this](const QString &text) { addWarning(text); };
    const TLinkResponseList links = ParsePdfLinks(FimagePool, warn, linksWork);
    const TBuiltPages built = pageAssets.write(fCancelled);
    WriteImagesXml(built.list(), assetsFolder + QStringLiteral("images.xml"), links, params.publishId, fUser);

    step(8, QStringLiteral("Writing the icons"));
    WriteIcons(buildFolder);

    step(9, QStringLiteral("Writing the search texts"));
    WriteSearchXml(FimagePool, assetsFolder + QStringLiteral("search.xml"), warn, searchWork);
    (void)WriteTocXml(FimagePool, assetsFolder + QStringLiteral("toc.xml"));

    step(10, QStringLiteral("Writing the cover"));
    WriteCoverXml(FcoverConfig, assetsFolder + QStringLiteral("cover.xml"));

    join(manifest);
    join(keyCheck);
    if (params.checkKeyFirst && signer.waitForStartedKey(&fCancelled) == TJarSigner::TKeyState::Refused)
        throw TAppError(signer.startedKeyRefusal());

    step(11, QStringLiteral("Packing the APK"));
    // With the signer's runtime already waiting, the tree is signed before it is packed: the
    // runtime then signs a manifest of digests taken on all cores instead of reading and
    // rewriting every page, and the archive is packed once, signature included.
    const bool signsTree = !params.schemes.beyondV1() && signer.startedEarly();
    const TOutsideEntries pictures = EntriesInFolder(QStringLiteral("assets/"), built.pictures);
    if (signsTree)
        SignTreeV1(signer, buildFolder, signingWork, pictures, &fCancelled);
    const QString archive = PackApk(buildFolder, params.destPath, pictures);
    if (archive.isEmpty())
        RaiseMsg(PublishMessages::PackingMadeNoFile);
    // A picture changed since its digest was taken would be packed with a signature that
    // does not cover it, or unlike what the build read.
    RequireUnchanged(pictures);

    step(12, QStringLiteral("Signing and aligning"));
    if (params.schemes.beyondV1())
        TApkSigner().signApkFile(params.storeFile, params.storePassword, params.keyName, params.keyPassword,
                                 params.schemes, archive, params.destPath, &fCancelled);
    else if (signsTree)
        signer.place(archive, params.destPath, &fCancelled);
    else
        signer.signStartedApkFile(archive, params.destPath, &fCancelled);
    fPlaced = true;

    step(13, QStringLiteral("Removing the build folder"));
    // The job folder goes on leaving.

    TPublishResult result;
    result.apkPath = params.destPath;
    result.warnings = fWarnings;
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
    const TIcon icons[] = {
        {fUser.loadingIcon, "res/drawable/load.png", PublishMessages::CopyLoadingPictureFailed, true},
        {fUser.applicationIcon, "res/drawable/icon.png", PublishMessages::CopyApplicationIconFailed, true},
        {fUser.thumbnailIcon, "res/drawable/thumbnail.png", PublishMessages::CopyThumbnailIconFailed,
         fUser.createThumbnail == 1},
    };
    for (const TIcon &icon : icons) {
        if (!icon.wanted || icon.source.trimmed().isEmpty())
            continue;
        const QString target = buildFolder + QLatin1String(icon.target);
        if (!ConvertToPng(icon.source, target))
            RaiseCopyFailed(icon.failureMessage, icon.source, target, LastSystemError());
    }
}

bool TPublish::HasPdfPage() const
{
    return std::any_of(FimagePool.cbegin(), FimagePool.cend(),
                       [](const TImageInfo *page) { return page->resourceType() == PageTypePdf; });
}
