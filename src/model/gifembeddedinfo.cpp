#include "model/gifembeddedinfo.h"

#include "app/fileops.h"
#include "app/folders.h"
#include "app/paths.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>

void TGifEmbeddedInfo::Copy(const TGifEmbeddedInfo &info)
{
    TEmbeddedInfo::Copy(info);
    FresourceFile = info.FresourceFile;
    Finterval = info.Finterval;
    Fframes = info.Fframes;
}

bool TGifEmbeddedInfo::RefreshFrames()
{
    if (FresourceFile.isEmpty() || !QFileInfo(FresourceFile).isFile())
        return false;
    ExtractFrames(FresourceFile);
    return true;
}

namespace {
// The name frames and their folder take after; a GIF without a usable base name (".gif",
// "..gif") gets a plain one, so no path ever addresses the extract folder itself.
QString frameBaseName(const QString &gifFile)
{
    const QString name = FileBaseName(gifFile);
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return QStringLiteral("gif");
    return name;
}
} // namespace

// Different GIFs may share a file name (/a/anim.gif, /b/anim.gif); a short hash of the
// file's bytes keeps each one's frames apart. The same picture finds its folder again
// wherever the project has moved, and a GIF changed in place leaves the frames other
// objects still show alone. An unreadable file hashes as empty and gives no frames anyway.
QString TGifEmbeddedInfo::ExtractFolder(const QString &gifFile)
{
    QCryptographicHash hash(QCryptographicHash::Sha1);
    QFile file(gifFile);
    if (file.open(QIODevice::ReadOnly))
        hash.addData(&file);
    return TempWorkFolder() + QStringLiteral("gifExtract/") + frameBaseName(gifFile) + QLatin1Char('_')
           + QString::fromLatin1(hash.result().toHex().left(8)) + QLatin1Char('/');
}

void TGifEmbeddedInfo::ExtractFrames(const QString &gifFile)
{
    Fframes.clear();
    const QString baseName = frameBaseName(gifFile);
    const QString folder = ExtractFolder(gifFile);
    // Frames left by an earlier extraction that cannot be removed are written over or, past the
    // new last frame, never listed.
    (void)DeleteFolder(folder);
    QDir().mkpath(folder);

    QImageReader reader(gifFile, "gif");
    if (!reader.canRead())
        return;
    for (int i = 0;; ++i) {
        const QImage frame = reader.read();
        if (frame.isNull())
            break;
        const QString path = folder + baseName + QString::number(i) + QStringLiteral(".png");
        if (!frame.save(path, "PNG"))
            break;
        Fframes.append(path);
        if (!reader.canRead())
            break;
    }
}
