#include "ui/editor/tools/videotool.h"

#include "model/videoembeddedinfo.h"

QString TVideoTool::mediaFile(const TEmbeddedInfo &info) const
{
    return static_cast<const TVideoEmbeddedInfo &>(info).storedMergedImage();
}

QImage TVideoTool::look(const TEmbeddedInfo &info, QSize, QSize drawn, TObjectLooks &looks) const
{
    return pictureOr(looks, mediaFile(info), QStringLiteral("videoPlayer.bmp"), drawn);
}
