#include "project/projectwriter.h"

#include "app/numbers.h"
#include "app/user.h"
#include "model/gifembeddedinfo.h"
#include "model/textembeddedinfo.h"
#include "model/videoembeddedinfo.h"
#include "project/configfields.h"
#include "project/internationaltexts.h"
#include "xml/xmlhelper.h"

namespace {
QString name(QStringView view)
{
    return view.toString();
}
} // namespace

TProjectWriter::TProjectWriter(const TUser &user, const TCustomInfoList &customProperties, const TImageInfoList &pages)
    : fUser(user), fCustomProperties(customProperties), fPages(pages)
{
}

QString TProjectWriter::BoolText(bool value)
{
    return value ? QStringLiteral("True") : QStringLiteral("False");
}

QString TProjectWriter::DecimalText(double value)
{
    return FormatNumber(0, 2, value);
}

QString TProjectWriter::mapped(const QString &path) const
{
    return fPathMapper && !path.isEmpty() ? fPathMapper(path) : path;
}

void TProjectWriter::Write(TXmlHelper &xml) const
{
    xml.CreateRoot(QStringLiteral("project"));
    writeConfig(xml);
    writeCover(xml);
    writePages(xml);
}

void TProjectWriter::writeConfig(TXmlHelper &xml) const
{
    QDomElement config = xml.AddEmptyNodeToRoot(QStringLiteral("config"));
    for (const TConfigField &entry : ConfigFields()) {
        QString value;
        if (auto text = std::get_if<QString TUser::*>(&entry.field))
            value = fUser.**text;
        else if (auto number = std::get_if<int TUser::*>(&entry.field))
            value = QString::number(fUser.**number);
        xml.AddNodeWithValue(config, name(entry.element), value);
    }
}

void TProjectWriter::writeCover(TXmlHelper &xml) const
{
    QDomElement cover = xml.AddEmptyNodeToRoot(QStringLiteral("cover"));
    xml.AddNodeWithValue(cover, QStringLiteral("addCover"), BoolText(fUser.addCover));
    xml.AddNodeWithValue(cover, QStringLiteral("showAuthor"), BoolText(fUser.showAuthor));
    xml.AddNodeWithValue(cover, QStringLiteral("showBlog"), BoolText(fUser.showBlog));
    xml.AddNodeWithValue(cover, QStringLiteral("showContact"), BoolText(fUser.showContact));
    xml.AddNodeWithValue(cover, QStringLiteral("coverImage"), mapped(fUser.coverPath));
    xml.AddNodeWithValue(cover, QStringLiteral("lockOrientation"), BoolText(fUser.lockOrientation));
    xml.AddNodeWithValue(cover, QStringLiteral("orientationType"), QString::number(fUser.orientationType));
    // The one boolean the file spells in lower case.
    xml.AddNodeWithValue(cover, QStringLiteral("needAudio"), fUser.needAudio ? QStringLiteral("true") : QStringLiteral("false"));
    QDomElement international = xml.AddEmptyNode(cover, QStringLiteral("international"));
    for (const TInternationalText &entry : InternationalTexts())
        xml.AddNodeWithValue(international, name(entry.element), fUser.*entry.field);
    xml.AddNodeWithValue(cover, QStringLiteral("author"), fUser.author);
    xml.AddNodeWithValue(cover, QStringLiteral("website"), fUser.website);
    xml.AddNodeWithValue(cover, QStringLiteral("description"), fUser.description);
    QDomElement custom = xml.AddEmptyNode(cover, QStringLiteral("custom"));
    for (const TCustomInfo &property : fCustomProperties) {
        QDomElement element = xml.AddEmptyNode(custom, QStringLiteral("property"));
        xml.AddAttribute(element, QStringLiteral("key"), property.key);
        xml.AddAttribute(element, QStringLiteral("value"), property.value);
    }
    xml.AddNodeWithValue(cover, QStringLiteral("blogurl"), fUser.blog_url);
    xml.AddNodeWithValue(cover, QStringLiteral("contactemail"), fUser.contact_email);
}

void TProjectWriter::writePages(TXmlHelper &xml) const
{
    QDomElement images = xml.AddEmptyNodeToRoot(QStringLiteral("images"));
    for (TImageInfo *page : fPages) {
        QDomElement image = xml.AddEmptyNode(images, QStringLiteral("image"));
        xml.AddAttribute(image, QStringLiteral("imageShow"), mapped(page->resourceImage()));
        xml.AddAttribute(image, QStringLiteral("imageType"), qint64(page->resourceType()));
        xml.AddAttribute(image, QStringLiteral("imageSource"), mapped(page->resourceFile()));
        xml.AddAttribute(image, QStringLiteral("imageIndex"), qint64(page->resourceIndex()));
        xml.AddAttribute(image, QStringLiteral("imageAudio"), mapped(page->audioFile()));
        xml.AddNodeWithValue(image, QStringLiteral("searchText"), page->searchText());
        QDomElement embeddeds = xml.AddEmptyNode(image, QStringLiteral("embeddeds"));
        TEmbeddedInfos &objects = page->embeddedInfos();
        for (int i = 0; i < objects.Count(); ++i) {
            if (!objects.Exists(i))
                continue;
            writeObject(xml, embeddeds, objects.getEmbeddedType(i), *objects.getEmbeddedInfo(i));
        }
    }
}

