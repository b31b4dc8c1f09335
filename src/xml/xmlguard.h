#pragma once

#include <QString>
#include <QStringList>
#include <QXmlStreamReader>

// The safety checks every XML reader of this tool applies to each token of a stream: no entity
// declarations, no nesting deeper than maxDepth, no value or attribute longer than
// maxValueLength. Failures raise TAppError naming the source, the element (or attribute) and
// the line; an echoed value is cut to 200 characters.
class TXmlGuard {
public:
    TXmlGuard(const QString &sourceName, int maxDepth, int maxValueLength);

    // Call with every token the reader returns.
    void check(const QXmlStreamReader &reader, QXmlStreamReader::TokenType token);
    // Raises the reader's own error with the line and column.
    [[noreturn]] void failMalformed(const QXmlStreamReader &reader) const;
    // The element the current token belongs to; empty outside the root.
    QString currentElement() const { return fOpen.isEmpty() ? QString() : fOpen.last(); }

private:
    [[noreturn]] void failTooLong(const QXmlStreamReader &reader, const QString &place, QStringView value) const;

    QString fSource;
    int fMaxDepth;
    int fMaxValueLength;
    QStringList fOpen;          // names of the open elements
    qsizetype fValueLength = 0; // of the current element's text so far
};
