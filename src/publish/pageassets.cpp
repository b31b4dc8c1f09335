/*
 * Copies each page's files into the assets folder and builds the page records the app will carry.
 * write() starts a background read for each page (its thumbnail and, in a build tree, its picture
 * digest). On this thread it then copies each page's PDF or picture, audio and object media into
 * copies of the page records and clamps them. Finally it joins the readings in page order to set
 * thumbnail names and attach digests to pictures that were left in place. Each PDF is copied once,
 * matched by case-insensitive path, and the destructor waits for reads that are still running.
 */
#include "publish/pageassets.h"

#include "app/fileops.h"
#include "app/folders.h"
#include "app/mediapolicy.h"
#include "app/messages.h"
#include "import/pdfmessages.h"
#include "settings/user.h"
#include "publish/assetfiles.h"
#include "publish/objectbounds.h"
#include "publish/publish.h"
#include "import/pdflib.h"
#include "model/objectkind.h"
#include "model/objectmessages.h"

#include <QFileInfo>
#include <QFuture>
#include <QtConcurrent>

#include <cerrno>
#include <ctime>

namespace {

// "." and what follows, as the source spells it ("" without one).
QString extensionOf(const QString &path)
{
    const QString name = QFileInfo(path).fileName();
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    // For example, "/x/Page.JPG" gives ".JPG", and a name without a dot gives "" even inside a
    // dotted folder.
    return dot < 0 ? QString() : name.mid(dot);
}

bool exists(const QString &path)
{
    // An empty path counts as missing.
    return !path.isEmpty() && QFileInfo(path).isFile();
}

} // namespace

TImageInfoList TBuiltPages::list() const
{
    TImageInfoList pages;
    // The list holds raw pointers owned by records, valid only while this TBuiltPages lives.
    pages.reserve(qsizetype(records.size()));
    for (const auto &record : records)
        pages.append(record.get());
    return pages;
}

TPageAssetWriter::TPageAssetWriter(const TImageInfoList &pages, const TUser &user, const QString &assetsFolder,
                                   TWarn warn, TAssetsFolder folder)
    : fPages(pages), fUser(user), fAssets(AddTrailingBackslash(assetsFolder)), fWarn(std::move(warn)),
      fFolder(folder)
{
}

TPageAssetWriter::~TPageAssetWriter()
{
    // Waits so that no reading is still running once the writer is gone.
    for (auto &job : fReadings)
        job.waitForFinished();
}

bool TPageAssetWriter::makesThumbnails() const
{
    // Thumbnails are made only when createThumbnail is 0.
    return fUser.createThumbnail == 0;
}

// Thumbnails are the costly part: decode and resample them on the worker threads while
// this thread copies files. Each page is read once there, for its digest too.
void TPageAssetWriter::startReading()
{
    // Guards against a second start, for example when the caller started reading and write() then
    // calls this again.
    if (fReadingStarted)
        return;
    fReadingStarted = true;
    // A Published folder without thumbnails needs neither thumbnails nor digests, so no job starts
    // and takeReadings finds nothing to join.
    if (!makesThumbnails() && fFolder == TAssetsFolder::Published)
        return;
    for (qsizetype i = 0; i < fPages.size(); ++i) {
        QString source = fPages[i]->resourceImage();
        if (!MediaRefusal(source).isEmpty())
            source.clear(); // never read; copying the page refuses it
        // Digests are taken only for picture pages in a build tree, because only those are packed
        // from the source file.
        const bool digest = fFolder == TAssetsFolder::BuildTree && fPages[i]->resourceType() == PageTypeImage;
        // Thumbnails are numbered by page position plus one, the same name takeReadings later
        // records.
        const QString target = makesThumbnails() ? fAssets + QStringLiteral("thumbnail%1.png").arg(i + 1) : QString();
        const TThumbnailWrite write = fFolder == TAssetsFolder::BuildTree ? TThumbnailWrite::Quick : TThumbnailWrite::Saved;
        // The job captures only values, including its own copy of the cache, rather than this
        // object's members.
        fReadings.append(QtConcurrent::run([source, digest, target, write, cache = fCache] {
            return ReadPage(source, digest, target, write, cache);
        }));
    }
}

