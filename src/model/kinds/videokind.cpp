/*
 * Describes the video page object: resource type, preview picture, merged preview and the video
 * itself, which is kept in the element's value as a media path only for ert_FromFile. Only the
 * project file stores the merged preview, and asking for it while writing may regenerate it. For
 * the assets, the video file (when it is a file) goes with the preview; the package gets the
 * video, preview and merged preview only for a file video.
 */
#include "app/paths.h"
#include "model/objectkind.h"
#include "model/objectmessages.h"
#include "model/videoembeddedinfo.h"

namespace {
class TVideoKind : public TRecordKind<TVideoEmbeddedInfo, et_Video> {
public:
    void read(const TObjectFieldReader &in, TEmbeddedInfo &info) const override
    {
        TVideoEmbeddedInfo &video = as(info);
        video.setResourceType(TEmbeddedResourceType(in.number(QLatin1StringView("resourceType"))));
        video.setPreviewImage(in.path(in.text(QLatin1StringView("previewImage"))));
        // The placeholder's path stands for "no merged picture"; looked up elsewhere it would
        // become a file in the project folder that the picture is then generated into.
        const QString merged = in.text(QLatin1StringView("mergedImage"));
        // Only the file name parts are compared, so the placeholder stored under any folder reads
        // back as empty.
        video.setMergedImage(FileNamePart(merged) == FileNamePart(VideoPlaceholderImage()) ? QString()
                                                                                           : in.path(merged));
        // The resource type, set above, decides whether the value is resolved as a media path.
        video.setResourceFile(video.resourceType() == ert_FromFile ? in.path(in.value()) : in.value());
    }

    void write(TObjectFieldWriter &out, TEmbeddedInfo &info, TObjectFile file) const override
    {
        TVideoEmbeddedInfo &video = as(info);
        out.number(QLatin1StringView("resourceType"), video.resourceType());
        out.path(QLatin1StringView("previewImage"), video.previewImage());
        if (file == TObjectFile::Project)
            out.path(QLatin1StringView("mergedImage"), video.mergedImage());
        if (video.resourceType() == ert_FromFile)
            out.pathValue(video.resourceFile());
        else
            out.value(video.resourceFile());
    }

    QList<TObjectMedia> media(TEmbeddedInfo &info, TMediaUse use) const override
    {
        TVideoEmbeddedInfo &video = as(info);
        const bool fromFile = video.resourceType() == ert_FromFile;
        const TObjectMedia preview{video.previewImage(), false, QStringLiteral("embedded_preview"),
                                   ObjectMessages::CopyPictureFailed,
                                   [](TEmbeddedInfo &o, const QString &copy) { as(o).setPreviewImage(copy); }};
        if (use == TMediaUse::ReaderAssets) {
            // The app draws its own play button over the preview, wherever the video comes from.
            QList<TObjectMedia> files;
            if (fromFile)
                files.append({video.resourceFile(), false, QStringLiteral("embedded_video"),
                              ObjectMessages::CopyVideoFailed,
                              [](TEmbeddedInfo &o, const QString &copy) { as(o).setResourceFile(copy); }});
            files.append(preview);
            return files;
        }
        if (!fromFile)
            return {};
        // mergedImage() may compose a missing merged picture here before it is listed.
        return {PackagedMedia(video.resourceFile()), preview, PackagedMedia(video.mergedImage())};
    }
};
} // namespace

const TObjectKind &VideoKind()
{
    static const TVideoKind kind;
    return kind;
}
