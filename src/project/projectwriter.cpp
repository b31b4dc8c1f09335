/*
 * Turns a magazine's settings, cover, custom properties and pages into the project XML with
 * QXmlStreamWriter, written to any QIODevice or to a byte array. Write emits the config, cover and
 * images sections in that fixed order. writeObject writes each embedded object's geometry itself
 * and passes its kind-specific fields to TProjectObjectFields. Every media path goes through the
 * optional path mapper, and booleans and decimals keep the file's own spellings through BoolText
 * and DecimalText.
 */
#include "project/projectwriter.h"

#include "app/apperror.h"
#include "app/numbers.h"
#include "model/objectkind.h"
#include "model/readertexts.h"
#include "project/configfields.h"
#include "xml/xmlhelper.h"

#include <QBuffer>
#include <cmath>
#include <QXmlStreamWriter>

namespace {
// An element holding one CDATA section, with the value cleaned as the access layer's
// AddNodeWithValue cleans it.
void valueElement(QXmlStreamWriter &xml, const QString &name, const QString &value)
{
    xml.writeStartElement(name);
    // Each value becomes exactly one CDATA section, and an empty value still gets its empty
    // section.
    xml.writeCDATA(TXmlHelper::CleanValue(value));
    xml.writeEndElement();
}

// The element's value stored as it is; a "]]>" inside is split over two sections.
void rawValue(QXmlStreamWriter &xml, const QString &value)
{
    xml.writeCDATA(value);
}

void attr(QXmlStreamWriter &xml, const QString &name, const QString &value)
{
    xml.writeAttribute(name, value);
}

void attr(QXmlStreamWriter &xml, const QString &name, qint64 value)
{
    xml.writeAttribute(name, QString::number(value));
}
} // namespace

// An object's own fields as the project file spells them.
class TProjectWriter::TProjectObjectFields : public TObjectFieldWriter {
public:
    // Holds references only, so the stream and the writer must outlive it; writeObject keeps one
    // on its stack for a single object.
    TProjectObjectFields(QXmlStreamWriter &xml, const TProjectWriter &writer) : fXml(xml), fWriter(writer) {}

    void number(QLatin1StringView name, qint64 value) override { attr(fXml, name, value); }
    // Flags use the file's "True"/"False" spelling.
    void flag(QLatin1StringView name, bool value) override { attr(fXml, name, BoolText(value)); }
    void color(QLatin1StringView name, int value) override { attr(fXml, name, value); }
    void fontSize(QLatin1StringView name, int value) override { attr(fXml, name, value); }
    // Path attributes and path values pass through the writer's mapper, so a package can store
    // renamed files.
    void path(QLatin1StringView name, const QString &path) override { attr(fXml, name, fWriter.mapped(path)); }
    // Writes CDATA straight into the embedded element, with no wrapping element and without
    // CleanValue.
    void value(const QString &text) override { rawValue(fXml, text); }
    void pathValue(const QString &path) override { rawValue(fXml, fWriter.mapped(path)); }
    // A list becomes one wrapper element with one cleaned, mapped CDATA child per path; an empty
    // list still writes the empty wrapper.
    void pathList(QLatin1StringView list, QLatin1StringView item, const QStringList &paths) override
    {
        fXml.writeStartElement(list);
        for (const QString &path : paths)
            valueElement(fXml, item, fWriter.mapped(path));
        fXml.writeEndElement();
    }

private:
    QXmlStreamWriter &fXml;
    const TProjectWriter &fWriter;
};

TProjectWriter::TProjectWriter(const TProjectSettings &settings, const TCustomInfoList &customProperties,
                               const TImageInfoList &pages)
    : fSettings(settings), fCustomProperties(customProperties), fPages(pages)
{
}

QString TProjectWriter::BoolText(bool value)
{
    return value ? QStringLiteral("True") : QStringLiteral("False");
}

QString TProjectWriter::DecimalText(double value)
{
    // Whole pixel values are the common case; they skip the costly general formatting.
    if (value != 0 && std::abs(value) < 1e15 && value == std::trunc(value))
        return QString::number(qint64(value)) + QStringLiteral(".00");
    return FormatNumber(0, 2, value);
}

QString TProjectWriter::mapped(const QString &path) const
{
    // Empty paths skip the mapper, so "no file" is always stored as empty, whatever the mapper
    // returns.
    return fPathMapper && !path.isEmpty() ? fPathMapper(path) : path;
}

void TProjectWriter::Write(QIODevice &device) const
{
    QXmlStreamWriter xml(&device);
    xml.setAutoFormatting(true);
    xml.setAutoFormattingIndent(1);
    xml.writeStartDocument();
    xml.writeStartElement(QStringLiteral("project"));
    writeConfig(xml);
    writeCover(xml);
    writePages(xml);
    xml.writeEndElement();
    xml.writeEndDocument();
    // hasError reports a failed write to the device; the message takes the device's error text.
    if (xml.hasError())
        throw TAppError(QStringLiteral("The project could not be written: %1").arg(device.errorString()));
}

QByteArray TProjectWriter::toByteArray() const
{
    // The buffer writes into bytes directly; a TAppError from Write passes through, and nothing is
    // returned.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    Write(buffer);
    return bytes;
}

