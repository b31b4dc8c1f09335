/*
 * Character rules for the texts that name the app and its file.
 */
#include "publish/identitychecks.h"

#include <QStringList>

#include <algorithm>

namespace {
bool isAsciiDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}
} // namespace

bool IsValidPathText(const QString &text)
{
    static const QString refused = QStringLiteral("\"*<>?|");
    // Tests UTF-16 code units, so any non-ASCII text fails and an empty text passes.
    return std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() < 128 && !refused.contains(c); });
}

bool IsValidPackagePrefix(const QString &text)
{
    const QStringList parts = text.split(QLatin1Char('.'));
    // "com..magazine" splits into three parts, one of them empty, and fails; the characters inside
    // the parts are not checked.
    return parts.size() == 3
           && std::none_of(parts.cbegin(), parts.cend(), [](const QString &p) { return p.isEmpty(); });
}

bool HasDigit(const QString &text)
{
    return std::any_of(text.cbegin(), text.cend(), isAsciiDigit);
}

bool StartsWithDigit(const QString &text)
{
    return !text.isEmpty() && isAsciiDigit(text.front());
}
