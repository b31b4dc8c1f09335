#pragma once

#include <QCache>
#include <QImage>
#include <QString>

class TTextEmbeddedInfo;

// Pictures of page objects decoded at the size they are drawn, and kept for the next paint.
// A page picture of 2480 x 3508 shown 600 pixels wide is never decoded in full: the reader
// is asked for the drawn size (JPEG then decodes at 1/2, 1/4 or 1/8 of its size).
class TObjectLooks {
public:
    TObjectLooks();

    // Folder of the placeholder pictures, with a trailing separator: the program's "Resources/".
    const QString &resourcesFolder() const { return fResources; }
    void setResourcesFolder(const QString &folder)
    {
        fResources = folder;
        fCache.clear();
    }

    // The picture file at the drawn size (stretched to it); a null image when it cannot be read.
    QImage picture(const QString &file, QSize drawn);
    // A picture of the resources folder ("image.bmp", "gif.png", ...), never null.
    QImage placeholder(const QString &name, QSize drawn);
    // The text object's own rendering at its page-pixel size, shown at the drawn size.
    QImage text(const TTextEmbeddedInfo &info, QSize pageSize, QSize drawn);
    // The last file that could not be read (for the one message per failure); empty if none.
    QString takeUnreadable();

    void clear() { fCache.clear(); }

private:
    QImage cached(const QString &key, const std::function<QImage()> &make);

    QString fResources;
    QCache<QString, QImage> fCache; // cost in KiB
    QString fUnreadable;
};

// Decodes file at size (aspect not kept), or returns a null image when it cannot be read.
// Formats that can decode smaller (JPEG) do so; others are decoded and then scaled, within
// the reader's memory limit.
QImage DecodeAtSize(const QString &file, QSize size);
