#pragma once

#include "model/embeddedinfo.h"

#include <QStringList>

#include <functional>
#include <memory>

class QTimer;

// Called on every frame step with the object's canvas handle and the frame picture.
using TOnFrameChanged = std::function<void(int objectId, const QString &frameFile)>;

// An animated GIF, split into PNG frames in the temp work folder that a timer steps through.
class TGifEmbeddedInfo : public TEmbeddedInfo {
public:
    TGifEmbeddedInfo();
    ~TGifEmbeddedInfo() override;

    // resourceFile and interval as plain fields, then the source's frame paths appended;
    // no extraction, no timer.
    void Copy(const TGifEmbeddedInfo &info);

    const QString &resourceFile() const { return FresourceFile; }
    // An existing file extracts its frames and starts the animation; anything else stops it
    // and keeps the old frames.
    void setResourceFile(const QString &value);

    int interval() const { return Finterval; }
    void setInterval(int value);

    int frameIndex() const { return FframeIndex; }
    void setFrameIndex(int value) { FframeIndex = value; }
    const QStringList &frames() const { return Fframes; }
    int frameCount() const { return int(Fframes.size()); }
    QString getFrame(int hobj) const { return Fframes.value(hobj); }
    // Frame at frameIndex, empty without frames.
    QString getFrameBitmap() const;
    void clearFrame() { Fframes.clear(); }
    void addFrame(const QString &frameFile) { Fframes.append(frameFile); }

    void setOnFrameChanged(TOnFrameChanged handler) { FOnFrameChanged = std::move(handler); }

    void startTimer();
    void stopTimer();
    bool isAnimating() const { return Ftimer != nullptr; }

    // Writes every frame of gifFile as <ExtractFolder>/<name><i>.png, replacing that folder,
    // and makes them the frame list. An unreadable GIF gives no frames.
    void ExtractFrames(const QString &gifFile);
    // One animation step; the timer calls it.
    void FrameTimerTick();

    // Folder the frames of gifFile are extracted to: <temp work>/gifExtract/<name>_<hash>/,
    // one per distinct picture, so GIFs of the same name never share frames.
    static QString ExtractFolder(const QString &gifFile);

private:
    QString FresourceFile;
    std::unique_ptr<QTimer> Ftimer;
    int FframeIndex = 0;
    QStringList Fframes;
    int Finterval = 100;
    TOnFrameChanged FOnFrameChanged;
};
