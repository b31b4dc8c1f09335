/*
 * Builds the magazine's contents from PDF outlines and writes them as toc.xml. MagazineContents
 * visits each distinct PDF among the pages, MapOutline turns its outline into entries whose page
 * is a magazine page index, and writeLevel writes that tree as nested entry elements with page and
 * title attributes.
 */
#include "publish/tocxmlwriter.h"

#include "publish/imagesxmlwriter.h"
#include "xml/xmlhelper.h"

#include <QFile>
#include <QSet>

namespace {

void mapLevel(const TImageInfoList &pages, const QString &pdfFile, const std::vector<TPdfOutlineEntry> &outline,
              std::vector<TTocEntry> &into)
{
    for (const TPdfOutlineEntry &item : outline) {
        // An item with no page number (0 or less), or whose PDF page the magazine leaves out, is
        // dropped, but its children are mapped into the same level, so they move up one level.
        const int page = item.pageNumber > 0 ? FindPageOfPdfPage(pages, pdfFile, item.pageNumber) : -1;
        if (page < 0) {
            mapLevel(pages, pdfFile, item.children, into);
            continue;
        }
        TTocEntry entry;
        entry.title = item.title;
        entry.page = page;
        mapLevel(pages, pdfFile, item.children, entry.children);
        into.push_back(std::move(entry));
    }
}

void writeLevel(TXmlHelper &xml, QDomElement parent, const std::vector<TTocEntry> &entries)
{
    for (const TTocEntry &entry : entries) {
        QDomElement element = xml.AddEmptyNode(parent, QStringLiteral("entry"));
        // The attribute holds the magazine index from 0 that mapLevel found, never the PDF page
        // number.
        xml.AddAttribute(element, QStringLiteral("page"), qint64(entry.page));
        xml.AddAttribute(element, QStringLiteral("title"), entry.title);
        writeLevel(xml, element, entry.children);
    }
}

} // namespace

std::vector<TTocEntry> MapOutline(const TImageInfoList &pages, const QString &pdfFile,
                                  const std::vector<TPdfOutlineEntry> &outline)
{
    std::vector<TTocEntry> entries;
    mapLevel(pages, pdfFile, outline, entries);
    return entries;
}

std::vector<TTocEntry> MagazineContents(const TImageInfoList &pages, const TOutlineReader &readOutline)
{
    std::vector<TTocEntry> contents;
    QSet<QString> seen;
    for (const TImageInfo *page : pages) {
        const QString &file = page->resourceFile();
        // seen makes readOutline run once per file; later pages of the same PDF add nothing.
        if (!file.toLower().endsWith(QStringLiteral(".pdf")) || seen.contains(file))
            continue;
        seen.insert(file);
        for (TTocEntry &entry : MapOutline(pages, file, readOutline(file)))
            contents.push_back(std::move(entry));
    }
    return contents;
}

bool WriteTocXml(const TImageInfoList &pages, const QString &target)
{
    const std::vector<TTocEntry> contents = MagazineContents(pages);
    if (contents.empty()) {
        QFile::remove(target);
        return false;
    }
    TXmlHelper xml(target, xhm_write_file);
    writeLevel(xml, xml.CreateRoot(QStringLiteral("contents")), contents);
    xml.SaveToFile(target);
    return true;
}
