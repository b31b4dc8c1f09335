/*
 * Builds page objects and files for the build tests. SetGeometry fills an object's box together
 * with the size of the page it sits on, and MakeLink sets the link type and target on top of that
 * geometry. Both writers first create the target folder, then write a solid-colour picture or raw
 * bytes.
 */
#include "pagefixtures.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>

void SetGeometry(TEmbeddedInfo &info, double left, double top, double width, double height, double pageWidth,
                 double pageHeight)
{
    info.setLeft(left);
    info.setTop(top);
    info.setWidth(width);
    info.setHeight(height);
    info.setParent_width(pageWidth);
    info.setParent_height(pageHeight);
}

std::unique_ptr<TLinkEmbeddedInfo> MakeLink(double left, double top, double width, double height, double pageWidth,
                                            double pageHeight, TEmbeddedLinkType type, const QString &dest)
{
    auto link = std::make_unique<TLinkEmbeddedInfo>();
    SetGeometry(*link, left, top, width, height, pageWidth, pageHeight);
    link->setLinkType(type);
    link->setLinkDest(dest);
    return link;
}

bool WritePicture(const QString &path, int width, int height, Qt::GlobalColor color)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(color);
    return image.save(path);
}

bool WriteBytes(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    // Gives false when the file cannot be opened or when fewer bytes were written than given.
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}
