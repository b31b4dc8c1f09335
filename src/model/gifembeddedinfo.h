#pragma once

#include "model/embeddedinfo.h"

#include <QStringList>

// An animated GIF and the PNG frames extracted from it into the temp work folder (the
// project file and the package keep them). A plain record: the views animate the GIF.
class TGifEmbeddedInfo : public TEmbeddedInfo {
public:
    // Every field, the frame list replaced; nothing is extracted.
    void Copy(const TGifEmbeddedInfo &info);

    const QString &resourceFile() const { return FresourceFile; }
    void setResourceFile(const QString &value) { FresourceFile = value; }

    int interval() const { return Finterval; } // milliseconds per frame
    void setInterval(int value) { Finterval = value; }

    const QStringList &frames() const { return Fframes; }
    int frameCount() const { return int(Fframes.size()); }
    QString getFrame(int hobj) const { return Fframes.value(hobj); }
    void clearFrame() { Fframes.clear(); }
    void addFrame(const QString &frameFile) { Fframes.append(frameFile); }

    // Extracts the frames of resourceFile when it is an existing file; otherwise the frames
    // stay as they are. Returns whether it extracted.
    bool RefreshFrames();
    // Writes every frame of gifFile as <ExtractFolder>/<name><i>.png, replacing that folder,
    // and makes them the frame list. An unreadable GIF gives no frames.
    void ExtractFrames(const QString &gifFile);

    // Folder the frames of gifFile are extracted to: <temp work>/gifExtract/<name>_<hash>/,
    // one per distinct picture, so GIFs of the same name never share frames.
    static QString ExtractFolder(const QString &gifFile);

private:
    QString FresourceFile;
    QStringList Fframes;
    int Finterval = 100;
};
