#include "model/gifembeddedinfo.h"

#include "app/fileops.h"
#include "app/folders.h"
#include "app/paths.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QTimer>

TGifEmbeddedInfo::TGifEmbeddedInfo() = default;

TGifEmbeddedInfo::~TGifEmbeddedInfo()
{
    stopTimer();
}

void TGifEmbeddedInfo::Copy(const TGifEmbeddedInfo &info)
{
    TEmbeddedInfo::Copy(info);
    FresourceFile = info.FresourceFile;
    Finterval = info.Finterval;
    Fframes.append(info.Fframes);
}

void TGifEmbeddedInfo::setResourceFile(const QString &value)
{
    FresourceFile = value;
    if (!value.isEmpty() && QFileInfo(value).isFile()) {
        ExtractFrames(value);
        startTimer();
    } else {
        stopTimer();
    }
}

void TGifEmbeddedInfo::setInterval(int value)
{
    Finterval = value;
    if (Ftimer) {
        Ftimer->stop();
        Ftimer->setInterval(std::max(value, 1));
        Ftimer->start();
    }
}

QString TGifEmbeddedInfo::getFrameBitmap() const
{
    if (Fframes.isEmpty())
        return {};
    return Fframes.value(FframeIndex);
}

void TGifEmbeddedInfo::startTimer()
{
    if (Ftimer)
        return;
    Ftimer = std::make_unique<QTimer>();
    Ftimer->setInterval(std::max(Finterval, 1));
    QObject::connect(Ftimer.get(), &QTimer::timeout, [this] { FrameTimerTick(); });
    Ftimer->start();
}

void TGifEmbeddedInfo::stopTimer()
{
    if (!Ftimer)
        return;
    Ftimer->stop();
    Ftimer.reset();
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

void TGifEmbeddedInfo::FrameTimerTick()
{
    if (!FOnFrameChanged || Fframes.isEmpty())
        return;
    FframeIndex = (FframeIndex + 1) % frameCount();
    if (FframeIndex < 0)
        FframeIndex = 0;
    FOnFrameChanged(objectId(), Fframes.at(FframeIndex));
}