void TProjectWriter::writeObject(TXmlHelper &xml, QDomElement &parent, int type, TEmbeddedInfo &info) const
{
    QDomElement element = xml.AddEmptyNode(parent, QStringLiteral("embedded"));
    xml.AddAttribute(element, QStringLiteral("embeddedType"), qint64(type));
    xml.AddAttribute(element, QStringLiteral("parent_width"), DecimalText(info.parent_width()));
    xml.AddAttribute(element, QStringLiteral("parent_height"), DecimalText(info.parent_height()));
    xml.AddAttribute(element, QStringLiteral("left"), DecimalText(info.left()));
    xml.AddAttribute(element, QStringLiteral("top"), DecimalText(info.top()));
    xml.AddAttribute(element, QStringLiteral("width"), DecimalText(info.width()));
    xml.AddAttribute(element, QStringLiteral("height"), DecimalText(info.height()));
    xml.AddAttribute(element, QStringLiteral("transparency"), qint64(info.transparency()));

    switch (type) {
    case et_Link: {
        auto &link = static_cast<TLinkEmbeddedInfo &>(info);
        xml.AddAttribute(element, QStringLiteral("linkType"), qint64(link.linkType()));
        xml.AddValue(element, link.linkDest());
        break;
    }
    case et_Text: {
        auto &text = static_cast<TTextEmbeddedInfo &>(info);
        xml.AddAttribute(element, QStringLiteral("fontType"), qint64(text.fontType()));
        xml.AddAttribute(element, QStringLiteral("fontSize"), qint64(text.fontSize()));
        xml.AddAttribute(element, QStringLiteral("fontColor"), qint64(text.fontColor()));
        xml.AddAttribute(element, QStringLiteral("bold"), BoolText(text.Bold()));
        xml.AddAttribute(element, QStringLiteral("italic"), BoolText(text.Italic()));
        xml.AddAttribute(element, QStringLiteral("underline"), BoolText(text.Underline()));
        xml.AddAttribute(element, QStringLiteral("fillBackground"), BoolText(text.fillBackground()));
        xml.AddAttribute(element, QStringLiteral("backgroundColor"), qint64(text.backgroundColor()));
        xml.AddValue(element, text.text());
        break;
    }
    case et_Image: {
        auto &image = static_cast<TImageEmbeddedInfo &>(info);
        xml.AddAttribute(element, QStringLiteral("imageSource"), mapped(image.resourceFile()));
        xml.AddAttribute(element, QStringLiteral("clickType"), qint64(image.clickType()));
        xml.AddValue(element, image.clickDesc());
        break;
    }
    case et_Audio: {
        auto &audio = static_cast<TAudioEmbeddedInfo &>(info);
        xml.AddAttribute(element, QStringLiteral("resourceType"), qint64(audio.resourceType()));
        xml.AddValue(element, audio.resourceType() == ert_FromFile ? mapped(audio.resourceFile()) : audio.resourceFile());
        break;
    }
    case et_Video: {
        auto &video = static_cast<TVideoEmbeddedInfo &>(info);
        xml.AddAttribute(element, QStringLiteral("resourceType"), qint64(video.resourceType()));
        xml.AddAttribute(element, QStringLiteral("previewImage"), mapped(video.previewImage()));
        xml.AddAttribute(element, QStringLiteral("mergedImage"), mapped(video.mergedImage()));
        xml.AddValue(element, video.resourceType() == ert_FromFile ? mapped(video.resourceFile()) : video.resourceFile());
        break;
    }
    case et_Gif: {
        auto &gif = static_cast<TGifEmbeddedInfo &>(info);
        xml.AddAttribute(element, QStringLiteral("resourceFile"), mapped(gif.resourceFile()));
        xml.AddAttribute(element, QStringLiteral("interval"), qint64(gif.interval()));
        QDomElement frames = xml.AddEmptyNode(element, QStringLiteral("frames"));
        for (const QString &frame : gif.frames())
            xml.AddNodeWithValue(frames, QStringLiteral("frame"), mapped(frame));
        break;
    }
    default:
        break;
    }
}
