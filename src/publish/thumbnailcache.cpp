#include "publish/thumbnailcache.h"

#include "app/folders.h"
#include "publish/thumbnail.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QStandardPaths>
#include <QTemporaryFile>

#include <cstdio>

namespace {
// Raised whenever the thumbnails come out differently, so that older entries are never used.
constexpr int ThumbnailCodeVersion = 1;
constexpr qint64 EntryLimitBytes = 256 * 1024;
constexpr int KeptEntries = 4000;
constexpr int KeptDays = 30;
const QString EntrySuffix = QStringLiteral(".png");
const QString PartTemplate = QStringLiteral(".entry-XXXXXX");
} // namespace

TThumbnailCache::TThumbnailCache(QString folder) : fFolder(AddTrailingBackslash(std::move(folder))) {}

QString TThumbnailCache::UserFolder()
{
    const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    if (base.isEmpty() || !QDir().mkpath(base))
        return {};
    const QString ours = AddTrailingBackslash(base) + QStringLiteral("Quirell");
    const QString folder = ours + QStringLiteral("/thumbnails");
    if (!UntrustedFolderReason(ours).isEmpty() || !UntrustedFolderReason(folder).isEmpty())
        return {};
    return folder;
}

QString TThumbnailCache::entryPath(const QString &source, const TFileStamp &stamp) const
{
    QByteArray key = QFile::encodeName(QFileInfo(source).absoluteFilePath());
    for (const qint64 part : {qint64(ThumbnailCodeVersion), qint64(ThumbnailWidth), qint64(ThumbnailHeight),
                              stamp.size, stamp.device, stamp.inode, stamp.modified, stamp.changed})
        key += '\n' + QByteArray::number(part);
    return fFolder + QString::fromLatin1(QCryptographicHash::hash(key, QCryptographicHash::Sha256).toHex())
           + EntrySuffix;
}

QByteArray TThumbnailCache::find(const QString &source, const TFileStamp &stamp) const
{
    if (fFolder.isEmpty() || stamp.size < 0)
        return {};
    QFile entry(entryPath(source, stamp));
    if (!entry.open(QIODevice::ReadOnly) || entry.size() > EntryLimitBytes)
        return {};
    const QByteArray png = entry.readAll();
    if (QImage::fromData(png, "PNG").size() != QSize(ThumbnailWidth, ThumbnailHeight))
        return {};
    // The time of last use, which prune() goes by.
    entry.setFileTime(QDateTime::currentDateTimeUtc(), QFileDevice::FileModificationTime);
    return png;
}

void TThumbnailCache::store(const QString &source, const TFileStamp &stamp, const QByteArray &png) const
{
    if (fFolder.isEmpty() || stamp.size < 0 || png.isEmpty() || png.size() > EntryLimitBytes)
        return;
    // Renamed into place only when complete, so that no reader meets half an entry; never flushed
    // to the disk, which would cost each build more than the decoding it saves. An entry lost
    // to a crash is made again. A cache that cannot be written only costs the next build time.
    QTemporaryFile part(fFolder + PartTemplate); // owner-only
    if (!part.open() || part.write(png) != png.size() || !part.flush())
        return;
    if (::rename(QFile::encodeName(part.fileName()).constData(),
                 QFile::encodeName(entryPath(source, stamp)).constData())
        == 0)
        part.setAutoRemove(false);
}

void TThumbnailCache::prune() const
{
    if (fFolder.isEmpty())
        return;
    const QFileInfoList entries = QDir(fFolder).entryInfoList({QLatin1Char('*') + EntrySuffix}, QDir::Files,
                                                               QDir::Time); // the most recently used first
    const QDateTime oldest = QDateTime::currentDateTimeUtc().addDays(-KeptDays);
    for (qsizetype i = 0; i < entries.size(); ++i)
        if (i >= KeptEntries || entries[i].lastModified() < oldest)
            QFile::remove(entries[i].filePath());
    // What a killed build left while storing.
    const QDateTime yesterday = QDateTime::currentDateTimeUtc().addDays(-1);
    for (const QFileInfo &part : QDir(fFolder).entryInfoList({QStringLiteral(".entry-*")}, QDir::Files | QDir::Hidden))
        if (part.lastModified() < yesterday)
            QFile::remove(part.filePath());
}
