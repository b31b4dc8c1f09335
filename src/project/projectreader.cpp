#include "project/projectreader.h"

#include "app/apperror.h"
#include "app/folders.h"
#include "app/mediapolicy.h"
#include "app/numbers.h"
#include "app/printable.h"
#include "app/paths.h"
#include "model/gifembeddedinfo.h"
#include "model/textembeddedinfo.h"
#include "model/videoembeddedinfo.h"
#include "project/configfields.h"
#include "project/internationaltexts.h"
#include "project/projectfile.h"
#include "xml/utf8check.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QXmlStreamReader>

// The stream with the checks of the XML access layer, and the walks the reader needs:
// the direct child elements of the current element, and an element's value (its text and
// CDATA before the first child element, as the document-tree reader gives it).
class TProjectReader::TStream {
public:
    TStream(const QByteArray &bytes, const QString &sourceName) : fReader(bytes), fSource(sourceName)
    {
        fReader.setNamespaceProcessing(false);
    }

    QXmlStreamReader &reader() { return fReader; }

    QXmlStreamReader::TokenType next()
    {
        const QXmlStreamReader::TokenType token = fReader.readNext();
        switch (token) {
        case QXmlStreamReader::DTD:
            if (!fReader.entityDeclarations().isEmpty() || fReader.text().contains(QLatin1String("<!ENTITY")))
                throw TAppError(QStringLiteral("\"%1\" declares XML entities, which are not accepted.").arg(fSource));
            break;
        case QXmlStreamReader::StartElement:
            if (++fDepth > MaxDepth)
                throw TAppError(QStringLiteral("\"%1\" nests elements deeper than %2 levels, which is not accepted.")
                                    .arg(fSource)
                                    .arg(MaxDepth));
            break;
        case QXmlStreamReader::EndElement:
            --fDepth;
            break;
        case QXmlStreamReader::Invalid:
            failMalformed();
        default:
            break;
        }
        return token;
    }

    [[noreturn]] void failMalformed()
    {
        throw TAppError(QStringLiteral("\"%1\" is not well-formed XML (line %2, column %3): %4")
                            .arg(fSource)
                            .arg(fReader.lineNumber())
                            .arg(fReader.columnNumber())
                            .arg(fReader.errorString()));
    }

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
            case QXmlStreamReader::EndElement:
                return false;
            case QXmlStreamReader::Characters:
                if (value && !(childSeen && *childSeen) && !(fReader.isWhitespace() && !fReader.isCDATA())) {
                    value->append(fReader.text());
                    if (value->size() > MaxValueLength)
                        throw TAppError(QStringLiteral("\"%1\" holds a value longer than %2 characters at line %3, "
                                                       "which is not accepted.")
                                            .arg(fSource)
                                            .arg(MaxValueLength)
                                            .arg(fReader.lineNumber()));
                }
                break;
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
        while (nextChild())
            skip();
    }

    // The current element's value; its child elements are skipped.
    QString value()
    {
        QString text;
        bool childSeen = false;
        while (nextChild(&text, &childSeen))
            skip();
        return text;
    }

    QStringView name() const { return fReader.name(); }

private:
    QXmlStreamReader fReader;
    QString fSource;
    int fDepth = 0;
};

namespace {
QString attribute(const QXmlStreamAttributes &attributes, QLatin1StringView name, const QString &defaultValue = {})
{
    return attributes.hasAttribute(name) ? attributes.value(name).toString() : defaultValue;
}

double decimal(const QXmlStreamAttributes &attributes, QLatin1StringView name)
{
    return ParseNumber(attribute(attributes, name));
}

// The values of the leaf children of an element, by name; the first of a name counts.
using TValues = QHash<QString, QString>;

void keepFirst(TValues &values, const QString &name, const QString &value)
{
    if (!values.contains(name))
        values.insert(name, value);
}
} // namespace

namespace {
// A value that does not convert; the reader adds where it stands.
class TConversionError : public TAppError {
public:
    using TAppError::TAppError;
};
} // namespace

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

int TProjectReader::ReadStrictInt(const QString &text)
{
    bool ok = false;
    const int number = text.toInt(&ok);
    if (!ok)
        throw TConversionError(QStringLiteral("'%1' is not a valid integer value").arg(PrintableText(text)));
    return number;
}

int TProjectReader::ReadIntOr(const QString &text, int defaultValue)
{
    bool ok = false;
    const int number = text.toInt(&ok);
    return ok ? number : defaultValue;
}

TProjectReader::TProjectReader(const QString &path, const TUser &currentSettings)
    : fPath(path), fFolder(QFileInfo(path).absolutePath() + QLatin1Char('/')), fCurrent(currentSettings)
{
}

QString TProjectReader::lookup(const QString &storedPath) const
{
    return fConfined ? ConfinedPath(storedPath, fFolder) : LookupPath(storedPath, fFolder);
}

