/*
 * Builds the reader's images.xml from pages that are already built. The root "images" element
 * carries the publish settings, and each page gets an "image" element with its asset names and an
 * "embeddeds" child. TImagesXmlWriter::write walks the pages in order and, for each one, first
 * emits the PDF link records whose pageIndex matches the page's position, then the page's existing
 * objects through TPageWriter. TPageWriter turns each object's box into fractions of its parent
 * size and lets the object's kind fill in the attributes through TObjectFields. WriteImagesXml
 * wraps the writer in a save file that is committed only after the whole document is written.
 */
#include "publish/imagesxmlwriter.h"

#include "app/apperror.h"
#include "app/savefile.h"
#include "settings/user.h"
#include "publish/assetformats.h"
#include "model/objectkind.h"
#include "xml/xmlhelper.h"

namespace {

// A page size of 0 would give infinite fractions; such an object sits at the origin instead.
QString pageFraction(double value, double pageSize)
{
    // For example, a value of 150 on a page of 600 gives 0.25, which is formatted as "0.250000".
    return FormatFraction(pageSize > 0 ? value / pageSize : 0);
}

bool isPdfPath(const QString &path)
{
    // The comparison ignores case, so "Book.PDF" counts as a PDF too.
    return path.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive);
}

int pageNumberOf(const QString &linkValue)
{
    bool ok = false;
    // Surrounding spaces are dropped before parsing, so " 3 " gives 3, while "3a" or empty text
    // fails and throws.
    const int number = linkValue.trimmed().toInt(&ok);
    if (!ok)
        throw TAppError(QStringLiteral("'%1' is not a valid integer value").arg(linkValue));
    return number;
}

// An object's own fields as the reader reads them; its value is added last.
class TObjectFields : public TObjectFieldWriter {
public:
    // The fields go onto the element it was given, which must outlive this object. The text value
    // is only held here; the caller applies it with AddValue after the kind has written, so every
    // attribute comes before the text.
    TObjectFields(TXmlHelper &xml, QDomElement &e) : fXml(xml), fElement(e) {}

    void number(QLatin1StringView name, qint64 value) override { fXml.AddAttribute(fElement, name, value); }
    // Booleans are spelled by ImagesXmlFlag rather than written as numbers.
    void flag(QLatin1StringView name, bool value) override { fXml.AddAttribute(fElement, name, ImagesXmlFlag(value)); }
    void color(QLatin1StringView name, int value) override
    {
        // The color is passed through ToAndroidColor before it is stored as a number.
        fXml.AddAttribute(fElement, name, qint64(ToAndroidColor(value)));
    }
    void fontSize(QLatin1StringView name, int value) override
    {
        fXml.AddAttribute(fElement, name, FormatFontSize(value));
    }
    void path(QLatin1StringView name, const QString &path) override { fXml.AddAttribute(fElement, name, path); }
    // value and pathValue share fText, so whichever is called later wins.
    void value(const QString &text) override { fText = text; }
    void pathValue(const QString &path) override { fText = path; }
    // The reader has no use for lists.
    void pathList(QLatin1StringView, QLatin1StringView, const QStringList &) override {}

    const QString &text() const { return fText; }

private:
    TXmlHelper &fXml;
    QDomElement &fElement;
    QString fText;
};

class TPageWriter {
public:
    // Every element begin() adds goes under the given "embeddeds" node. The TXmlHelper is held by
    // reference and must outlive the writer.
    TPageWriter(TXmlHelper &xml, QDomElement embeddeds) : fXml(xml), fEmbeddeds(std::move(embeddeds)) {}

    // Positions arrive already formatted, so the caller decides how they are computed: link boxes
    // are fractions already, while object boxes are divided in object().
    QDomElement begin(int type, const QString &left, const QString &top, const QString &width, const QString &height,
                      int transparency)
    {
        QDomElement e = fXml.AddEmptyNode(fEmbeddeds, QStringLiteral("embedded"));
        fXml.AddAttribute(e, QStringLiteral("embeddedType"), qint64(type));
        fXml.AddAttribute(e, QStringLiteral("left"), left);
        fXml.AddAttribute(e, QStringLiteral("top"), top);
        fXml.AddAttribute(e, QStringLiteral("width"), width);
        fXml.AddAttribute(e, QStringLiteral("height"), height);
        fXml.AddAttribute(e, QStringLiteral("transparency"), qint64(transparency));
        return e;
    }

    void object(int type, TEmbeddedInfo &info)
    {
        const double pw = info.parent_width();
        const double ph = info.parent_height();
        QDomElement e = begin(type, pageFraction(info.left(), pw), pageFraction(info.top(), ph),
                              pageFraction(info.width(), pw), pageFraction(info.height(), ph), info.transparency());
        TObjectFields fields(fXml, e);
        // An object of an unknown type still gets an "embedded" element with its position and an
        // empty value; only the kind-specific fields are left out.
        if (const TObjectKind *kind = FindObjectKind(type))
            kind->write(fields, info, TObjectFile::ReaderAssets);
        // This is added after the kind's fields so that the text follows all attributes.
        fXml.AddValue(e, fields.text());
    }

private:
    TXmlHelper &fXml;
    QDomElement fEmbeddeds;
};

} // namespace

