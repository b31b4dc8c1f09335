/*
 * Exports the reader and a magazine's assets as a static site folder. WriteReaderSite checks the
 * reader's files and the target, stages everything in a scratch folder inside the target, writes
 * the assets through writeAssets, copies the reader (and the PDF renderer when a page is a PDF),
 * writes an index.html rewritten by SiteIndexPage, and only then lets swapIn exchange the four
 * site entries. Every failure throws TAppError through fail, and the QTemporaryDir removes the
 * staging folder, with any old entries moved into it, when WriteReaderSite returns or throws.
 */
#include "publish/readersite.h"

#include "app/apperror.h"
#include "app/fileops.h"
#include "app/folders.h"
#include "app/jobfolder.h"
#include "app/scratch.h"
#include "app/savefile.h"
#include "publish/appresource.h"
#include "publish/coverxmlwriter.h"
#include "publish/imagesxmlwriter.h"
#include "publish/pageassets.h"
#include "publish/pdfassets.h"
#include "publish/tocxmlwriter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <algorithm>

namespace {

// The stale-scratch cleanup and the new staging folder's template both use this prefix, so the two
// must agree.
const QString SiteStagingPrefix = QStringLiteral(".site-");

// These are the only names swapIn moves in either direction; anything else in the target folder is
// not touched.
const QStringList SiteEntries{QStringLiteral("index.html"), QStringLiteral("reader"), QStringLiteral("assets"),
                              QStringLiteral("pdfjs")};

[[noreturn]] void fail(const QString &text)
{
    throw TAppError(text);
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        fail(QStringLiteral("Cannot read \"%1\": %2").arg(path, file.errorString()));
    return file.readAll();
}

// The target is replaced only when CommitSaveFile succeeds; a failed open or a short write skips
// the commit and reports the write error instead.
void writeFile(const QString &path, const QByteArray &bytes)
{
    TSaveFile file(path);
    QString reason;
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        reason = WriteFailureText(path, file.errorString());
    if (!reason.isEmpty() || !CommitSaveFile(file, &reason))
        fail(QStringLiteral("Cannot write \"%1\": %2").arg(path, reason));
}

void writeAssets(const TImageInfoList &pages, const TCoverConfig &cover, const TUser &user, const QString &assets,
                 const std::atomic_bool &cancelled, QStringList &warnings)
{
    if (!QDir().mkpath(assets))
        fail(QStringLiteral("Cannot create the folder \"%1\".").arg(assets));
    const auto warn = [&warnings](const QString &text) { warnings << text; };
    // The PDF library's request and response files: this export's own.
    const TJobFolder job(QStringLiteral("site-"));
    const QString linksWork = job.subfolder(QStringLiteral("links"));
    const QString searchWork = job.subfolder(QStringLiteral("search"));
    // An empty subfolder path means the job folder could not make it; the export stops before any
    // PDF work.
    if (linksWork.isEmpty() || searchWork.isEmpty())
        fail(QStringLiteral("Cannot create a folder in \"%1\": %2").arg(TempWorkFolder(), job.errorString()));
    TPageAssetWriter pageAssets(pages, user, assets, warn);
    // The links are parsed between starting the page reads and writing the pages; images.xml needs
    // both the built page list and the links.
    pageAssets.startReading();
    const TLinkResponseList links = ParsePdfLinks(pages, warn, linksWork);
    const TBuiltPages built = pageAssets.write(cancelled);
    WriteImagesXml(built.list(), assets + QStringLiteral("images.xml"), links, QString(), user);
    WriteSearchXml(pages, assets + QStringLiteral("search.xml"), warn, searchWork);
    (void)WriteTocXml(pages, assets + QStringLiteral("toc.xml"));
    WriteCoverXml(cover, assets + QStringLiteral("cover.xml"));
}

// Puts the staged entries in place of the folder's old ones. The old ones are moved into the
// staging folder first (removed with it), and moved back when a step fails.
void swapIn(const QString &staged, const QString &folder)
{
    // old lies inside the staging folder, so whatever is moved there is deleted with the
    // QTemporaryDir once WriteReaderSite returns or throws.
    const QString old = staged + QStringLiteral(".old/");
    QDir().mkpath(old);
    QStringList movedAway;
    QStringList movedIn;
    // New entries go back to staging first, so their names are free again before the old entries
    // return to them.
    const auto undo = [&] {
        for (const QString &name : movedIn)
            QDir().rename(folder + name, staged + name);
        for (const QString &name : movedAway)
            QDir().rename(old + name, folder + name);
    };
    for (const QString &name : SiteEntries) {
        // A dangling link counts as present although exists() follows it and reports false; it
        // still has to be moved away to free the name.
        if (!QFileInfo(folder + name).exists() && !QFileInfo(folder + name).isSymLink())
            continue;
        if (!QDir().rename(folder + name, old + name)) {
            undo();
            fail(QStringLiteral("Cannot replace \"%1\".").arg(folder + name));
        }
        movedAway << name;
    }
    for (const QString &name : SiteEntries) {
        // A missing staged entry is skipped: pdfjs is staged only for magazines with PDF pages, so
        // an old site's pdfjs is moved away and not replaced.
        if (!QFileInfo::exists(staged + name))
            continue;
        if (!QDir().rename(staged + name, folder + name)) {
            undo();
            fail(QStringLiteral("Cannot move \"%1\" into place.").arg(folder + name));
        }
        movedIn << name;
    }
}

} // namespace

