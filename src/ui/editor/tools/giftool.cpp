#include "ui/editor/tools/giftool.h"

#include "model/gifembeddedinfo.h"
#include "ui/editor/objectlooks.h"

QString TGifTool::animationFile(const TEmbeddedInfo &info) const
{
    // A file that is missing is still named: the canvas warns about it, as it does for pictures.
    return static_cast<const TGifEmbeddedInfo &>(info).resourceFile();
}

QImage TGifTool::look(const TEmbeddedInfo &, QSize, QSize drawn, TObjectLooks &looks) const
{
    // The frames come from the canvas's animation; this is the look without one.
    return looks.placeholder(QStringLiteral("gif.png"), drawn);
}

int TGifTool::animationInterval(const TEmbeddedInfo &info) const
{
    return static_cast<const TGifEmbeddedInfo &>(info).interval();
}