TLinkResponseList LinksOfPage(const TLinkResponseList &records, int pageIndex)
{
    TLinkResponseList links;
    // A linear scan keeps the input order; a page index with no records gives an empty list.
    for (const TLinkResponse &record : records) {
        if (record.pageIndex == pageIndex)
            links.append(record);
    }
    return links;
}

int FindPageOfPdfPage(const TImageInfoList &pages, const QString &pdfFile, int pageNumber)
{
    for (qsizetype i = 0; i < pages.size(); ++i) {
        // resourceIndex counts from 0 while pageNumber counts from 1, so PDF page 3 matches
        // resourceIndex 2. The path comparison is exact and case-sensitive.
        if (pages[i]->resourceFile() == pdfFile && pages[i]->resourceIndex() + 1 == pageNumber)
            return int(i);
    }
    return -1;
}

// Holds references to the page list, the link list and the user, and all of them must outlive the
// writer.
TImagesXmlWriter::TImagesXmlWriter(const TImageInfoList &builtPages, const TLinkResponseList &links,
                                   const QString &publishId, const TUser &user)
    : fPages(builtPages), fLinks(links), fPublishId(publishId), fUser(user)
{
}

void TImagesXmlWriter::write(QIODevice &device) const
{
    // With an empty path in write mode, the document is built in memory and only reaches the
    // device at the end.
    TXmlHelper xml(QString(), xhm_write_file);
    xml.CreateRoot(QStringLiteral("images"));
    xml.AddAttributeToRoot(QStringLiteral("publishId"), fPublishId);
    xml.AddAttributeToRoot(QStringLiteral("ApplicationName"), fUser.ApplicationName);
    xml.AddAttribute(xml.RootNode(), QStringLiteral("adPosition"), qint64(fUser.adPosition));
    // showThumbnail is true for every createThumbnail setting except 2.
    xml.AddAttributeToRoot(QStringLiteral("showThumbnail"), CoverXmlFlag(fUser.createThumbnail != 2));
    xml.AddAttribute(xml.RootNode(), QStringLiteral("textDirection"), qint64(fUser.textDirection));

    for (qsizetype i = 0; i < fPages.size(); ++i) {
        const TImageInfo &page = *fPages[i];
        QDomElement image = xml.AddEmptyNodeToRoot(QStringLiteral("image"));
        xml.AddAttribute(image, QStringLiteral("imageType"), qint64(page.resourceType()));
        xml.AddAttribute(image, QStringLiteral("imageIndex"), qint64(page.resourceIndex()));
        xml.AddAttribute(image, QStringLiteral("imageSource"), page.fileInApk());
        xml.AddAttribute(image, QStringLiteral("thumbnailSource"), page.thumbnailPath());
        xml.AddAttribute(image, QStringLiteral("imageAudio"), page.audioInApk());
        // Each page gets its "embeddeds" node even when it has no links or objects.
        TPageWriter writer(xml, xml.AddEmptyNode(image, QStringLiteral("embeddeds")));

        // Links are written first, so within a page they come before the objects. i is the page's
        // position in fPages, which is what the link records' pageIndex refers to.
        for (const TLinkResponse &link : LinksOfPage(fLinks, int(i))) {
            QDomElement e = writer.begin(et_Link, FormatFraction(link.left), FormatFraction(link.top),
                                         FormatFraction(link.width), FormatFraction(link.height), 100);
            xml.AddAttribute(e, QStringLiteral("linkType"), qint64(link.linkType));
            QString text = link.linkValue;
            // For linkType 0 on a PDF page, the value is a PDF page number and is rewritten to the
            // index of the first magazine page showing that page of the same PDF. For example,
            // link "5" on a page from book.pdf becomes the index of the first page whose
            // resourceIndex is 4, or "-1" when there is none. Other links keep their text, and a
            // value that is not a number throws TAppError.
            if (link.linkType == 0 && isPdfPath(page.resourceFile()))
                text = QString::number(FindPageOfPdfPage(fPages, page.resourceFile(), pageNumberOf(link.linkValue)));
            xml.AddValue(e, text);
        }

        const TEmbeddedInfos &objects = page.embeddedInfos();
        for (int k = 0; k < objects.Count(); ++k) {
            // Deleted slots are skipped, so the order of embedded elements does not map one to one
            // onto slot indexes.
            if (objects.Exists(k))
                writer.object(objects.getEmbeddedType(k), *objects.getEmbeddedInfo(k));
        }
    }
    // Nothing goes to the device until every page has been written, so a throw earlier in the loop
    // writes nothing.
    xml.SaveToDevice(device);
}

void WriteImagesXml(const TImageInfoList &builtPages, const QString &target, const TLinkResponseList &links,
                    const QString &publishId, const TUser &user)
{
    TSaveFile file(target);
    // An open failure is reported with the target path and the file's own error text.
    if (!file.open(QIODevice::WriteOnly))
        throw TAppError(QStringLiteral("Cannot write \"%1\": %2").arg(target, file.errorString()));
    // If write() throws, the save file is never committed, which per the header leaves any old
    // images.xml in place.
    TImagesXmlWriter(builtPages, links, publishId, user).write(file);
    if (QString reason; !CommitSaveFile(file, &reason))
        throw TAppError(QStringLiteral("Cannot write \"%1\": %2").arg(target, reason));
}
