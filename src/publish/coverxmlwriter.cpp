/*
 * Writes cover.xml for the reader app. TCoverXmlWriter holds only a reference to the config, so it
 * must not outlive it; write builds the whole document with TXmlHelper and saves it to a device.
 * WriteCoverXml first converts the cover picture into cover.png beside the target, then writes the
 * document through a TSaveFile.
 */
#include "publish/coverxmlwriter.h"

#include "app/messages.h"
#include "app/savefile.h"
#include "publish/assetfiles.h"
#include "publish/assetformats.h"
#include "publish/publishmessages.h"
#include "xml/xmlhelper.h"

#include <QFileInfo>

#include <utility>

void TCoverXmlWriter::write(QIODevice &device) const
{
    const TCoverConfig &c = fConfig;
    TXmlHelper xml(QString(), xhm_write_file);
    xml.CreateRoot(QStringLiteral("configs"));
    xml.AddNodeWithValueToRoot(QStringLiteral("addCover"), CoverXmlFlag(c.addCover));
    xml.AddNodeWithValueToRoot(QStringLiteral("showAuthor"), CoverXmlFlag(c.showAuthor));
    xml.AddNodeWithValueToRoot(QStringLiteral("showBlog"), CoverXmlFlag(c.showBlog));
    xml.AddNodeWithValueToRoot(QStringLiteral("showContact"), CoverXmlFlag(c.showContact));
    // The name is fixed whether or not the cover is on; WriteCoverXml produces the file under that
    // same name.
    xml.AddNodeWithValueToRoot(QStringLiteral("coverImage"), QStringLiteral("cover.png"));
    xml.AddNodeWithValueToRoot(QStringLiteral("lockOrientation"), CoverXmlFlag(c.lockOrientation));
    xml.AddNodeWithValueToRoot(QStringLiteral("orientationType"), QString::number(c.orientationType));
    xml.AddNodeWithValueToRoot(QStringLiteral("needAudio"), CoverXmlFlag(c.needAudio));

    QDomElement international = xml.AddEmptyNodeToRoot(QStringLiteral("international"));
    // Each reader text names its element and, through a pointer to member, the TCoverConfig field
    // it comes from.
    for (const TReaderText &text : ReaderTexts())
        xml.AddNodeWithValue(international, text.element.toString(), c.*text.field);

    xml.AddNodeWithValueToRoot(QStringLiteral("author"), c.author);
    xml.AddNodeWithValueToRoot(QStringLiteral("website"), c.website);
    xml.AddNodeWithValueToRoot(QStringLiteral("description"), c.description);
    // The custom element is written even when there is no custom configuration, and is then left
    // empty.
    QDomElement custom = xml.AddEmptyNodeToRoot(QStringLiteral("custom"));
    if (c.customConfig) {
        for (const TCustomInfo &property : c.customConfig->list()) {
            QDomElement e = xml.AddEmptyNode(custom, QStringLiteral("property"));
            xml.AddAttribute(e, QStringLiteral("key"), property.key);
            xml.AddAttribute(e, QStringLiteral("value"), property.value);
        }
    }
    xml.AddNodeWithValueToRoot(QStringLiteral("blogurl"), c.blog_url);
    xml.AddNodeWithValueToRoot(QStringLiteral("contactemail"), c.contact_email);
    xml.SaveToDevice(device);
}

void WriteCoverXml(const TCoverConfig &config, const QString &target)
{
    if (config.addCover) {
        // The cover is converted before cover.xml is opened, so a failing cover stops the step
        // before any new cover.xml is written.
        const QString coverPng = QFileInfo(target).absolutePath() + QStringLiteral("/cover.png");
        if (!ConvertToPng(config.coverPath, coverPng))
            RaiseCopyFailed(PublishMessages::CopyCoverFailed, config.coverPath, target, LastSystemError());
    }
    TSaveFile file(target);
    if (!file.open(QIODevice::WriteOnly))
        throw TAppError(QStringLiteral("Cannot write \"%1\": %2").arg(target, file.errorString()));
    TCoverXmlWriter(config).write(file);
    if (QString reason; !CommitSaveFile(file, &reason))
        throw TAppError(QStringLiteral("Cannot write \"%1\": %2").arg(target, reason));
}
