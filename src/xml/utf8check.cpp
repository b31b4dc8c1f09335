/*
 * Checks byte arrays for UTF-8. FirstNonUtf8Line() walks the bytes one sequence at a time through
 * sequenceLength() and reports the line of the first invalid sequence. IsUtf8Document() looks only
 * at a byte-order mark and at the XML declaration's encoding.
 */
#include "xml/utf8check.h"

#include <QRegularExpression>

namespace {
// The length of the UTF-8 sequence starting at i, or 0 when it is not one.
int sequenceLength(const QByteArray &bytes, qsizetype i)
{
    // Bytes past the end read as 0, which no continuation range accepts, so a sequence cut off at
    // the end is invalid.
    const auto byte = [&](qsizetype at) { return at < bytes.size() ? static_cast<unsigned char>(bytes[at]) : 0u; };
    const unsigned lead = byte(i);
    if (lead < 0x80)
        return 1;
    int length = 0;
    unsigned low = 0x80, high = 0xbf; // the range of the second byte
    // C0 and C1 are rejected as lead bytes because they could only start overlong two-byte forms.
    // F5 and above would go past U+10FFFF.
    if (lead >= 0xc2 && lead <= 0xdf) {
        length = 2;
    } else if (lead >= 0xe0 && lead <= 0xef) {
        length = 3;
        low = lead == 0xe0 ? 0xa0 : 0x80;  // no overlong forms
        high = lead == 0xed ? 0x9f : 0xbf; // no surrogates
    } else if (lead >= 0xf0 && lead <= 0xf4) {
        length = 4;
        // After F0 the second byte must be 90..BF, and after F4 it must be 80..8F. This keeps
        // four-byte forms non-overlong and within U+10FFFF.
        low = lead == 0xf0 ? 0x90 : 0x80;
        high = lead == 0xf4 ? 0x8f : 0xbf;
    } else {
        return 0;
    }
    if (byte(i + 1) < low || byte(i + 1) > high)
        return 0;
    // The third and fourth bytes need only be continuation bytes of the form 10xxxxxx.
    for (int k = 2; k < length; ++k) {
        if ((byte(i + k) & 0xc0) != 0x80)
            return 0;
    }
    return length;
}
} // namespace

int FirstNonUtf8Line(const QByteArray &bytes)
{
    int line = 1;
    for (qsizetype i = 0; i < bytes.size();) {
        const int length = sequenceLength(bytes, i);
        if (length == 0)
            return line;
        // Checking for a newline only at sequence starts is exact, since 0x0A never occurs inside
        // a valid multi-byte sequence. For the bytes "a", newline, FF the result is 2.
        if (bytes[i] == '\n')
            ++line;
        i += length;
    }
    // 0 means every byte is valid UTF-8; line numbers start at 1.
    return 0;
}

bool IsUtf8Document(const QByteArray &bytes)
{
    // A UTF-16 byte-order mark, in either byte order, rules out UTF-8.
    if (bytes.startsWith("\xff\xfe") || bytes.startsWith("\xfe\xff"))
        return false;
    static const QRegularExpression declared(QStringLiteral("^\\s*<\\?xml[^>]*encoding\\s*=\\s*[\"']([^\"']+)[\"']"));
    // Only the first 200 bytes are searched, read as Latin-1 so each byte maps to one character.
    // Without an encoding declaration the document counts as UTF-8; with one, only "UTF-8" or
    // "UTF8" in any letter case does.
    const QRegularExpressionMatch match = declared.match(QString::fromLatin1(bytes.left(200)));
    return !match.hasMatch() || match.captured(1).compare(QLatin1String("UTF-8"), Qt::CaseInsensitive) == 0
           || match.captured(1).compare(QLatin1String("UTF8"), Qt::CaseInsensitive) == 0;
}
