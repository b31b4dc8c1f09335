/*
 * Reads a project file into TProjectData in one pass of a streaming XML reader, without touching
 * any live magazine. Read checks the file's existence, size and UTF-8 bytes; read then walks the
 * root, taking the first config, cover and images children and skipping everything else, with the
 * cancel flag and progress handled between the children of images. Element values are first
 * gathered into tables by name, where the first of a name counts, and then converted; a conversion
 * error carries the place it came from. Stored media paths go through lookup, which picks
 * ConfinedPath or LookupPath, and each embedded object is built by the object kind that its type
 * number names.
 */
#include "project/projectreader.h"

#include "app/apperror.h"
#include "app/folders.h"
#include "app/mediapolicy.h"
#include "app/numbers.h"
#include "app/printable.h"
#include "app/paths.h"
#include "model/objectkind.h"
#include "model/readertexts.h"
#include "project/configfields.h"
#include "project/projectfile.h"
#include "xml/utf8check.h"
#include "xml/xmlguard.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QXmlStreamReader>

// The stream with the checks of the XML access layer, and the walks the reader needs:
// the direct child elements of the current element, and an element's value (its text and
// CDATA before the first child element, as the document-tree reader gives it).
class TProjectReader::TStream {
public:
    // fSize is the byte count, used as the total for progress against the reader's character
    // offset.
    TStream(const QByteArray &bytes, const QString &sourceName)
        : fReader(bytes), fGuard(sourceName, MaxDepth, MaxValueLength), fSize(bytes.size())
    {
        fReader.setNamespaceProcessing(false);
    }

    QXmlStreamReader &reader() { return fReader; }
    qint64 size() const { return fSize; }

    QXmlStreamReader::TokenType next()
    {
        const QXmlStreamReader::TokenType token = fReader.readNext();
        // All reading goes through next, so every token passes the guard's check.
        fGuard.check(fReader, token);
        return token;
    }

    [[noreturn]] void failMalformed() { fGuard.failMalformed(fReader); }

    // Moves to the next direct child element of the current element; false at its end.
    // Text before the first child is appended to *value when given.
    bool nextChild(QString *value = nullptr, bool *childSeen = nullptr)
    {
        for (;;) {
            switch (next()) {
            case QXmlStreamReader::StartElement:
                if (childSeen)
                    *childSeen = true;
                return true;
            // Each child is walked or skipped by the caller before the next call, so an EndElement
            // seen here always closes the current element.
            case QXmlStreamReader::EndElement:
                return false;
            case QXmlStreamReader::Characters:
                // Text counts only before the first child and only when it is not pure whitespace
                // outside CDATA: "<a> x <b/>y</a>" gives " x ".
                if (value && !(childSeen && *childSeen) && !(fReader.isWhitespace() && !fReader.isCDATA()))
                    value->append(fReader.text());
                break;
            // A document that ends while an element is still open is malformed.
            case QXmlStreamReader::EndDocument:
                failMalformed();
            default:
                break;
            }
        }
    }

    // Skips the current element with everything inside it.
    void skip()
    {
        // Recursion goes one level deeper for each nested element.
        while (nextChild())
            skip();
    }

    // The current element's value; its child elements are skipped.
    QString value()
    {
        // Meant for leaf elements: "<a>1<b>2</b></a>" gives "1" and skips b.
        QString text;
        bool childSeen = false;
        while (nextChild(&text, &childSeen))
            skip();
        return text;
    }

    QStringView name() const { return fReader.name(); }

private:
    QXmlStreamReader fReader;
    TXmlGuard fGuard;
    qint64 fSize;
};

namespace {
QString attribute(const QXmlStreamAttributes &attributes, QLatin1StringView name, const QString &defaultValue = {})
{
    // A missing attribute gives defaultValue, while one that is present but empty gives the empty
    // string.
    return attributes.hasAttribute(name) ? attributes.value(name).toString() : defaultValue;
}

double decimal(const QXmlStreamAttributes &attributes, QLatin1StringView name)
{
    // A missing attribute reaches ParseNumber as an empty string.
    return ParseNumber(attribute(attributes, name));
}

// A value with the line of the element it came from.
struct TValue {
    QString text;
    qint64 line = 0;
};

// The values of the leaf children of an element, by name; the first of a name counts.
using TValues = QHash<QString, TValue>;

void keepFirst(TValues &values, const QString &name, qint64 line, const QString &value)
{
    // A later element with a name already seen is ignored, so a duplicate never overwrites the
    // first value.
    if (!values.contains(name))
        values.insert(name, {value, line});
}

// A value that does not convert; the reader adds where it stands.
class TConversionError : public TAppError {
public:
    using TAppError::TAppError;
};

// Where a value stands in the file, for the message of a value that does not convert.
struct TPlace {
    QString element;
    QString attribute; // empty: the element's own value
    qint64 line = 0;

