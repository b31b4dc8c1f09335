#include "ui/editor/objectlooks.h"

#include "app/folders.h"
#include "model/textembeddedinfo.h"

#include <QFileInfo>
#include <QImageReader>

#include <filesystem>
#include <system_error>
#include <utility>

namespace {
constexpr int CacheKiB = 192 * 1024;

QSize atLeastOne(QSize size)
{
    return size.expandedTo(QSize(1, 1));
}

// The file's modification time as a plain number: a changed file gets a new cache entry.
// Not QFileInfo::lastModified(), whose local time costs a time zone lookup per call, and
// every canvas refresh asks for every object's file.
qint64 modificationStamp(const QString &file)
{
    std::error_code error;
    const auto stamp = std::filesystem::last_write_time(std::filesystem::path(file.toStdU16String()), error);
    return error ? -1 : qint64(stamp.time_since_epoch().count());
}
} // namespace

QImage DecodeAtSize(const QString &file, QSize size)
{
    if (file.isEmpty() || !QFileInfo(file).isFile())
        return {};
    QImageReader reader(file);
    const QSize full = reader.size();
    if (!full.isValid())
        return {};
    size = atLeastOne(size);
    // Readers that decode smaller (JPEG) do so; the others decode in full within the
    // reader's allocation limit, and a picture beyond it reads as unreadable.
    reader.setScaledSize(size);
    QImage image = reader.read();
    if (image.isNull())
        return {};
    if (image.size() != size)
        image = image.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

TObjectLooks::TObjectLooks() : fResources(ProgramFolder() + QStringLiteral("Resources/")), fCache(CacheKiB)
{
}

QImage TObjectLooks::cached(const QString &key, const std::function<QImage()> &make)
{
    if (const QImage *hit = fCache.object(key))
        return *hit;
    QImage image = make();
    const int cost = int(qMax<qsizetype>(1, image.sizeInBytes() / 1024));
    if (!image.isNull() && cost < CacheKiB)
        fCache.insert(key, new QImage(image), cost);
    return image;
}

QImage TObjectLooks::picture(const QString &file, QSize drawn)
{
    drawn = atLeastOne(drawn);
    const QString key =
        QStringLiteral("p|%1|%2|%3x%4").arg(file).arg(modificationStamp(file)).arg(drawn.width()).arg(drawn.height());
    QImage image = cached(key, [&] { return DecodeAtSize(file, drawn); });
    if (image.isNull() && !file.isEmpty())
        fUnreadable = file;
    return image;
}

QImage TObjectLooks::placeholder(const QString &name, QSize drawn)
{
    const QString unreadable = fUnreadable; // a missing placeholder is not the object's fault
    QImage image = picture(fResources + name, drawn);
    fUnreadable = unreadable;
    if (image.isNull()) { // a program folder without its resources still draws something
        image = QImage(atLeastOne(drawn), QImage::Format_ARGB32_Premultiplied);
        image.fill(QColor(200, 200, 200));
    }
    return image;
}

QImage TObjectLooks::text(const TTextEmbeddedInfo &info, QSize pageSize, QSize drawn)
{
    pageSize = atLeastOne(pageSize);
    drawn = atLeastOne(drawn);
    const QString key = QStringLiteral("t|%1|%2|%3|%4|%5|%6|%7|%8|%9")
                            .arg(info.text())
                            .arg(info.fontType())
                            .arg(info.fontSize())
                            .arg(info.fontColor())
                            .arg(info.fillBackground() ? info.backgroundColor() : -1)
                            .arg(int(info.Bold()) | int(info.Italic()) << 1 | int(info.Underline()) << 2)
                            .arg(pageSize.width())
                            .arg(pageSize.height())
                            .arg(QStringLiteral("%1x%2").arg(drawn.width()).arg(drawn.height()));
    return cached(key, [&] {
        QImage rendered = QImage::fromData(info.drawText(pageSize.width(), pageSize.height()), "PNG");
        if (rendered.isNull())
            return rendered;
        if (rendered.size() != drawn)
            rendered = rendered.scaled(drawn, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        return rendered.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    });
}

QString TObjectLooks::takeUnreadable()
{
    return std::exchange(fUnreadable, QString());
}
