/*
 * Keeps the rendered JPEG pages of one PDF at one resolution in a cache folder, named after the
 * PDF's base name and dpi. A ".source" stamp in the folder records the PDF path, size,
 * modification time, engine and dpi. The cache counts as complete only while that stamp matches
 * and every page is a whole JPEG. The expected order is prepare, then rendering into the names
 * from pagePattern or pageFile, then markComplete. After that, isComplete and collect let a later
 * import reuse the pages.
 */
#include "import/pdfcache.h"

#include "app/fileops.h"
#include "app/folders.h"
#include "app/paths.h"
#include "app/savefile.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {
const QString StampName = QStringLiteral(".source");

QString firstLine(const QString &text)
{
    // Only the first line of the stamp is used, which is the PDF path sourceStamp writes.
    return text.section(QLatin1Char('\n'), 0, 0);
}
} // namespace

TPdfCache::TPdfCache(const QString &pdfFile, int dpi, const QString &root, TPdfEngine engine)
    : fPdfFile(QFileInfo(pdfFile).absoluteFilePath()), fBaseName(FileBaseName(pdfFile)), fDpi(dpi), fEngine(engine)
{
    const QString cacheRoot = AddTrailingBackslash(root);
    fFolder = cacheRoot + fBaseName + QString::number(dpi) + QLatin1Char('/');
    const QString owner = firstLine(stampOf(fFolder));
    // When the folder belongs to another PDF with the same base name, this PDF gets its own
    // folder. For example, a second report.pdf at 96 dpi moves from "report96/" to "report96-"
    // plus 8 hex characters of its path hash.
    if (!owner.isEmpty() && owner != fPdfFile) {
        const QByteArray hash = QCryptographicHash::hash(fPdfFile.toUtf8(), QCryptographicHash::Sha1).toHex();
        fFolder = cacheRoot + fBaseName + QString::number(dpi) + QLatin1Char('-') + QString::fromLatin1(hash.left(8))
                  + QLatin1Char('/');
    }
}

QString TPdfCache::DefaultRoot()
{
    return DataFolder() + QStringLiteral("Pdf2Image/");
}

QString TPdfCache::pageFileIn(const QString &inFolder, int page) const
{
    // For a base name of "report", page 3 is "report3.jpg" in the given folder.
    return AddTrailingBackslash(inFolder) + fBaseName + QString::number(page) + QStringLiteral(".jpg");
}

QString TPdfCache::pagePattern(const QString &inFolder) const
{
    // "%" in the base name would be read by gs as another placeholder.
    QString base = fBaseName;
    // A base name of "50%" becomes "50%%%d.jpg", which gs writes as "50%1.jpg", "50%2.jpg" and so
    // on, matching pageFileIn.
    base.replace(QLatin1Char('%'), QStringLiteral("%%"));
    return AddTrailingBackslash(inFolder) + base + QStringLiteral("%d.jpg");
}

bool TPdfCache::isComplete(int pageCount) const
{
    if (pageCount <= 0 || FolderIsAbsent(fFolder))
        return false;
    // The jpg count must equal pageCount exactly, so leftover pages from a longer document also
    // make the cache incomplete.
    return stampOf(fFolder) == sourceStamp() && CountFiles(fFolder, QStringLiteral("jpg")) == pageCount
           && collect(pageCount).size() == pageCount;
}

bool TPdfCache::clear()
{
    // A folder that does not exist counts as cleared.
    return !QFileInfo::exists(fFolder) || DeleteFolder(fFolder);
}

bool TPdfCache::prepare(int pageCount)
{
    if (isComplete(pageCount))
        return true;
    // Pages from an outdated or partial run are removed before the folder is created again.
    return clear() && QDir().mkpath(fFolder);
}

void TPdfCache::markComplete()
{
    TSaveFile stamp(fFolder + StampName);
    if (stamp.open(QIODevice::WriteOnly)) {
        // The stamp holds the PDF's size, modification time, engine and dpi, so any change to
        // these makes isComplete fail next time.
        stamp.write(sourceStamp().toUtf8());
        (void)CommitSaveFile(stamp); // without the stamp the pages are made again next time
    }
}

QStringList TPdfCache::collect(int pageCount) const
{
    QStringList pages;
    for (int page = 1; page <= pageCount; ++page) {
        const QString file = pageFile(page);
        // Collection stops at the first missing or cut-short page, so the list size is the number
        // of leading whole pages.
        if (!IsCompleteJpeg(file))
            break;
        pages.append(file);
    }
    return pages;
}

QString TPdfCache::sourceStamp() const
{
    const QFileInfo info(fPdfFile);
    return fPdfFile + QLatin1Char('\n') + QString::number(info.size()) + QLatin1Char('\n')
           + QString::number(info.lastModified().toMSecsSinceEpoch()) + QLatin1Char('\n') + PdfEngineName(fEngine)
           + QLatin1Char('\n') + QString::number(fDpi);
}

QString TPdfCache::stampOf(const QString &folder) const
{
    QFile stamp(folder + StampName);
    // A missing stamp gives an empty string, which never equals sourceStamp and means no owner in
    // the constructor.
    if (!stamp.open(QIODevice::ReadOnly))
        return QString();
    // At most 64 KiB is read.
    return QString::fromUtf8(stamp.read(64 * 1024));
}

bool IsCompleteJpeg(const QString &file)
{
    QFile jpeg(file);
    if (!jpeg.open(QIODevice::ReadOnly) || jpeg.size() < 4)
        return false;
    // A JPEG begins with the start-of-image marker FF D8 and ends with the end-of-image marker FF
    // D9. A file cut short while it was being written lacks the end marker.
    if (jpeg.read(2) != QByteArray("\xFF\xD8", 2) || !jpeg.seek(jpeg.size() - 2))
        return false;
    return jpeg.read(2) == QByteArray("\xFF\xD9", 2);
}
