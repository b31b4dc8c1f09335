/*
 * Exchanges XML files with the PDF library. It writes link and search requests as "page" elements
 * under "pages", reads back link records, and formats fractions with six decimals.
 * ReadLinkResponse is all or nothing: a missing file, a read error or any bad attribute gives an
 * empty list.
 */
#include "publish/pageparamparser.h"

#include "app/apperror.h"
#include "xml/xmlhelper.h"

#include <QFile>
#include <QLocale>

#include <cmath>

namespace {

// The library writes "." whatever the locale; a response from a library that follows the
// user's locale is read as well.
bool parseDecimal(const QString &text, double &value)
{
    bool ok = false;
    // For example, "0.5" parses in the C locale; "0,5" fails there and is retried in the user's
    // locale, where a comma-decimal locale reads it as 0.5.
    value = QLocale::c().toDouble(text, &ok);
    if (!ok)
        value = QLocale().toDouble(text, &ok);
    // Infinity and NaN are rejected even when the text parses.
    return ok && std::isfinite(value);
}

bool parseInt(const QString &text, int &value)
{
    bool ok = false;
    // The whole text must be an integer, and empty text gives false.
    value = text.toInt(&ok);
    return ok;
}

} // namespace

void WriteLinkRequest(const TLinkRequestList &requests, const QString &path)
{
    // The old file is removed first so that a stale request is not left behind if saving fails.
    QFile::remove(path);
    TXmlHelper xml(QString(), xhm_write_file);
    xml.CreateRoot(QStringLiteral("pages"));
    for (const TLinkRequest &request : requests) {
        QDomElement page = xml.AddEmptyNodeToRoot(QStringLiteral("page"));
        xml.AddAttribute(page, QStringLiteral("pageIndex"), qint64(request.pageIndex));
        xml.AddAttribute(page, QStringLiteral("pdfFile"), request.pdfFile);
        xml.AddAttribute(page, QStringLiteral("pdfIndex"), qint64(request.pdfIndex));
    }
    xml.SaveToFile(path);
}

TLinkResponseList ReadLinkResponse(const QString &path)
{
    // A missing response file means there are no links, which is not an error.
    if (!QFile::exists(path))
        return {};
    try {
        TXmlHelper xml(path, xhm_read_file);
        TLinkResponseList records;
        const int count = xml.ChildCountOfRoot(QStringLiteral("page"));
        for (int i = 0; i < count; ++i) {
            const QDomElement page = xml.getChildOfRoot(QStringLiteral("page"), i);
            TLinkResponse record;
            const auto attribute = [&page](const char *name) {
                // A missing attribute becomes empty text, which then fails to parse.
                return page.hasAttribute(QLatin1String(name)) ? page.attribute(QLatin1String(name)) : QString();
            };
            if (!parseInt(attribute("pageIndex"), record.pageIndex) || !parseInt(attribute("linkType"), record.linkType)
                || !parseDecimal(attribute("left"), record.left) || !parseDecimal(attribute("top"), record.top)
                || !parseDecimal(attribute("width"), record.width) || !parseDecimal(attribute("height"), record.height))
                return {};
            record.linkValue = TXmlHelper::getValue(page);
            records.append(record);
        }
        return records;
    } catch (const TAppError &) {
        return {};
    }
}

void WriteSearchRequest(const TSearchRequestList &requests, const QString &path)
{
    QFile::remove(path);
    // With no requests, no file exists afterwards, since the old one was already removed.
    if (requests.isEmpty())
        return;
    TXmlHelper xml(QString(), xhm_write_file);
    xml.CreateRoot(QStringLiteral("pages"));
    for (const TSearchRequest &request : requests) {
        QDomElement page = xml.AddEmptyNodeToRoot(QStringLiteral("page"));
        xml.AddAttribute(page, QStringLiteral("pdfFile"), request.pdfFile);
        xml.AddAttribute(page, QStringLiteral("pdfIndex"), qint64(request.pdfIndex));
        xml.AddValue(page, request.searchText);
    }
    xml.SaveToFile(path);
}

QString FormatFraction(double value)
{
    // nearbyint follows the default rounding mode, which rounds halves to even.
    double scaled = std::nearbyint(value * 1e6);
    // For example, -0.0000001 scales to -0.1 and rounds to -0, which is reset to +0.
    if (scaled == 0)
        scaled = 0; // no "-0.000000"
    // Always six decimals, so 1.0/3 prints as "0.333333".
    return QString::number(scaled / 1e6, 'f', 6);
}
