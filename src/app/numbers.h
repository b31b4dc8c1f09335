#pragma once

#include <QDateTime>
#include <QString>

// Number and name conversions that never depend on the locale.

// x with "." as separator, truncated (not rounded) to decimals places, padded with leading
// zeros to minLength. Exponent forms become "0.00". 1.999,2 gives "1.99"; 7.5,min 4,0 gives "0007".
QString FormatNumber(int minLength, int decimals, double x);
// Digits, at most one ".", and "-" (the first "-" only at the front). Blanks around are ignored;
// the empty text counts as a number.
bool IsNumberText(const QString &text);
// Locale-free reading of a decimal number; 0 when IsNumberText is false.
double ParseNumber(const QString &text);
// Bijective base 26: 1 A, 26 Z, 27 AA, 703 AAA; 0 or less gives the empty text.
QString NumberToLetters(qint64 n);
// Letters of the day number, the milliseconds since midnight and the tick count, joined.
QString UniqueName();
// The same for a given moment and tick count; a tick count above the signed 32-bit range adds nothing.
QString UniqueNameAt(const QDateTime &moment, quint32 tickCount);
// A new GUID, 38 characters with braces, upper case.
QString NewGuidText();