QByteArray SiteIndexPage(const QByteArray &readerIndex)
{
    // The base goes right after the first head tag, matched without regard to case and with any
    // attributes; e.g. <HEAD lang="en"> gets the base line after its closing bracket.
    static const QRegularExpression head(QStringLiteral("<head[^>]*>"), QRegularExpression::CaseInsensitiveOption);
    QString page = QString::fromUtf8(readerIndex);
    const QRegularExpressionMatch match = head.match(page);
    if (!match.hasMatch())
        fail(QStringLiteral("The reader's index.html has no <head>."));
    page.insert(match.capturedEnd(), QStringLiteral("\n<base href=\"reader/\">"));
    return page.toUtf8();
}

QStringList WriteReaderSite(const TImageInfoList &pages, const TCoverConfig &cover, const TUser &user,
                            const QString &folder, const std::atomic_bool &cancelled)
{
    // Ends with a slash so entry names can be appended directly; e.g. with working folder /home/u,
    // "site/./out" becomes "/home/u/site/out/".
    const QString target = QDir::cleanPath(QFileInfo(folder).absoluteFilePath()) + QLatin1Char('/');
    const TTessalyResource reader;
    const QString raw = reader.getRootPath() + QStringLiteral("res/raw/");
    const QString pdfRenderer = reader.getRootPath() + QStringLiteral("pdfjs/");
    if (!QFileInfo::exists(raw + QStringLiteral("index.html")))
        fail(QStringLiteral("The reader's files are missing from \"%1\".").arg(raw));
    // A file already at folder is refused with its own text before mkpath is tried.
    if (QFileInfo(folder).exists() && !QFileInfo(folder).isDir())
        fail(QStringLiteral("\"%1\" is not a folder.").arg(folder));
    if (!QDir().mkpath(target))
        fail(QStringLiteral("Cannot create the folder \"%1\".").arg(target));

    // Staged inside the target, so that putting it in place is a rename on the same disk. The
    // name carries this run's stamp: what a killed export left there goes at the next one.
    RemoveStaleScratch(target, SiteStagingPrefix);
    QTemporaryDir staging(ScratchTemplate(target, SiteStagingPrefix));
    if (!staging.isValid())
        fail(QStringLiteral("Cannot create a folder in \"%1\": %2").arg(target, staging.errorString()));
    const QString staged = staging.path() + QLatin1Char('/');

    QStringList warnings;
    writeAssets(pages, cover, user, staged + QStringLiteral("assets/"), cancelled, warnings);
    // Cancellation is only checked here, after writeAssets; past this point the reader copy and
    // the swap run to completion.
    if (cancelled)
        fail(QStringLiteral("Cancelled."));
    if (!CopyFolder(raw, staged + QStringLiteral("reader")))
        fail(QStringLiteral("Cannot copy the reader's files from \"%1\".").arg(raw));
    const bool hasPdfPage = std::any_of(pages.cbegin(), pages.cend(),
                                        [](const TImageInfo *page) { return page->resourceType() == PageTypePdf; });
    if (hasPdfPage && !CopyFolder(pdfRenderer, staged + QStringLiteral("pdfjs")))
        fail(QStringLiteral("Cannot copy the PDF renderer from \"%1\".").arg(pdfRenderer));
    // index.html is the last file staged, read from the reader's own copy in raw and rebased into
    // reader/.
    writeFile(staged + QStringLiteral("index.html"), SiteIndexPage(readFile(raw + QStringLiteral("index.html"))));
    // swapIn runs only once everything is staged, so any failure above leaves the old site
    // untouched.
    swapIn(staged, target);
    return warnings;
}
