/*
 * Converts numbers to and from text with "." as the only separator, whatever the locale, and
 * builds names from letters.
 */
#include "app/numbers.h"

#include <QUuid>

#include <chrono>
#include <cmath>
#include <limits>

QString FormatNumber(int minLength, int decimals, double x)
{
    // Fifteen significant digits print a double without exponent up to that size; 1.999 stays
    // "1.999".
    QString text = QString::number(x, 'g', 15);
    if (text.contains(QLatin1Char('e'), Qt::CaseInsensitive) || text.contains(QLatin1String("inf"))
        || text.contains(QLatin1String("nan")))
        text = QStringLiteral("0.00");
    const qsizetype dot = text.indexOf(QLatin1Char('.'));
    if (dot >= 0 && decimals <= 0)
        text.truncate(dot);
    if (dot < 0 && decimals > 0)
        text += QLatin1Char('.');
    if (decimals > 0) {
        // The zeros pad the fraction before the cut; for 1.999 with 2 decimals the cut at the
        // dot's index plus 3 gives "1.99".
        text += QStringLiteral("0000000000");
        text.truncate(text.indexOf(QLatin1Char('.')) + 1 + decimals);
    }
    while (text.size() < minLength)
        text.prepend(QLatin1Char('0'));
    return text;
}

bool IsNumberText(const QString &text)
{
    const QString t = text.trimmed();
    // A "-" anywhere after the first character makes the text no number; "5-3" gives false.
    if (t.indexOf(QLatin1Char('-')) > 0)
        return false;
    int dots = 0;
    for (QChar c : t) {
        if (c == QLatin1Char('.'))
            ++dots;
        else if (!(c >= QLatin1Char('0') && c <= QLatin1Char('9')) && c != QLatin1Char('-'))
            return false;
    }
    return dots <= 1;
}

static qint64 readInteger(const QString &text)
{
    bool ok = false;
    const qint64 value = text.toLongLong(&ok);
    return ok ? value : 0;
}

double ParseNumber(const QString &text)
{
    if (!IsNumberText(text))
        return 0;
    const QString t = text.trimmed();
    const qsizetype dot = t.indexOf(QLatin1Char('.'));
    if (dot < 0)
        return double(readInteger(t));
    // The sign is taken from the whole text at the end, because "-0.5" reads the integer part "-0"
    // as 0 and would lose it.
    const qint64 whole = std::abs(readInteger(t.left(dot)));
    // At most nine fraction digits are read, so they always fit in a qint64.
    const QString fraction = t.mid(dot + 1, 9);
    double result = double(whole);
    if (!fraction.isEmpty()) {
        bool ok = false;
        const qint64 digits = fraction.toLongLong(&ok);
        if (ok && digits >= 0)
            result += double(digits) / std::pow(10.0, double(fraction.size()));
    }
    return t.contains(QLatin1Char('-')) ? -result : result;
}

QString NumberToLetters(qint64 n)
{
    QString letters;
    while (n > 0) {
        // Decrementing first makes the digits run 1 to 26: 27 becomes 26, giving A with 1 left,
        // which becomes 0 and gives A again, so AA.
        --n;
        letters.prepend(QChar(u'A' + char16_t(n % 26)));
        n /= 26;
    }
    return letters;
}

QString UniqueNameAt(const QDateTime &moment, quint32 tickCount)
{
    // Day 1 is January 1 of year 1.
    const qint64 day = moment.date().toJulianDay() - QDate(1, 1, 1).toJulianDay() + 1;
    const qint64 ms = moment.time().msecsSinceStartOfDay();
    const qint64 tick = tickCount > quint32(std::numeric_limits<qint32>::max()) ? 0 : qint64(tickCount);
    return NumberToLetters(day) + NumberToLetters(ms) + NumberToLetters(tick);
}

QString UniqueName()
{
    // Milliseconds since boot, wrapping at 32 bits like the system tick count.
    const auto sinceBoot =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch());
    // The cast to quint32 keeps the low 32 bits of the count.
    return UniqueNameAt(QDateTime::currentDateTime(), quint32(sinceBoot.count()));
}

QString NewGuidText()
{
    return QUuid::createUuid().toString(QUuid::WithBraces).toUpper();
}
