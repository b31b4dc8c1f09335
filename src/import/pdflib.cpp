/*
 * Answers questions about the inside of a PDF through Poppler: whether it opens, its page count,
 * its outline, and the links or text of the pages listed in a request file. readRequest turns a
 * request into flat entries, and each response walks them in order. It opens every PDF only once
 * through a per-call document cache and writes XML through a save file that is committed only when
 * the writer reports no error. Pages that cannot be fetched are collected by PDF file name for the
 * caller.
 */
#include "import/pdflib.h"

#include "app/savefile.h"
#include "import/popplerdocument.h"

#include <poppler-qt6.h>

#include <QFile>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <algorithm>
#include <memory>
#include <optional>
#include <unordered_map>

namespace {

// Keeps each PDF open once for a whole request; a file that does not open is remembered as such.
class TPdfCache {
public:
    // Opens without a password, so a locked file is stored as null like a damaged one. The null
    // entry stays, so a failed file is not opened again for each of its pages.
    Poppler::Document *document(const QString &pdfFile)
    {
        auto it = fDocuments.find(pdfFile);
        if (it == fDocuments.end())
            it = fDocuments.emplace(pdfFile, OpenPdfDocument(pdfFile, QString())).first;
        return it->second.get();
    }

    // pdfIndex counts from 0. An index outside 0..numPages-1, or a file that did not open, gives
    // null, which callers report as unreadable.
    std::unique_ptr<Poppler::Page> page(const QString &pdfFile, int pdfIndex)
    {
        Poppler::Document *doc = document(pdfFile);
        if (!doc || pdfIndex < 0 || pdfIndex >= doc->numPages())
            return nullptr;
        return doc->page(pdfIndex);
    }

private:
    std::unordered_map<QString, std::unique_ptr<Poppler::Document>> fDocuments;
};

struct TRequestEntry {
    int pageIndex = 0;
    QString pdfFile;
    int pdfIndex = 0;
    QString text;
};

// Reads a request: root "pages" with flat "page" children. Anything deeper is refused, so a
// hostile file cannot make the reader recurse or expand without bound.
std::optional<QList<TRequestEntry>> readRequest(const QString &requestFile)
{
    QFile file(requestFile);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    QXmlStreamReader xml(&file);
    QList<TRequestEntry> entries;
    int depth = 0;
    // depth counts the open elements: 1 is the root and 2 a page. Text is gathered only at depth
    // 2, where a page entry was just appended, so entries.last() always exists there.
    while (!xml.atEnd()) {
        const auto token = xml.readNext();
        if (token == QXmlStreamReader::StartElement) {
            ++depth;
            if (depth > 2)
                return std::nullopt;
            if (depth == 1 && xml.name() != QLatin1String("pages"))
                return std::nullopt;
            if (depth == 2) {
                if (xml.name() != QLatin1String("page"))
                    return std::nullopt;
                const auto attributes = xml.attributes();
                TRequestEntry entry;
                entry.pageIndex = attributes.value(QLatin1String("pageIndex")).toInt();
                entry.pdfFile = attributes.value(QLatin1String("pdfFile")).toString();
                entry.pdfIndex = attributes.value(QLatin1String("pdfIndex")).toInt();
                entries.append(entry);
            }
        } else if (token == QXmlStreamReader::EndElement) {
            --depth;
        } else if (token == QXmlStreamReader::Characters && depth == 2) {
            entries.last().text += xml.text();
        }
    }
    // A parse error anywhere, such as a truncated file, refuses the whole request rather than
    // keeping the entries read so far.
    if (xml.hasError())
        return std::nullopt;
    return entries;
}

// Fixed notation with six decimals and "." as the decimal point whatever the locale, as the
// response promises: 0.5 becomes "0.500000".
QString fraction(double value)
{
    return QString::number(value, 'f', 6);
}

void writeLinksOfPage(QXmlStreamWriter &xml, const TRequestEntry &entry, const Poppler::Page &page)
{
    for (const auto &link : page.links()) {
        int linkType;
        QString value;
        if (link->linkType() == Poppler::Link::Goto) {
            const auto &go = static_cast<const Poppler::LinkGoto &>(*link);
            if (go.isExternal() || go.destination().pageNumber() < 1)
                continue;
            linkType = 0;
            value = QString::number(go.destination().pageNumber());
        } else if (link->linkType() == Poppler::Link::Browse) {
            linkType = 1;
            value = static_cast<const Poppler::LinkBrowse &>(*link).url();
        } else {
            continue;
        }
        // Poppler gives the area in page fractions, but not always with top above bottom.
        const QRectF area = link->linkArea().normalized().intersected(QRectF(0, 0, 1, 1));
        // After the clip, a link from left 0.9 with width 0.3 keeps width 0.1. One lying wholly
        // off the page becomes empty and is dropped.
        if (area.isEmpty())
            continue;
        // Each link is its own "page" element carrying the request's pageIndex, so one requested
        // page may give several elements or none.
        xml.writeStartElement(QStringLiteral("page"));
        xml.writeAttribute(QStringLiteral("pageIndex"), QString::number(entry.pageIndex));
        xml.writeAttribute(QStringLiteral("linkType"), QString::number(linkType));
        xml.writeAttribute(QStringLiteral("left"), fraction(area.left()));
        xml.writeAttribute(QStringLiteral("top"), fraction(area.top()));
        xml.writeAttribute(QStringLiteral("width"), fraction(area.width()));
        xml.writeAttribute(QStringLiteral("height"), fraction(area.height()));
        xml.writeCDATA(value);
        xml.writeEndElement();
    }
}

// Walks one level of the outline; `left` counts down the entries still allowed.
std::vector<TPdfOutlineEntry> readOutlineLevel(const QVector<Poppler::OutlineItem> &items, int depth, int &left)
{
    std::vector<TPdfOutlineEntry> entries;
    for (const Poppler::OutlineItem &item : items) {
        // left is shared by the whole tree through the reference, so the limit caps all entries
        // together, not each level. Entries past it are dropped along with their children.
        if (left <= 0)
            break;
        --left;
        TPdfOutlineEntry entry;
        entry.title = item.name().simplified();
        // Entries leading into another file or to a web address lead nowhere here.
        const auto destination = item.destination();
        // A missing destination, or one into another file, keeps pageNumber 0; a negative page
        // number is clamped to 0.
        if (destination && item.externalFileName().isEmpty())
            entry.pageNumber = std::max(0, destination->pageNumber());
        // depth is 0 at the top, so levels 0 to MaxOutlineDepth-1 are read. Children use up left
        // before later siblings do.
        if (depth + 1 < MaxOutlineDepth && item.hasChildren())
            entry.children = readOutlineLevel(item.children(), depth + 1, left);
        entries.push_back(std::move(entry));
    }
    return entries;
}

} // namespace

