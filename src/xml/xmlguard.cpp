/*
 * Checks XML stream tokens one at a time and keeps two pieces of state between calls: the stack of
 * open element names and the running text length of the current element. The caller must pass
 * every token in reading order, because the stack and the length count are only right when no
 * StartElement, EndElement or Characters token is skipped. Each failure throws TAppError and ends
 * the read.
 */
#include "xml/xmlguard.h"

#include "app/apperror.h"
#include "app/printable.h"

TXmlGuard::TXmlGuard(const QString &sourceName, int maxDepth, int maxValueLength)
    : fSource(sourceName), fMaxDepth(maxDepth), fMaxValueLength(maxValueLength)
{
}

void TXmlGuard::check(const QXmlStreamReader &reader, QXmlStreamReader::TokenType token)
{
    switch (token) {
    case QXmlStreamReader::DTD:
        // Either an entity declaration the reader reports or the "<!ENTITY" text in the DTD is
        // enough to refuse the document.
        if (!reader.entityDeclarations().isEmpty() || reader.text().contains(QLatin1String("<!ENTITY")))
            throw TAppError(QStringLiteral("\"%1\" declares XML entities, which are not accepted.").arg(fSource));
        break;
    case QXmlStreamReader::StartElement:
        // The test runs before the push, so with maxDepth 256 the 257th nested element throws
        // while 256 are open.
        if (fOpen.size() >= fMaxDepth)
            throw TAppError(QStringLiteral("\"%1\" nests elements deeper than %2 levels, which is not accepted.")
                                .arg(fSource)
                                .arg(fMaxDepth));
        fOpen.append(reader.name().toString());
        // The count resets at each start and end tag, so it covers one stretch of text between
        // tags. Several Characters tokens in one stretch add up: 600,000 plain characters followed
        // by a 600,000 character CDATA section exceed 1,048,576.
        fValueLength = 0;
        for (const QXmlStreamAttribute &attribute : reader.attributes())
            if (attribute.value().size() > fMaxValueLength)
                failTooLong(reader,
                            QStringLiteral("attribute \"%1\" of element \"%2\"")
                                .arg(PrintableText(attribute.name().toString()), PrintableText(fOpen.last())),
                            attribute.value());
        break;
    case QXmlStreamReader::EndElement:
        // This keeps an end tag from popping an empty list.
        if (!fOpen.isEmpty())
            fOpen.removeLast();
        fValueLength = 0;
        break;
    case QXmlStreamReader::Characters:
        fValueLength += reader.text().size();
        if (fValueLength > fMaxValueLength)
            failTooLong(reader, QStringLiteral("element \"%1\"").arg(PrintableText(currentElement())), reader.text());
        break;
    case QXmlStreamReader::Invalid:
        // failMalformed never returns, so control never reaches default.
        failMalformed(reader);
    default:
        break;
    }
}

void TXmlGuard::failMalformed(const QXmlStreamReader &reader) const
{
    throw TAppError(QStringLiteral("\"%1\" is not well-formed XML (line %2, column %3): %4")
                        .arg(fSource)
                        .arg(reader.lineNumber())
                        .arg(reader.columnNumber())
                        .arg(reader.errorString()));
}

void TXmlGuard::failTooLong(const QXmlStreamReader &reader, const QString &place, QStringView value) const
{
    throw TAppError(QStringLiteral("\"%1\" holds a value longer than %2 characters in %3 at line %4, "
                                   "which is not accepted: '%5'")
                        .arg(fSource)
                        .arg(fMaxValueLength)
                        .arg(place)
                        .arg(reader.lineNumber())
                        .arg(PrintableText(value.left(400).toString())));
}
