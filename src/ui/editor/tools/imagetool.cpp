/*
 * Draws an image object from its resource file, or the image.bmp placeholder when that file is
 * empty or unreadable.
 */
#include "ui/editor/tools/imagetool.h"

QString TImageTool::mediaFile(const TEmbeddedInfo &info) const
{
    return static_cast<const TImageEmbeddedInfo &>(info).resourceFile();
}

QImage TImageTool::look(const TEmbeddedInfo &info, QSize, QSize drawn, TObjectLooks &looks) const
{
    return pictureOr(looks, mediaFile(info), QStringLiteral("image.bmp"), drawn);
}