    QString text() const
    {
        // Gives, for example, attribute "width" of element "embedded", or element "addCover" for
        // an element's own value.
        return attribute.isEmpty() ? QStringLiteral("element \"%1\"").arg(element)
                                   : QStringLiteral("attribute \"%1\" of element \"%2\"").arg(attribute, element);
    }
};

template <typename Convert>
auto convertAt(const QString &file, const TPlace &place, Convert convert)
{
    try {
        return convert();
    } catch (const TConversionError &e) {
        throw TAppError(
            QStringLiteral("%1 (%2, line %3 of \"%4\")").arg(e.text(), place.text()).arg(place.line).arg(file));
    }
}
} // namespace

// true or false in any case, otherwise any integer with nonzero meaning true: "TRUE" and "2" give
// true and "0" gives false, while empty or other text throws.
bool TProjectReader::ReadBool(const QString &text)
{
    if (text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
        return true;
    if (text.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
        return false;
    bool ok = false;
    const qlonglong number = text.toLongLong(&ok);
    if (!ok)
        throw TConversionError(QStringLiteral("'%1' is not a valid boolean value").arg(PrintableText(text)));
    return number != 0;
}

// Text that toInt cannot read, such as "", "1.5" or "3000000000", throws.
int TProjectReader::ReadStrictInt(const QString &text)
{
    bool ok = false;
    const int number = text.toInt(&ok);
    if (!ok)
        throw TConversionError(QStringLiteral("'%1' is not a valid integer value").arg(PrintableText(text)));
    return number;
}

// The same parse, but any text that fails, empty included, gives defaultValue.
int TProjectReader::ReadIntOr(const QString &text, int defaultValue)
{
    bool ok = false;
    const int number = text.toInt(&ok);
    return ok ? number : defaultValue;
}

TProjectReader::TProjectReader(const QString &path, const TProjectSettings &base)
    : fPath(path), fFolder(QFileInfo(path).absolutePath() + QLatin1Char('/')), fBase(base)
{
}

QString TProjectReader::lookup(const QString &storedPath) const
{
    // Confined mode is the one setConfinedToFolder selects for packages; it also makes read clear
    // foreign icons.
    return fConfined ? ConfinedPath(storedPath, fFolder) : LookupPath(storedPath, fFolder);
}

TProjectData TProjectReader::Read()
{
    QFile file(fPath);
    // Tested before the open, so a missing path and a folder both get the "does not exist"
    // message.
    if (fPath.isEmpty() || !QFileInfo(fPath).isFile())
        throw TAppError(QStringLiteral("The project file \"%1\" does not exist.").arg(fPath));
    if (!file.open(QIODevice::ReadOnly))
        throw TAppError(QStringLiteral("The project file \"%1\" cannot be read: %2").arg(fPath, file.errorString()));
    // Checked on the opened file before readAll, so an oversized file is never read into memory.
    if (file.size() > MaxFileBytes)
        throw TAppError(QStringLiteral("The project file \"%1\" is larger than %2 MB, which is not accepted.")
                            .arg(fPath)
                            .arg(MaxFileBytes >> 20));
    return Read(file.readAll());
}

TProjectData TProjectReader::Read(const QByteArray &bytes)
{
    // The UTF-8 byte check runs only when IsUtf8Document says so, and its message names the first
    // bad line.
    if (IsUtf8Document(bytes)) {
        if (const int line = FirstNonUtf8Line(bytes))
            throw TAppError(
                QStringLiteral("\"%1\" is not well-formed XML (line %2): it holds bytes that are not UTF-8 text.")
                    .arg(fPath)
                    .arg(line));
    }
    TStream xml(bytes, fPath);
    // A TConversionError that reaches here without a place from convertAt gets the file and the
    // reader's current line.
    try {
        return read(xml);
    } catch (const TConversionError &e) {
        throw TAppError(
            QStringLiteral("%1 (\"%2\", near line %3)").arg(e.text(), fPath).arg(xml.reader().lineNumber()));
    }
}

TProjectData TProjectReader::read(TStream &xml)
{
    // data starts as the base settings, and only what the reads below assign replaces them.
    TProjectData data(fBase);
    bool rootSeen = false, configSeen = false, coverSeen = false, imagesSeen = false;
    // The outer loop only looks for the root: a root not named project, or any second top-level
    // element, refuses the file.
    while (!xml.reader().atEnd()) {
        if (xml.next() != QXmlStreamReader::StartElement)
            continue;
        if (rootSeen || xml.name() != QLatin1String("project"))
            throw TAppError(QStringLiteral("\"%1\" is not a magazine project file.").arg(fPath));
        rootSeen = true;
        while (xml.nextChild()) {
            // Only the first config, cover and images are read; repeats fall through to skip.
            if (xml.name() == QLatin1String("config") && !configSeen) {
                configSeen = true;
                readConfig(xml, data);
            } else if (xml.name() == QLatin1String("cover") && !coverSeen) {
                coverSeen = true;
                readCover(xml, data);
            } else if (xml.name() == QLatin1String("images") && !imagesSeen) {
                imagesSeen = true;
                while (xml.nextChild()) {
                    // Cancel is checked before each child of images, page or not, and throws the
                    // job's text as TAppError.
                    if (fCancelled && *fCancelled)
                        throw TAppError(fCancelledText);
                    if (xml.name() == QLatin1String("image"))
                        readPage(xml, data);
                    else
                        xml.skip();
                    if (fProgress)
                        // Characters against bytes: close enough for a progress bar, and never past the end.
                        fProgress(xml.reader().characterOffset(), xml.size());
                }
            } else {
                xml.skip();
            }
        }
    }
    // A stream error that ended the loop early is reported as malformed rather than as a missing
    // section.
    if (xml.reader().hasError())
        xml.failMalformed();
    // cover is optional: readCover alone sets hasCover.
    if (!configSeen || !imagesSeen)
        throw TAppError(QStringLiteral("\"%1\" is not a magazine project file.").arg(fPath));
    if (fConfined) {
        // A package carries no icons: only the program's own may stay.
        for (QString *icon :
             {&data.settings.applicationIcon, &data.settings.loadingIcon, &data.settings.thumbnailIcon}) {
            // An icon stays only when it lies in the program folder and is an existing file; every
            // other icon, an empty one included, is cleared.
            if (!IsInsideFolder(*icon, ProgramFolder()) || !QFileInfo(*icon).isFile())
                icon->clear();
        }
    }
    return data;
}

void TProjectReader::readConfig(TStream &xml, TProjectData &data) const
{
    // Config values are all gathered first and only then assigned from ConfigFields: a text field
    // gets the value as written, empty when missing, and an int field falls back to its entry's
    // default when the value is missing or not a number.
    TValues values;
    while (xml.nextChild()) {
        const QString name = xml.name().toString();
        // The line is taken before value() moves the reader past the element.
        const qint64 line = xml.reader().lineNumber();
        keepFirst(values, name, line, xml.value());
    }
    for (const TConfigField &entry : ConfigFields()) {
        const QString value = values.value(entry.element.toString()).text;
        // Each entry holds a pointer to a member of TProjectSettings, and the variant says whether
        // that member is a string or an int; an entry that is neither is left alone.
        if (auto text = std::get_if<QString TProjectSettings::*>(&entry.field))
            data.settings.**text = value;
        else if (auto number = std::get_if<int TProjectSettings::*>(&entry.field))
            data.settings.**number = ReadIntOr(value, entry.defaultValue);
    }
}

void TProjectReader::readCover(TStream &xml, TProjectData &data) const
{
    // Gathers the cover's leaf values, the international texts and the custom properties in one
    // walk, then converts them in a fixed order.
    TValues values;
    TValues international;
    TCustomInfoList custom;
    bool internationalSeen = false, customSeen = false;
    while (xml.nextChild()) {
        if (xml.name() == QLatin1String("international") && !internationalSeen) {
            internationalSeen = true;
            while (xml.nextChild()) {
                const QString name = xml.name().toString();
                const qint64 line = xml.reader().lineNumber();
                keepFirst(international, name, line, xml.value());
            }
        } else if (xml.name() == QLatin1String("custom") && !customSeen) {
            customSeen = true;
            while (xml.nextChild()) {
                if (xml.name() == QLatin1String("property")) {
                    const QXmlStreamAttributes attributes = xml.reader().attributes();
                    // A property's key and value come from its attributes, missing ones as empty;
                    // other children of custom are only skipped.
                    custom.append({attribute(attributes, QLatin1StringView("key")),
                                   attribute(attributes, QLatin1StringView("value"))});
                }
                // skip is needed for a property too, to consume it up to its end tag.
                xml.skip();
            }
        } else {
            const QString name = xml.name().toString();
            const qint64 line = xml.reader().lineNumber();
            keepFirst(values, name, line, xml.value());
        }
    }

    // Converted in the order of the file's description, so the first bad value is the one reported.
    TProjectSettings &settings = data.settings;
    // value gives empty text for a missing element, while flag throws for one, because ReadBool
    // refuses empty text.
    auto value = [&](const char *name) { return values.value(QString::fromLatin1(name)).text; };
    auto flag = [&](const char *name) {
        const TValue found = values.value(QString::fromLatin1(name));
        // A missing element is reported where its parent is.
        const TPlace place{QString::fromLatin1(name), {}, found.line ? found.line : xml.reader().lineNumber()};
        return convertAt(fPath, place, [&] { return ReadBool(found.text); });
    };
    settings.addCover = flag("addCover");
    settings.showAuthor = flag("showAuthor");
    settings.showBlog = flag("showBlog");
    settings.showContact = flag("showContact");
    // The cover picture goes through lookup like page media, so a confined read keeps it inside
    // the package's folder.
    settings.coverPath = lookup(value("coverImage"));
    settings.lockOrientation = flag("lockOrientation");
    // orientationType falls back to 0 when it is missing or not a number.
    settings.orientationType = ReadIntOr(value("orientationType"), 0);
    settings.needAudio = flag("needAudio");
    // Only reader texts marked as kept in the project file are assigned, from the international
    // section; a missing one becomes empty.
    for (const TReaderText &entry : ReaderTexts())
        if (entry.inProjectFile)
            settings.*entry.field = international.value(entry.element.toString()).text;
    settings.author = value("author");
    settings.website = value("website");
    settings.description = value("description");
    data.customProperties = custom;
    settings.blog_url = value("blogurl");
    settings.contact_email = value("contactemail");
    // Tells ApplyProjectData that these custom properties replace the magazine's.
    data.hasCover = true;
}

void TProjectReader::readPage(TStream &xml, TProjectData &data) const
{
    // Copied before the walk, because the reader's attributes belong to the current token and the
    // walk moves on from it.
    const QXmlStreamAttributes attributes = xml.reader().attributes();
    auto page = std::make_unique<TImageInfo>();
    QString value;
    QString searchText;
    bool childSeen = false, searchSeen = false, embeddedsSeen = false;
    while (xml.nextChild(&value, &childSeen)) {
        if (xml.name() == QLatin1String("searchText") && !searchSeen) {
            searchSeen = true;
            searchText = xml.value();
        } else if (xml.name() == QLatin1String("embeddeds") && !embeddedsSeen) {
            embeddedsSeen = true;
            while (xml.nextChild()) {
                if (xml.name() != QLatin1String("embedded")) {
                    xml.skip();
                    continue;
                }
                int type = -1;
                // readObject returns null for an unknown type, and that embedded object is
                // dropped.
                if (auto object = readObject(xml, type))
                    page->embeddedInfos().Add(std::move(object), TEmbeddedType(type));
            }
        } else {
            xml.skip();
        }
    }

    try {
        // Conversion errors here only end the reading of the page's fields.
        page->setResourceType(ReadStrictInt(attribute(attributes, QLatin1StringView("imageType"))));
        page->setResourceFile(lookup(attribute(attributes, QLatin1StringView("imageSource"))));
        page->setResourceIndex(ReadStrictInt(attribute(attributes, QLatin1StringView("imageIndex"))));
        page->setAudioFile(lookup(attribute(attributes, QLatin1StringView("imageAudio"))));
        page->setSearchText(searchText);
    } catch (const TAppError &) {
    }

    QString stored = attribute(attributes, QLatin1StringView("imageShow"));
    if (stored.isEmpty())
        stored = value; // older files kept the picture as the value
    if (stored.isEmpty())
        return; // an entry that names no picture is no page
    const QString picture = lookup(stored);
    // The resolved path is what gets tested; for a missing picture the stored text is kept as it
    // was written, not the resolved path.
    if (QFileInfo(picture).isFile()) {
        page->setResourceImage(picture);
    } else {
        // The page stays with the path the file gave, so the user can find the picture again
        // and a save does not lose the page; the build refuses it until then.
        data.missingPictures.append(stored);
        page->setResourceImage(stored);
    }
    data.pages.push_back(std::move(page));
}

namespace {
// An embedded element's own fields as its kind asks for them.
class TObjectFields : public TObjectFieldReader {
public:
    using TLookup = std::function<QString(const QString &)>;
    using TLists = QHash<QString, QList<QPair<QString, QString>>>;

    // Holds references to the file name and the attributes, so it is built and used within one
    // readObject call.
    TObjectFields(const QString &file, const QXmlStreamAttributes &attributes, qint64 line, QString value, TLists lists,
                  TLookup lookup)
        : fFile(file),
          fAttributes(attributes),
          fLine(line),
          fValue(std::move(value)),
          fLists(std::move(lists)),
          fLookup(std::move(lookup))
    {
    }

    // Strict with no default: a missing attribute throws.
    int number(QLatin1StringView name) const override { return strictNumber(name, {}); }
    int strictNumber(QLatin1StringView name, const QString &defaultText) const
    {
        // A missing attribute is read as defaultText, so a transparency without a value becomes
        // 100.
        return convertAt(fFile, place(name),
                         [&] { return TProjectReader::ReadStrictInt(attribute(fAttributes, name, defaultText)); });
    }
    int numberOr(QLatin1StringView name, int fallback) const override
    {
        // Never throws: text that is not an int gives fallback.
        return TProjectReader::ReadIntOr(text(name), fallback);
    }
    bool flag(QLatin1StringView name) const override
    {
        return convertAt(fFile, place(name), [&] { return TProjectReader::ReadBool(text(name)); });
    }
    QString text(QLatin1StringView name) const override { return attribute(fAttributes, name); }
    QString value() const override { return fValue; }
    QStringList values(QLatin1StringView list, QLatin1StringView item) const override
    {
        // The texts of the items named item in the child list named list, in file order.
        QStringList found;
        for (const auto &[name, text] : fLists.value(QString(list)))
            if (name == item)
                found.append(text);
        return found;
    }
    QString path(const QString &stored) const override { return fLookup(stored); }

private:
    // Every place points at the embedded element's start line, because the fields are its
    // attributes.
    TPlace place(QLatin1StringView name) const { return TPlace{QStringLiteral("embedded"), QString(name), fLine}; }

    const QString &fFile;
    const QXmlStreamAttributes &fAttributes;
    qint64 fLine;
    QString fValue;
    TLists fLists;
    TLookup fLookup;
};
} // namespace

std::unique_ptr<TEmbeddedInfo> TProjectReader::readObject(TStream &xml, int &type) const
{
    const QXmlStreamAttributes attributes = xml.reader().attributes();
    const qint64 line = xml.reader().lineNumber();
    QString value;
    // The values inside each child element (a GIF's frames), the first of a name counting.
    TObjectFields::TLists lists;
    bool childSeen = false;
    // A child's name keys a list; a second child with a name already seen is skipped, so the first
    // one counts.
    while (xml.nextChild(&value, &childSeen)) {
        const QString list = xml.name().toString();
        if (lists.contains(list)) {
            xml.skip();
            continue;
        }
        // lists[list] creates the list even when the child holds no items.
        auto &items = lists[list];
        while (xml.nextChild()) {
            const QString item = xml.name().toString();
            // Items keep file order and duplicates, unlike the leaf tables elsewhere.
            items.append({item, xml.value()});
        }
    }

    const TObjectFields fields(fPath, attributes, line, value, std::move(lists),
                               [this](const QString &stored) { return lookup(stored); });
    // A missing or non-integer embeddedType throws, naming the embedded element's line.
    type = fields.number(QLatin1StringView("embeddedType"));
    const TObjectKind *kind = FindObjectKind(type);
    // A type with no kind is dropped rather than refused.
    if (!kind)
        return nullptr;
    auto object = kind->create();
    kind->read(fields, *object);

    // Geometry is read from the attributes after the kind's own fields; a missing one reaches
    // ParseNumber as empty text.
    object->setParent_width(decimal(attributes, QLatin1StringView("parent_width")));
    object->setParent_height(decimal(attributes, QLatin1StringView("parent_height")));
    object->setLeft(decimal(attributes, QLatin1StringView("left")));
    object->setTop(decimal(attributes, QLatin1StringView("top")));
    object->setWidth(decimal(attributes, QLatin1StringView("width")));
    object->setHeight(decimal(attributes, QLatin1StringView("height")));
    object->setTransparency(fields.strictNumber(QLatin1StringView("transparency"), QStringLiteral("100")));
    return object;
}