TBuiltPages TPageAssetWriter::write(const std::atomic_bool &cancelled)
{
    startReading();
    TBuiltPages built;
    for (qsizetype i = 0; i < fPages.size(); ++i) {
        // Checked before each page; the files of pages already copied stay in the folder.
        if (cancelled)
            throw TAppError(TPublish::CancelledText);
        auto copy = std::make_unique<TImageInfo>();
        copy->Copy(*fPages[i]);
        copyPage(int(i) + 1, *fPages[i], *copy, built.pictures);
        // Clamping runs on the copy after its files were renamed, so only the built record
        // changes.
        ClampToWhatTheReaderShows(*copy, int(i) + 1, int(fPages.size()), fWarn);
        built.records.push_back(std::move(copy));
    }
    // Joined after all copying, so the reads overlap with the copies.
    takeReadings(built);
    fCache.prune();
    return built;
}

void TPageAssetWriter::takeReadings(TBuiltPages &built)
{
    for (qsizetype i = 0; i < fReadings.size(); ++i) {
        // result() blocks until this page's job is done. Jobs were appended in page order, so
        // reading i belongs to record i.
        const TPageRead reading = fReadings[i].result();
        TImageInfo &page = *built.records[size_t(i)];
        if (makesThumbnails() && reading.thumbnail)
            page.setThumbnailPath(QStringLiteral("thumbnail%1.png").arg(i + 1));
        else if (makesThumbnails())
            fWarn(QStringLiteral("Page %1: no thumbnail could be made from \"%2\".")
                      .arg(i + 1)
                      .arg(fPages[i]->resourceImage()));
        const auto picture = built.pictures.find(page.fileInApk());
        // pictures holds entries only in a build tree, so in a Published folder the lookup fails
        // and the loop moves on.
        if (page.resourceType() != PageTypeImage || picture == built.pictures.end())
            continue;
        // An empty digest means the page could not be read; its error number is used, or EIO when
        // the read gave none.
        if (reading.sha256.isEmpty())
            RaiseCopyFailed(ObjectMessages::CopyPictureFailed, picture->path, fAssets + picture.key(),
                            reading.error != 0 ? reading.error : EIO);
        // The stamp comes from the same reading as the digest, so RequireUnchanged can later catch
        // a file that changed since.
        picture->stamp = reading.stamp;
        picture->sha256 = reading.sha256;
    }
}

void TPageAssetWriter::copyPage(int n, const TImageInfo &page, TImageInfo &built, TOutsideEntries &pictures)
{
    if (page.resourceType() != PageTypeImage) {
        const QString pdf = page.resourceFile();
        qsizetype k = -1;
        // Linear case-insensitive search, so "A.pdf" followed by "a.PDF" reuses pdffile1.
        for (qsizetype j = 0; j < fPdfFiles.size() && k < 0; ++j) {
            if (fPdfFiles[j].compare(pdf, Qt::CaseInsensitive) == 0)
                k = j;
        }
        if (k < 0) {
            // A new PDF is numbered by how many distinct PDFs came before it, so the second one
            // becomes pdffile2 with its own extension.
            const QString name = QStringLiteral("pdffile%1").arg(fPdfFiles.size() + 1) + extensionOf(pdf);
            checkPdfOpens(pdf);
            copyAsset(pdf, name, 119);
            fPdfFiles.append(pdf);
            k = fPdfFiles.size() - 1;
        }
        // Set for both new and reused PDFs, using the extension of the spelling stored first.
        built.setFileInApk(QStringLiteral("pdffile%1").arg(k + 1) + extensionOf(fPdfFiles[k]));
    } else {
        // A page is the magazine: one that does not read as a picture stops the build.
        RequirePicture(page.resourceImage());
        const QString name = QStringLiteral("image%1").arg(n) + extensionOf(page.resourceImage());
        // In a build tree the picture is not copied: the entry gets an empty stamp and digest,
        // filled in by takeReadings, and the current time as its archive time.
        if (fFolder == TAssetsFolder::BuildTree)
            pictures.insert(name, {page.resourceImage(), {}, {}, std::time(nullptr)});
        else
            copyAsset(page.resourceImage(), name, 94);
        built.setFileInApk(name);
    }

    // Cleared first so the copy never keeps the source's audio path when that file is missing.
    built.setAudioInApk(QString());
    if (exists(page.audioFile()))
        built.setAudioInApk(
            copyPlain(page.audioFile(), QStringLiteral("audio%1").arg(n) + extensionOf(page.audioFile()), 125));
    else if (!page.audioFile().isEmpty())
        fWarn(
            QStringLiteral("Page %1: the page audio \"%2\" is missing and was left out.").arg(n).arg(page.audioFile()));

    // Objects are renamed last, on the built copy, so relocate changes only the copy.
    copyObjects(n, built);
}