std::vector<TPdfOutlineEntry> PDF_ReadOutline(const QString &pdfFile)
{
    const auto document = OpenPdfDocument(pdfFile, QString());
    if (!document)
        return {};
    int left = MaxOutlineEntries;
    return readOutlineLevel(document->outline(), 0, left);
}

bool PDF_CheckPassword(const QString &pdfFile, const QString &password)
{
    return OpenPdfDocument(pdfFile, password) != nullptr;
}

TPdfOpenState PDF_OpenState(const QString &pdfFile)
{
    // Loaded directly, so a locked file is seen as locked instead of null. A file that opens but
    // has no pages counts as unreadable, while a locked one cannot be checked for pages.
    const auto document = Poppler::Document::load(pdfFile);
    if (!document || (!document->isLocked() && document->numPages() < 1))
        return TPdfOpenState::Unreadable;
    return document->isLocked() ? TPdfOpenState::NeedsPassword : TPdfOpenState::Opens;
}

int PDF_GetPageCount(const QString &pdfFile, const QString &password)
{
    const auto document = OpenPdfDocument(pdfFile, password);
    return document ? document->numPages() : 0;
}

QStringList PDF_ParsePageLinks(const QString &requestFile, const QString &responseFile)
{
    // An unreadable request is treated as an empty one: the response is still written, with an
    // empty root.
    const auto request = readRequest(requestFile);
    QStringList unreadable;
    TSaveFile file(responseFile);
    if (!file.open(QIODevice::WriteOnly))
        return unreadable;
    QXmlStreamWriter xml(&file);
    xml.writeStartDocument(QStringLiteral("1.0"));
    xml.writeStartElement(QStringLiteral("pages"));
    TPdfCache pdfs;
    for (const TRequestEntry &entry : request.value_or(QList<TRequestEntry>())) {
        if (const auto page = pdfs.page(entry.pdfFile, entry.pdfIndex))
            writeLinksOfPage(xml, entry, *page);
        else if (!unreadable.contains(entry.pdfFile))
            unreadable.append(entry.pdfFile);
    }
    xml.writeEndElement();
    xml.writeEndDocument();
    if (!xml.hasError())
        (void)CommitSaveFile(file); // no response file: the caller reports the links lost
    return unreadable;
}

bool PDF_ParseSearchText(const QString &requestFile, const QString &outputFile, QStringList *unreadable)
{
    const auto request = readRequest(requestFile);
    if (!request)
        return false;
    TSaveFile file(outputFile);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    QXmlStreamWriter xml(&file);
    xml.writeStartDocument(QStringLiteral("1.0"));
    xml.writeStartElement(QStringLiteral("search"));
    TPdfCache pdfs;
    // index is the entry's position in the request, not its pageIndex attribute.
    for (qsizetype i = 0; i < request->size(); ++i) {
        const TRequestEntry &entry = request->at(i);
        QString text = entry.text;
        // An entry without a PDF file keeps just its own text. With one, the page text follows
        // after a blank, and an empty rectangle asks Poppler for the whole page's text.
        if (!entry.pdfFile.isEmpty()) {
            if (const auto page = pdfs.page(entry.pdfFile, entry.pdfIndex))
                text += QLatin1Char(' ') + page->text(QRectF());
            else if (unreadable && !unreadable->contains(entry.pdfFile))
                unreadable->append(entry.pdfFile);
        }
        xml.writeStartElement(QStringLiteral("page"));
        xml.writeAttribute(QStringLiteral("index"), QString::number(i));
        xml.writeCDATA(text);
        xml.writeEndElement();
    }
    xml.writeEndElement();
    xml.writeEndDocument();
    // False on a writer error or a failed commit; unreadable pages alone do not make it fail.
    return !xml.hasError() && CommitSaveFile(file);
}
