#include "app/text.h"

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
