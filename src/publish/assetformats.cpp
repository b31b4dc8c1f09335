/*
 * Converts colours, font sizes and flags into the text the reader's asset files expect.
 */
#include "publish/assetformats.h"

#include "app/numbers.h"

qint32 ToAndroidColor(int windowsColor)
{
    const quint32 value = quint32(windowsColor);
    const quint32 red = value & 0xff;
    const quint32 green = (value >> 8) & 0xff;
    const quint32 blue = (value >> 16) & 0xff;
    // Red and blue swap places while green stays: 0x00ff00 gives 0xff00ff00.
    return qint32(0xff000000u | (red << 16) | (green << 8) | blue);
}

QString FormatFontSize(int size)
{
    return FormatNumber(3, 2, size);
}

QString ImagesXmlFlag(bool value)
{
    return value ? QStringLiteral("True") : QStringLiteral("False");
}

QString CoverXmlFlag(bool value)
{
    return value ? QStringLiteral("true") : QStringLiteral("false");
}
