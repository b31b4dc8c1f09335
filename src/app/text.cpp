/*
 * Splits delimited text with escapes and quotes, turns memo line breaks into "<br>" and back,
 * encodes text in the system's 8-bit encoding, and orders names naturally. NaturalLess walks both
 * strings in step. It compares each pair of digit runs as whole numbers through digitsEnd and
 * compareDigits, and every other character case-folded. SortNaturally applies it to the file-name
 * part of each path with a stable sort, so paths whose names are equal keep their order.
 */
#include "app/text.h"

#include "app/paths.h"

#include <algorithm>

#include <QStringEncoder>

void SplitText(const QString &text, const QString &delimiter, QStringList &list, QChar escapeChar,
               const QString &quoteChars)
{
    list.clear();
    QString piece;
    bool quoted = false;
    const bool hasEscape = !escapeChar.isNull();
    qsizetype i = 0;
    while (i < text.size()) {
        const QChar c = text.at(i);
        // The escape is checked before quotes, so an escaped quote character is kept as text. An
        // escape as the last character has nothing to take; i still moves past the end and the
        // loop stops.
        if (hasEscape && c == escapeChar) {
            if (i + 1 < text.size())
                piece += text.at(i + 1);
            i += 2;
        } else if (c.unicode() <= 255 && quoteChars.contains(c)) {
            quoted = !quoted;
            ++i;
        } else if (quoted) {
            piece += c;
            ++i;
        } else if (!delimiter.isEmpty() && QStringView(text).mid(i).startsWith(delimiter)) {
            list.append(piece);
            piece.clear();
            i += delimiter.size();
        } else {
            piece += c;
            ++i;
        }
    }
    list.append(piece);
}

QString MemoToHtml(const QString &memo)
{
    // Besides turning "\r\n" into "<br>", the literal "&#xA;" is dropped. HtmlToMemo only restores
    // "<br>", so that text does not come back.
    return QString(memo).replace(QLatin1String("\r\n"), QLatin1String("<br>")).remove(QLatin1String("&#xA;"));
}

QString HtmlToMemo(const QString &text)
{
    return QString(text).replace(QLatin1String("<br>"), QLatin1String("\r\n"));
}

QByteArray ToAnsi(const QString &text)
{
    QStringEncoder encoder(QStringConverter::System);
    return encoder.encode(text);
}

namespace {
// -1, 0 or 1 for the digit runs a and b: by value, then fewer leading zeros first.
int compareDigits(QStringView a, QStringView b)
{
    const auto significant = [](QStringView run) {
        qsizetype zeros = 0;
        // Stopping one short of the end keeps a final zero, so "000" reduces to "0" rather than to
        // an empty run.
        while (zeros + 1 < run.size() && run[zeros] == QLatin1Char('0'))
            ++zeros;
        return run.mid(zeros);
    };
    const QStringView x = significant(a);
    const QStringView y = significant(b);
    // Without leading zeros, the longer run is the larger number: "10" beats "9" before any digit
    // is compared.
    if (x.size() != y.size())
        return x.size() < y.size() ? -1 : 1;
    if (const int byValue = x.compare(y); byValue != 0)
        return byValue < 0 ? -1 : 1;
    // The values are equal here, so the run with fewer leading zeros comes first: "7" before
    // "007".
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

qsizetype digitsEnd(QStringView text, qsizetype from)
{
    while (from < text.size() && text[from].isDigit())
        ++from;
    return from;
}
} // namespace

bool NaturalLess(const QString &a, const QString &b)
{
    qsizetype i = 0;
    qsizetype j = 0;
    while (i < a.size() && j < b.size()) {
        // For "page2" against "page10", the runs "2" and "10" differ in length, so "page2" is
        // less.
        if (a[i].isDigit() && b[j].isDigit()) {
            const qsizetype endA = digitsEnd(a, i);
            const qsizetype endB = digitsEnd(b, j);
            if (const int order = compareDigits(QStringView(a).mid(i, endA - i), QStringView(b).mid(j, endB - j)))
                return order < 0;
            i = endA;
            j = endB;
            continue;
        }
        const QChar x = a[i].toCaseFolded();
        const QChar y = b[j].toCaseFolded();
        if (x != y)
            return x < y;
        ++i;
        ++j;
    }
    // One name is used up while the other has characters left. For example, "page" comes before
    // "page1".
    if ((i < a.size()) != (j < b.size()))
        return j < b.size(); // the name that ended first comes first
    // The names are equal under the natural rules, for example "Page" and "page". Plain UTF-16
    // comparison then decides, so "Page" comes first.
    return a < b;
}

void SortNaturally(QStringList &paths)
{
    std::stable_sort(paths.begin(), paths.end(),
                     [](const QString &a, const QString &b) { return NaturalLess(FileNamePart(a), FileNamePart(b)); });
}