TProjectData TProjectReader::Read()
{
    QFile file(fPath);
    if (fPath.isEmpty() || !QFileInfo(fPath).isFile())
        throw TAppError(QStringLiteral("The project file \"%1\" does not exist.").arg(fPath));
    if (!file.open(QIODevice::ReadOnly))
        throw TAppError(QStringLiteral("The project file \"%1\" cannot be read: %2").arg(fPath, file.errorString()));
    if (file.size() > MaxFileBytes)
        throw TAppError(QStringLiteral("The project file \"%1\" is larger than %2 MB, which is not accepted.")
                            .arg(fPath)
                            .arg(MaxFileBytes >> 20));
    return Read(file.readAll());
}

TProjectData TProjectReader::Read(const QByteArray &bytes)
{
    if (IsUtf8Document(bytes)) {
        if (const int line = FirstNonUtf8Line(bytes))
            throw TAppError(QStringLiteral("\"%1\" is not well-formed XML (line %2): it holds bytes that are not UTF-8 text.")
                                .arg(fPath)
                                .arg(line));
    }
    TStream xml(bytes, fPath);
    try {
        return read(xml);
    } catch (const TConversionError &e) {
        throw TAppError(QStringLiteral("%1 (\"%2\", near line %3)").arg(e.text(), fPath).arg(xml.reader().lineNumber()));
    }
}

TProjectData TProjectReader::read(TStream &xml)
{
    TProjectData data(fCurrent);
    bool rootSeen = false, configSeen = false, coverSeen = false, imagesSeen = false;
    while (!xml.reader().atEnd()) {
        if (xml.next() != QXmlStreamReader::StartElement)
            continue;
        if (rootSeen || xml.name() != QLatin1String("project"))
            throw TAppError(QStringLiteral("\"%1\" is not a magazine project file.").arg(fPath));
        rootSeen = true;
        while (xml.nextChild()) {
            if (xml.name() == QLatin1String("config") && !configSeen) {
                configSeen = true;
                readConfig(xml, data);
            } else if (xml.name() == QLatin1String("cover") && !coverSeen) {
                coverSeen = true;
                readCover(xml, data);
            } else if (xml.name() == QLatin1String("images") && !imagesSeen) {
                imagesSeen = true;
                while (xml.nextChild()) {
                    if (xml.name() == QLatin1String("image"))
                        readPage(xml, data);
                    else
                        xml.skip();
                }
            } else {
                xml.skip();
            }
        }
    }
    if (xml.reader().hasError())
        xml.failMalformed();
    if (!configSeen || !imagesSeen)
        throw TAppError(QStringLiteral("\"%1\" is not a magazine project file.").arg(fPath));
    if (fConfined) {
        // A package carries no icons: only the program's own may stay.
        for (QString *icon : {&data.user.applicationIcon, &data.user.loadingIcon, &data.user.thumbnailIcon}) {
            if (!IsInsideFolder(*icon, ProgramFolder()) || !QFileInfo(*icon).isFile())
                icon->clear();
        }
    }
    return data;
}

void TProjectReader::readConfig(TStream &xml, TProjectData &data) const
{
    TValues values;
    while (xml.nextChild()) {
        const QString name = xml.name().toString();
        keepFirst(values, name, xml.value());
    }
    for (const TConfigField &entry : ConfigFields()) {
        const QString value = values.value(entry.element.toString());
        if (auto text = std::get_if<QString TUser::*>(&entry.field))
            data.user.**text = value;
        else if (auto number = std::get_if<int TUser::*>(&entry.field))
            data.user.**number = ReadIntOr(value, entry.defaultValue);
    }
}

void TProjectReader::readCover(TStream &xml, TProjectData &data) const
{
    TValues values;
    TValues international;
    TCustomInfoList custom;
    bool internationalSeen = false, customSeen = false;
    while (xml.nextChild()) {
        if (xml.name() == QLatin1String("international") && !internationalSeen) {
            internationalSeen = true;
            while (xml.nextChild()) {
                const QString name = xml.name().toString();
                keepFirst(international, name, xml.value());
            }
        } else if (xml.name() == QLatin1String("custom") && !customSeen) {
            customSeen = true;
            while (xml.nextChild()) {
                if (xml.name() == QLatin1String("property")) {
                    const QXmlStreamAttributes attributes = xml.reader().attributes();
                    custom.append({attribute(attributes, QLatin1StringView("key")), attribute(attributes, QLatin1StringView("value"))});
                }
                xml.skip();
            }
        } else {
            const QString name = xml.name().toString();
            keepFirst(values, name, xml.value());
        }
    }

    // Converted in the order of the file's description, so the first bad value is the one reported.
    TUser &user = data.user;
    auto value = [&](const char *name) { return values.value(QString::fromLatin1(name)); };
    user.addCover = ReadBool(value("addCover"));
    user.showAuthor = ReadBool(value("showAuthor"));
    user.showBlog = ReadBool(value("showBlog"));
    user.showContact = ReadBool(value("showContact"));
    user.coverPath = lookup(value("coverImage"));
    user.lockOrientation = ReadBool(value("lockOrientation"));
    user.orientationType = ReadIntOr(value("orientationType"), 0);
    user.needAudio = ReadBool(value("needAudio"));
    for (const TInternationalText &entry : InternationalTexts())
        user.*entry.field = international.value(entry.element.toString());
    user.author = value("author");
    user.website = value("website");
    user.description = value("description");
    data.customProperties = custom;
    user.blog_url = value("blogurl");
    user.contact_email = value("contactemail");
    data.hasCover = true;
}

