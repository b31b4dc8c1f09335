#pragma once

#include <QColor>

// Colours in files and records are 32-bit values with red in bits 0-7, green 8-15, blue 16-23.
inline QColor ColorFromValue(int value)
{
    return QColor(value & 0xff, (value >> 8) & 0xff, (value >> 16) & 0xff);
}

inline int ColorToValue(const QColor &color)
{
    return color.red() | (color.green() << 8) | (color.blue() << 16);
}
