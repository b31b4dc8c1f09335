/*
 * Escapes control, C1 and bidirectional marks in the first maxLength characters of a text and
 * marks any cut with "...".
 */
#include "app/printable.h"

namespace {
bool needsEscape(char16_t c)
{
    return c < 0x20 || (c >= 0x7f && c < 0xa0) || (c >= 0x200e && c <= 0x200f) || (c >= 0x202a && c <= 0x202e)
           || (c >= 0x2066 && c <= 0x2069);
}
} // namespace

QString PrintableText(const QString &text, int maxLength)
{
    QString result;
    // Only the kept characters are scanned: with maxLength 200, a 250-character name has 200
    // characters escaped and "..." added.
    const qsizetype kept = std::min<qsizetype>(text.size(), maxLength);
    result.reserve(kept + 8);
    for (qsizetype i = 0; i < kept; ++i) {
        const char16_t c = text.at(i).unicode();
        if (!needsEscape(c))
            result += QChar(c);
        else if (c < 0x100)
            result += QStringLiteral("\\x%1").arg(int(c), 2, 16, QLatin1Char('0'));
        else
            result += QStringLiteral("\\u%1").arg(int(c), 4, 16, QLatin1Char('0'));
    }
    if (text.size() > maxLength)
        result += QStringLiteral("...");
    return result;
}
