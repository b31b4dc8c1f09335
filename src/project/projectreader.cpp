#include "project/projectreader.h"

#include "app/apperror.h"
#include "app/numbers.h"
#include "model/gifembeddedinfo.h"
#include "model/textembeddedinfo.h"
#include "model/videoembeddedinfo.h"
#include "project/configfields.h"
#include "project/internationaltexts.h"
#include "project/projectfile.h"
#include "xml/xmlhelper.h"

#include <QFileInfo>

namespace {
QString str(QStringView view)
{
    return view.toString();
}

QDomElement firstChild(const QDomElement &node, const QString &name)
{
    return node.firstChildElement(name);
}

QString attribute(const QDomElement &node, const QString &name, const QString &defaultValue = {})
{
    return TXmlHelper::getAttribute(node, name, defaultValue);
}

double decimal(const QDomElement &node, const QString &name)
{
    return ParseNumber(attribute(node, name));
}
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
        throw TAppError(QStringLiteral("'%1' is not a valid boolean value").arg(text));
    return number != 0;
}

int TProjectReader::ReadStrictInt(const QString &text)
{
    bool ok = false;
    const int number = text.toInt(&ok);
    if (!ok)
        throw TAppError(QStringLiteral("'%1' is not a valid integer value").arg(text));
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
    return LookupPath(storedPath, fFolder);
}

TProjectData TProjectReader::Read()
{
    if (fPath.isEmpty() || !QFileInfo(fPath).isFile())
        throw TAppError(QStringLiteral("The project file \"%1\" does not exist.").arg(fPath));
    TXmlHelper xml(fPath, xhm_read_file);
    const QDomElement root = xml.RootNode();
    const QDomElement config = firstChild(root, QStringLiteral("config"));
    const QDomElement images = firstChild(root, QStringLiteral("images"));
    if (root.tagName() != QLatin1String("project") || config.isNull() || images.isNull())
        throw TAppError(QStringLiteral("\"%1\" is not a magazine project file.").arg(fPath));

    TProjectData data(fCurrent);
    readConfig(config, data);
    const QDomElement cover = firstChild(root, QStringLiteral("cover"));
    if (!cover.isNull())
        readCover(cover, data);
    for (QDomElement image = images.firstChildElement(QStringLiteral("image")); !image.isNull();
         image = image.nextSiblingElement(QStringLiteral("image")))
        readPage(image, data);
    return data;
}

void TProjectReader::readConfig(const QDomElement &config, TProjectData &data) const
{
    for (const TConfigField &entry : ConfigFields()) {
        const QString value = TXmlHelper::getValueOfChild(config, str(entry.element));
        if (auto text = std::get_if<QString TUser::*>(&entry.field))
            data.user.**text = value;
        else if (auto number = std::get_if<int TUser::*>(&entry.field))
            data.user.**number = ReadIntOr(value, entry.defaultValue);
    }
}

void TProjectReader::readCover(const QDomElement &cover, TProjectData &data) const
{
    TUser &user = data.user;
    auto value = [&](const char *name) { return TXmlHelper::getValueOfChild(cover, QString::fromLatin1(name)); };
    user.addCover = ReadBool(value("addCover"));
    user.showAuthor = ReadBool(value("showAuthor"));
    user.showBlog = ReadBool(value("showBlog"));
    user.showContact = ReadBool(value("showContact"));
    user.coverPath = lookup(value("coverImage"));
    user.lockOrientation = ReadBool(value("lockOrientation"));
    user.orientationType = ReadIntOr(value("orientationType"), 0);
    user.needAudio = ReadBool(value("needAudio"));
    const QDomElement international = firstChild(cover, QStringLiteral("international"));
    for (const TInternationalText &entry : InternationalTexts())
        user.*entry.field = TXmlHelper::getValueOfChild(international, str(entry.element));
    user.author = value("author");
    user.website = value("website");
    user.description = value("description");
    data.customProperties.clear();
    const QDomElement custom = firstChild(cover, QStringLiteral("custom"));
    for (QDomElement property = custom.firstChildElement(QStringLiteral("property")); !property.isNull();
         property = property.nextSiblingElement(QStringLiteral("property")))
        data.customProperties.append({attribute(property, QStringLiteral("key")), attribute(property, QStringLiteral("value"))});
    user.blog_url = value("blogurl");
    user.contact_email = value("contactemail");
    data.hasCover = true;
}

