#pragma once

#include <QString>

// Value encodings of the reader app's asset files.

// A colour with red in bits 0-7, green 8-15, blue 16-23 as opaque ARGB (alpha 255, red 16-23,
// green 8-15, blue 0-7), read as a signed number: black -16777216, white -1, red -65536.
[[nodiscard]] qint32 ToAndroidColor(int windowsColor);
// "12.00", "9.00": the integer size with two decimals.
[[nodiscard]] QString FormatFontSize(int size);
// images.xml writes "True"/"False", cover.xml "true"/"false".
[[nodiscard]] QString ImagesXmlFlag(bool value);
[[nodiscard]] QString CoverXmlFlag(bool value);
