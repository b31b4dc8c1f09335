/*
 * Draws every audio object as the audio player placeholder at its drawn size.
 */
#include "ui/editor/tools/audiotool.h"

#include "ui/editor/objectlooks.h"

QImage TAudioTool::look(const TEmbeddedInfo &, QSize, QSize drawn, TObjectLooks &looks) const
{
    return looks.placeholder(QStringLiteral("audioPlayer.png"), drawn);
}