void TProjectReader::readPage(const QDomElement &image, TProjectData &data) const
{
    QString picture = attribute(image, QStringLiteral("imageShow"));
    if (picture.isEmpty())
        picture = TXmlHelper::getValue(image); // older files kept the picture as the value

    auto page = std::make_unique<TImageInfo>();
    try {
        // Conversion errors here only end the reading of the page's fields.
        page->setResourceType(ReadStrictInt(attribute(image, QStringLiteral("imageType"))));
        page->setResourceFile(lookup(attribute(image, QStringLiteral("imageSource"))));
        page->setResourceIndex(ReadStrictInt(attribute(image, QStringLiteral("imageIndex"))));
        page->setAudioFile(lookup(attribute(image, QStringLiteral("imageAudio"))));
        page->setSearchText(TXmlHelper::getValueOfChild(image, QStringLiteral("searchText")));
    } catch (const TAppError &) {
    }

    const QDomElement embeddeds = firstChild(image, QStringLiteral("embeddeds"));
    for (QDomElement element = embeddeds.firstChildElement(QStringLiteral("embedded")); !element.isNull();
         element = element.nextSiblingElement(QStringLiteral("embedded"))) {
        int type = -1;
        if (auto object = readObject(element, type))
            page->embeddedInfos().Add(std::move(object), TEmbeddedType(type));
    }

    picture = lookup(picture);
    if (picture.isEmpty() || !QFileInfo(picture).isFile()) {
        data.missingPictures.append(picture);
        return;
    }
    page->setResourceImage(picture);
    data.pages.push_back(std::move(page));
}

std::unique_ptr<TEmbeddedInfo> TProjectReader::readObject(const QDomElement &element, int &type) const
{
    type = ReadStrictInt(attribute(element, QStringLiteral("embeddedType")));
    auto object = CreateEmbeddedInfo(type);
    if (!object)
        return nullptr;
    const QString value = TXmlHelper::getValue(element);

    switch (type) {
    case et_Link: {
        auto &link = static_cast<TLinkEmbeddedInfo &>(*object);
        link.setLinkType(TEmbeddedLinkType(ReadStrictInt(attribute(element, QStringLiteral("linkType")))));
        link.setLinkDest(value);
        break;
    }
    case et_Text: {
        auto &text = static_cast<TTextEmbeddedInfo &>(*object);
        text.setFontType(ReadIntOr(attribute(element, QStringLiteral("fontType")), 0));
        text.setFontSize(ReadIntOr(attribute(element, QStringLiteral("fontSize")), 12));
        text.setFontColor(ReadIntOr(attribute(element, QStringLiteral("fontColor")), 0));
        text.setBold(ReadBool(attribute(element, QStringLiteral("bold"))));
        text.setItalic(ReadBool(attribute(element, QStringLiteral("italic"))));
        text.setUnderline(ReadBool(attribute(element, QStringLiteral("underline"))));
        text.setFillBackground(ReadBool(attribute(element, QStringLiteral("fillBackground"))));
        text.setBackgroundColor(ReadIntOr(attribute(element, QStringLiteral("backgroundColor")), TTextEmbeddedInfo::White));
        text.setText(value);
        break;
    }
    case et_Image: {
        auto &image = static_cast<TImageEmbeddedInfo &>(*object);
        image.setResourceType(ert_FromFile);
        image.setResourceFile(lookup(attribute(element, QStringLiteral("imageSource"))));
        image.setClickType(quint8(ReadStrictInt(attribute(element, QStringLiteral("clickType")))));
        image.setClickDesc(value);
        break;
    }
    case et_Audio: {
        auto &audio = static_cast<TAudioEmbeddedInfo &>(*object);
        audio.setResourceType(TEmbeddedResourceType(ReadStrictInt(attribute(element, QStringLiteral("resourceType")))));
        audio.setResourceFile(audio.resourceType() == ert_FromFile ? lookup(value) : value);
        break;
    }
    case et_Video: {
        auto &video = static_cast<TVideoEmbeddedInfo &>(*object);
        video.setResourceType(TEmbeddedResourceType(ReadStrictInt(attribute(element, QStringLiteral("resourceType")))));
        video.storePreviewImage(lookup(attribute(element, QStringLiteral("previewImage"))));
        video.setMergedImage(lookup(attribute(element, QStringLiteral("mergedImage"))));
        video.setResourceFile(video.resourceType() == ert_FromFile ? lookup(value) : value);
        break;
    }
    case et_Gif: {
        auto &gif = static_cast<TGifEmbeddedInfo &>(*object);
        gif.setResourceFile(lookup(attribute(element, QStringLiteral("resourceFile"))));
        gif.setInterval(ReadStrictInt(attribute(element, QStringLiteral("interval"))));
        if (gif.frameCount() == 0) {
            const QDomElement frames = firstChild(element, QStringLiteral("frames"));
            for (QDomElement frame = frames.firstChildElement(QStringLiteral("frame")); !frame.isNull();
                 frame = frame.nextSiblingElement(QStringLiteral("frame")))
                gif.addFrame(lookup(TXmlHelper::getValue(frame)));
        }
        break;
    }
    default:
        break;
    }

    object->setParent_width(decimal(element, QStringLiteral("parent_width")));
    object->setParent_height(decimal(element, QStringLiteral("parent_height")));
    object->setLeft(decimal(element, QStringLiteral("left")));
    object->setTop(decimal(element, QStringLiteral("top")));
    object->setWidth(decimal(element, QStringLiteral("width")));
    object->setHeight(decimal(element, QStringLiteral("height")));
    object->setTransparency(ReadStrictInt(attribute(element, QStringLiteral("transparency"), QStringLiteral("100"))));
    return object;
}