void TProjectReader::readPage(TStream &xml, TProjectData &data) const
{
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

std::unique_ptr<TEmbeddedInfo> TProjectReader::readObject(TStream &xml, int &type) const
{
    const QXmlStreamAttributes attributes = xml.reader().attributes();
    auto attr = [&](const char *name, const QString &defaultValue = {}) {
        return attribute(attributes, QLatin1StringView(name), defaultValue);
    };
    QString value;
    QStringList frames;
    bool childSeen = false, framesSeen = false;
    while (xml.nextChild(&value, &childSeen)) {
        if (xml.name() == QLatin1String("frames") && !framesSeen) {
            framesSeen = true;
            while (xml.nextChild()) {
                if (xml.name() == QLatin1String("frame"))
                    frames.append(xml.value());
                else
                    xml.skip();
            }
        } else {
            xml.skip();
        }
    }

    type = ReadStrictInt(attr("embeddedType"));
    auto object = CreateEmbeddedInfo(type);
    if (!object)
        return nullptr;

    switch (type) {
    case et_Link: {
        auto &link = static_cast<TLinkEmbeddedInfo &>(*object);
        link.setLinkType(TEmbeddedLinkType(ReadStrictInt(attr("linkType"))));
        link.setLinkDest(value);
        break;
    }
    case et_Text: {
        auto &text = static_cast<TTextEmbeddedInfo &>(*object);
        text.setFontType(ReadIntOr(attr("fontType"), 0));
        text.setFontSize(ReadIntOr(attr("fontSize"), 12));
        text.setFontColor(ReadIntOr(attr("fontColor"), 0));
        text.setBold(ReadBool(attr("bold")));
        text.setItalic(ReadBool(attr("italic")));
        text.setUnderline(ReadBool(attr("underline")));
        text.setFillBackground(ReadBool(attr("fillBackground")));
        text.setBackgroundColor(ReadIntOr(attr("backgroundColor"), TTextEmbeddedInfo::White));
        text.setText(value);
        break;
    }
    case et_Image: {
        auto &image = static_cast<TImageEmbeddedInfo &>(*object);
        image.setResourceType(ert_FromFile);
        image.setResourceFile(lookup(attr("imageSource")));
        image.setClickType(quint8(ReadStrictInt(attr("clickType"))));
        image.setClickDesc(value);
        break;
    }
    case et_Audio: {
        auto &audio = static_cast<TAudioEmbeddedInfo &>(*object);
        audio.setResourceType(TEmbeddedResourceType(ReadStrictInt(attr("resourceType"))));
        audio.setResourceFile(audio.resourceType() == ert_FromFile ? lookup(value) : value);
        break;
    }
    case et_Video: {
        auto &video = static_cast<TVideoEmbeddedInfo &>(*object);
        video.setResourceType(TEmbeddedResourceType(ReadStrictInt(attr("resourceType"))));
        video.storePreviewImage(lookup(attr("previewImage")));
        // The placeholder's path stands for "no merged picture"; looked up elsewhere it would
        // become a file in the project folder that the picture is then generated into.
        const QString merged = attr("mergedImage");
        video.setMergedImage(FileNamePart(merged) == FileNamePart(VideoPlaceholderImage()) ? QString() : lookup(merged));
        video.setResourceFile(video.resourceType() == ert_FromFile ? lookup(value) : value);
        break;
    }
    case et_Gif: {
        auto &gif = static_cast<TGifEmbeddedInfo &>(*object);
        gif.setResourceFile(lookup(attr("resourceFile")));
        gif.setInterval(ReadStrictInt(attr("interval")));
        if (gif.frameCount() == 0)
            for (const QString &frame : std::as_const(frames))
                gif.addFrame(lookup(frame));
        break;
    }
    default:
        break;
    }

    object->setParent_width(decimal(attributes, QLatin1StringView("parent_width")));
    object->setParent_height(decimal(attributes, QLatin1StringView("parent_height")));
    object->setLeft(decimal(attributes, QLatin1StringView("left")));
    object->setTop(decimal(attributes, QLatin1StringView("top")));
    object->setWidth(decimal(attributes, QLatin1StringView("width")));
    object->setHeight(decimal(attributes, QLatin1StringView("height")));
    object->setTransparency(ReadStrictInt(attr("transparency", QStringLiteral("100"))));
    return object;
}