void TPageAssetWriter::copyObjects(int n, TImageInfo &built)
{
    TEmbeddedInfos &objects = built.embeddedInfos();
    const auto skipped = [&](int m, const QString &source) {
        // Deleted objects are copied like the others but never shown, so they warn nobody.
        if (!source.isEmpty() && objects.Exists(m - 1))
            fWarn(QStringLiteral("Page %1, object %2: the media file \"%3\" is missing and was left out.")
                      .arg(n)
                      .arg(m)
                      .arg(source));
    };
    for (int index = 0; index < objects.Count(); ++index) {
        const int m = index + 1;
        const QString suffix = QStringLiteral("%1_%2").arg(n).arg(m);
        const TObjectKind *kind = FindObjectKind(objects.getEmbeddedType(index));
        TEmbeddedInfo *object = objects.getEmbeddedInfo(index);
        // Objects of unknown kinds keep their media paths unchanged.
        if (!kind)
            continue;
        for (const TObjectMedia &file : kind->media(*object, TMediaUse::ReaderAssets)) {
            if (!exists(file.path)) {
                skipped(m, file.path);
                continue;
            }
            // For example, prefix "embedded_image" on page 2, object 3, with source "x.bmp" gives
            // "embedded_image2_3.bmp".
            const QString name = file.assetPrefix + suffix + extensionOf(file.path);
            // Picture media goes through CopyAssetFile; other media is copied plainly after
            // RequireMediaFile.
            file.relocate(*object, file.picture ? copyAsset(file.path, name, file.copyFailure)
                                                : copyPlain(file.path, name, file.copyFailure));
        }
    }
}

QString TPageAssetWriter::copyPlain(const QString &source, const QString &name, int failureMessage)
{
    RequireMediaFile(source);
    const QString target = fAssets + name;
    // A nonzero copy error raises the given message; on success the asset name, not the full path,
    // is returned.
    if (const int error = CopyFileOver(source, target))
        RaiseCopyFailed(failureMessage, source, target, error);
    return name;
}

QString TPageAssetWriter::copyAsset(const QString &source, const QString &name, int failureMessage)
{
    const QString target = fAssets + name;
    if (const int error = CopyAssetFile(source, target))
        RaiseCopyFailed(failureMessage, source, target, error);
    return name;
}

// The reader shows a PDF page itself, so a PDF it cannot open would give a broken app.
void TPageAssetWriter::checkPdfOpens(const QString &pdfFile)
{
    RequireMediaFile(pdfFile);
    // Only a PDF that opens passes; one that needs a password or cannot be read raises its own
    // catalogue message.
    switch (PDF_OpenState(pdfFile)) {
    case TPdfOpenState::Opens:
        return;
    case TPdfOpenState::NeedsPassword:
        RaiseMsg(PdfMessages::PasswordRefused, pdfFile);
    case TPdfOpenState::Unreadable:
        RaiseMsg(PdfMessages::PdfUnreadable, pdfFile);
    }
}