void TProjectWriter::writeConfig(QXmlStreamWriter &xml) const
{
    xml.writeStartElement(QStringLiteral("config"));
    // Walks the shared ConfigFields table and reads each setting through its member pointer: text
    // as it is, int as decimal. An entry of neither kind still writes its element, empty.
    for (const TConfigField &entry : ConfigFields()) {
        QString value;
        if (auto text = std::get_if<QString TProjectSettings::*>(&entry.field))
            value = fSettings.**text;
        else if (auto number = std::get_if<int TProjectSettings::*>(&entry.field))
            value = QString::number(fSettings.**number);
        valueElement(xml, entry.element.toString(), value);
    }
    xml.writeEndElement();
}

void TProjectWriter::writeCover(QXmlStreamWriter &xml) const
{
    xml.writeStartElement(QStringLiteral("cover"));
    valueElement(xml, QStringLiteral("addCover"), BoolText(fSettings.addCover));
    valueElement(xml, QStringLiteral("showAuthor"), BoolText(fSettings.showAuthor));
    valueElement(xml, QStringLiteral("showBlog"), BoolText(fSettings.showBlog));
    valueElement(xml, QStringLiteral("showContact"), BoolText(fSettings.showContact));
    valueElement(xml, QStringLiteral("coverImage"), mapped(fSettings.coverPath));
    valueElement(xml, QStringLiteral("lockOrientation"), BoolText(fSettings.lockOrientation));
    valueElement(xml, QStringLiteral("orientationType"), QString::number(fSettings.orientationType));
    // The one boolean the file spells in lower case.
    valueElement(xml, QStringLiteral("needAudio"),
                 fSettings.needAudio ? QStringLiteral("true") : QStringLiteral("false"));
    // Only reader texts marked inProjectFile are written; the others never reach the file, and the
    // reader keeps them from base.
    xml.writeStartElement(QStringLiteral("international"));
    for (const TReaderText &entry : ReaderTexts())
        if (entry.inProjectFile)
            valueElement(xml, entry.element.toString(), fSettings.*entry.field);
    xml.writeEndElement();
    valueElement(xml, QStringLiteral("author"), fSettings.author);
    valueElement(xml, QStringLiteral("website"), fSettings.website);
    valueElement(xml, QStringLiteral("description"), fSettings.description);
    xml.writeStartElement(QStringLiteral("custom"));
    // Custom properties go into attributes rather than CDATA, so the stream writer escapes them
    // and CleanValue does not apply.
    for (const TCustomInfo &property : fCustomProperties) {
        xml.writeStartElement(QStringLiteral("property"));
        attr(xml, QStringLiteral("key"), property.key);
        attr(xml, QStringLiteral("value"), property.value);
        xml.writeEndElement();
    }
    xml.writeEndElement();
    valueElement(xml, QStringLiteral("blogurl"), fSettings.blog_url);
    valueElement(xml, QStringLiteral("contactemail"), fSettings.contact_email);
    xml.writeEndElement();
}

void TProjectWriter::writePages(QXmlStreamWriter &xml) const
{
    xml.writeStartElement(QStringLiteral("images"));
    // Each page writes its resource paths (mapped) and numbers as attributes, its search text as a
    // CDATA child, then its objects.
    for (TImageInfo *page : fPages) {
        xml.writeStartElement(QStringLiteral("image"));
        attr(xml, QStringLiteral("imageShow"), mapped(page->resourceImage()));
        attr(xml, QStringLiteral("imageType"), qint64(page->resourceType()));
        attr(xml, QStringLiteral("imageSource"), mapped(page->resourceFile()));
        attr(xml, QStringLiteral("imageIndex"), qint64(page->resourceIndex()));
        attr(xml, QStringLiteral("imageAudio"), mapped(page->audioFile()));
        valueElement(xml, QStringLiteral("searchText"), page->searchText());
        xml.writeStartElement(QStringLiteral("embeddeds"));
        TEmbeddedInfos &objects = page->embeddedInfos();
        for (int i = 0; i < objects.Count(); ++i) {
            // Slots in the object list may be empty. Only existing slots are written, so gaps are
            // dropped and the remaining objects keep their order.
            if (objects.Exists(i))
                writeObject(xml, objects.getEmbeddedType(i), *objects.getEmbeddedInfo(i));
        }
        xml.writeEndElement();
        xml.writeEndElement();
    }
    xml.writeEndElement();
}

void TProjectWriter::writeObject(QXmlStreamWriter &xml, int type, TEmbeddedInfo &info) const
{
    xml.writeStartElement(QStringLiteral("embedded"));
    // Geometry and transparency go out for every type; geometry uses DecimalText.
    attr(xml, QStringLiteral("embeddedType"), qint64(type));
    attr(xml, QStringLiteral("parent_width"), DecimalText(info.parent_width()));
    attr(xml, QStringLiteral("parent_height"), DecimalText(info.parent_height()));
    attr(xml, QStringLiteral("left"), DecimalText(info.left()));
    attr(xml, QStringLiteral("top"), DecimalText(info.top()));
    attr(xml, QStringLiteral("width"), DecimalText(info.width()));
    attr(xml, QStringLiteral("height"), DecimalText(info.height()));
    attr(xml, QStringLiteral("transparency"), qint64(info.transparency()));

    // Kind-specific fields are written only when FindObjectKind knows the type; an unknown type
    // still gets a complete element with geometry.
    if (const TObjectKind *kind = FindObjectKind(type)) {
        TProjectObjectFields fields(xml, *this);
        kind->write(fields, info, TObjectFile::Project);
    }
    xml.writeEndElement();
}
