/*
 * Describes the animated GIF page object: its source file, frame interval and frame pictures.
 * Reading prefers frames taken from the current GIF and falls back to the stored list. The project
 * file gets all three fields while the reader's file gets only the GIF's path, and the media lists
 * differ the same way.
 */
#include "model/gifembeddedinfo.h"
#include "model/objectkind.h"
#include "model/objectmessages.h"

#include <QFileInfo>

namespace {
class TGifKind : public TRecordKind<TGifEmbeddedInfo, et_Gif> {
public:
    void read(const TObjectFieldReader &in, TEmbeddedInfo &info) const override
    {
        TGifEmbeddedInfo &gif = as(info);
        gif.setResourceFile(in.path(in.text(QLatin1StringView("resourceFile"))));
        gif.setInterval(in.number(QLatin1StringView("interval")));
        // Frames of the GIF as it is now; the stored ones only stand in when it has gone.
        gif.RefreshFrames();
        // Each stored frame is resolved as a media path, and the stored list is used only when
        // refreshing left no frames.
        if (gif.frameCount() == 0)
            for (const QString &frame : in.values(QLatin1StringView("frames"), QLatin1StringView("frame")))
                gif.addFrame(in.path(frame));
    }

    void write(TObjectFieldWriter &out, TEmbeddedInfo &info, TObjectFile file) const override
    {
        const TGifEmbeddedInfo &gif = as(info);
        if (file == TObjectFile::ReaderAssets) {
            // The reader decodes the GIF itself.
            out.value(gif.resourceFile());
            return;
        }
        out.path(QLatin1StringView("resourceFile"), gif.resourceFile());
        out.number(QLatin1StringView("interval"), gif.interval());
        out.pathList(QLatin1StringView("frames"), QLatin1StringView("frame"), gif.frames());
    }

    QList<TObjectMedia> media(TEmbeddedInfo &info, TMediaUse use) const override
    {
        const TGifEmbeddedInfo &gif = as(info);
        // The assets take only the GIF itself, listed without an existence check; its frames are
        // left out.
        if (use == TMediaUse::ReaderAssets)
            return {{gif.resourceFile(), false, QStringLiteral("embedded_gif"), ObjectMessages::CopyGifFailed,
                     [](TEmbeddedInfo &o, const QString &copy) { as(o).setResourceFile(copy); }}};
        // When the GIF is missing, the package gets none of its frames either.
        if (gif.resourceFile().isEmpty() || !QFileInfo(gif.resourceFile()).isFile())
            return {};
        // A frame file that has gone cannot be packed; the reader extracts frames anyway.
        QList<TObjectMedia> files{PackagedMedia(gif.resourceFile())};
        for (const QString &frame : gif.frames())
            files.append(PackagedMedia(frame));
        return files;
    }
};
} // namespace

const TObjectKind &GifKind()
{
    static const TGifKind kind;
    return kind;
}
