#pragma once

#include <QByteArray>
#include <QChar>
#include <QString>
#include <QStringList>

// Splits text at delimiter into list (cleared first). escapeChar takes the next character
// literally (a null QChar means none); a character of quoteChars toggles quoting, inside which
// the delimiter is ordinary text. Escape and quote characters are dropped. The last piece is
// always added, so "" gives one empty entry and "a=" gives "a" and "".
void SplitText(const QString &text, const QString &delimiter, QStringList &list, QChar escapeChar = QChar(),
               const QString &quoteChars = {});

// Memo text to the "<br>" form kept in files, and back.
QString MemoToHtml(const QString &memo);
QString HtmlToMemo(const QString &text);

// text in the system's 8-bit encoding; characters it lacks become its replacement character.
QByteArray ToAnsi(const QString &text);

// Order of names as people read them: digit runs compare by value ("page2" before "page10"),
// the rest ignoring case; names equal that way fall back to plain comparison.
[[nodiscard]] bool NaturalLess(const QString &a, const QString &b);
// Sorts file paths by their file name in natural order.
void SortNaturally(QStringList &paths);
