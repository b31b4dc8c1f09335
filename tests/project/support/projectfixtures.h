#pragma once

// A magazine holding every kind of object, made from generated media files.

#include "settings/user.h"
#include "model/gifembeddedinfo.h"
#include "model/textembeddedinfo.h"
#include "model/videoembeddedinfo.h"
#include "model/support/testfixtures.h"
#include "project/magazine.h"

#include <QDomDocument>
#include <QFile>

namespace fixtures {

// Media files under folder: pages a.png, b.png; page audio; object files; cover.
inline void writeMedia(const QString &folder)
{
    writePng(folder + "a.png", 40, 30, Qt::yellow);
    writePng(folder + "b.png", 40, 30, Qt::cyan);
    writePng(folder + "pic.png", 10, 10, Qt::magenta);
    writePng(folder + "preview.png", 30, 30, Qt::white);
    writePng(folder + "cover.png", 20, 20, Qt::green);
    writeGif(folder + "anim.gif", 3);
    writeFile(folder + "page.mp3", "ID3 page audio");
    writeFile(folder + "sound.mp3", "ID3 object audio");
    writeFile(folder + "clip.mp4", "....ftypmp42");
}

// Changes the magazine's project settings as a load would (not an undoable step).
template <typename Change>
void changeSettings(TMagazine &magazine, Change change)
{
    TProjectSettings settings = magazine.projectSettings();
    change(settings);
    magazine.setProjectSettings(settings);
}

// Pages a and b of folder; page a carries one object of every type and a deleted link
// between live ones, page b page audio. Custom properties with a repeated key.
inline void fillMagazine(TMagazine &magazine, const QString &folder)
{
    magazine.AddPages({folder + "a.png", folder + "b.png"});
    TImageInfo *a = magazine.page(0);
    a->setSearchText("first page ]]> text");
    TEmbeddedInfos &objects = a->embeddedInfos();

    auto link = std::make_unique<TLinkEmbeddedInfo>();
    link->setLinkType(elk_page);
    link->setLinkDest("2");
    link->setLeft(12.5);
    link->setTop(3);
    link->setWidth(100.25);
    link->setHeight(-0.5);
    link->setParent_width(40);
    link->setParent_height(30);
    objects.Add(std::move(link), et_Link);

    auto deleted = std::make_unique<TLinkEmbeddedInfo>();
    deleted->setLinkDest("http://deleted.example");
    objects.Add(std::move(deleted), et_Link);

    auto text = std::make_unique<TTextEmbeddedInfo>();
    text->setText("Hello <world> & ]]> friends");
    text->setFontColor(TTextEmbeddedInfo::White);
    text->setFontType(2);
    text->setFontSize(18);
    text->setBold(true);
    text->setUnderline(true);
    text->setTransparency(55);
    objects.Add(std::move(text), et_Text);
    objects.Delete(1);

    auto image = std::make_unique<TImageEmbeddedInfo>();
    image->setResourceFile(folder + "pic.png");
    image->setClickType(1);
    image->setClickDesc("https://example.org/?a=1&b=2");
    objects.Add(std::move(image), et_Image);

    auto audio = std::make_unique<TAudioEmbeddedInfo>();
    audio->setResourceFile(folder + "sound.mp3");
    objects.Add(std::move(audio), et_Audio);

    auto webAudio = std::make_unique<TAudioEmbeddedInfo>();
    webAudio->setResourceType(ert_FromWeb);
    webAudio->setResourceFile("http://radio.example/stream.mp3");
    objects.Add(std::move(webAudio), et_Audio);

    auto video = std::make_unique<TVideoEmbeddedInfo>();
    video->setResourceFile(folder + "clip.mp4");
    video->ChoosePreviewImage(folder + "preview.png"); // as the video panel does
    objects.Add(std::move(video), et_Video);

    auto gif = std::make_unique<TGifEmbeddedInfo>();
    gif->setResourceFile(folder + "anim.gif");
    gif->RefreshFrames(); // as the GIF panel does
    gif->setInterval(80);
    gif->setLeft(5);
    objects.Add(std::move(gif), et_Gif);

    magazine.page(1)->setAudioFile(folder + "page.mp3");
    magazine.setCustomProperties({{"k", "1"}, {"k", "2"}, {"", "empty key"}});

    TProjectSettings settings = magazine.projectSettings();
    settings.ApplicationName = "Round Trip";
    settings.VersionCode = 7;
    settings.coverPath = folder + "cover.png";
    settings.needAudio = true;
    settings.showBlog = true;
    settings.in_DelBookMark = "Delete bookmark";
    settings.author = "A. Writer";
    settings.textDirection = 1;
    magazine.setProjectSettings(settings);
}

inline QDomDocument readDom(const QString &path)
{
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    QDomDocument document;
    document.setContent(&file);
    return document;
}

// Every element with its attributes and text, one line each, with folder replaced by "<F>"
// and temporary-work paths by "<T>" so files from two folders compare.
inline QStringList flatten(const QDomElement &element, const QString &folder, const QString &tempWork,
                           const QString &indent = {})
{
    auto clean = [&](QString s) {
        if (!folder.isEmpty())
            s.replace(folder, "<F>");
        if (!tempWork.isEmpty())
            s.replace(tempWork, "<T>");
        return s;
    };
    QString line = indent + element.tagName();
    const QDomNamedNodeMap attributes = element.attributes();
    QStringList pairs;
    for (int i = 0; i < attributes.count(); ++i)
        pairs << attributes.item(i).nodeName() + "=" + clean(attributes.item(i).nodeValue());
    pairs.sort();
    line += " [" + pairs.join(' ') + "]";
    QString text;
    for (QDomNode child = element.firstChild(); !child.isNull(); child = child.nextSibling())
        if (child.isText() || child.isCDATASection())
            text += child.nodeValue();
    line += " " + clean(text.trimmed());
    QStringList lines{line};
    for (QDomElement child = element.firstChildElement(); !child.isNull(); child = child.nextSiblingElement())
        lines += flatten(child, folder, tempWork, indent + ' ');
    return lines;
}

} // namespace fixtures
