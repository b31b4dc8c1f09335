/*
 * Keeps a video object's fields and composes its merged preview: the preview picture with the play
 * button drawn square at its centre, saved as PNG. mergedImage() recomposes it when the stored
 * file has gone but the preview remains, and otherwise returns the placeholder path.
 * ChoosePreviewImage composes it as soon as an existing new preview is picked.
 */
#include "model/videoembeddedinfo.h"

#include "app/apperror.h"
#include "app/folders.h"
#include "app/numbers.h"
#include "app/paths.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QPainter>

namespace {
bool fileExists(const QString &path)
{
    return !path.isEmpty() && QFileInfo(path).isFile();
}
} // namespace

void TVideoEmbeddedInfo::Copy(const TVideoEmbeddedInfo &info)
{
    TEmbeddedInfo::Copy(info);
    FresourceType = info.FresourceType;
    FresourceFile = info.FresourceFile;
    FpreviewImage = info.FpreviewImage;
    FmergedImage = info.FmergedImage;
}

QString TVideoEmbeddedInfo::mergedImage()
{
    if (FmergedImage.isEmpty())
        return VideoPlaceholderImage();
    if (fileExists(FmergedImage))
        return FmergedImage;
    if (fileExists(FpreviewImage)) {
        // Only TAppError falls back to the placeholder; other exceptions pass to the caller.
        try {
            MakeMergedImage();
            return FmergedImage;
        } catch (const TAppError &) {
            // The placeholder stands in until a preview can be composed.
        }
    }
    return VideoPlaceholderImage();
}

void TVideoEmbeddedInfo::ChoosePreviewImage(const QString &value)
{
    if (value == FpreviewImage || !fileExists(value)) {
        FpreviewImage = value;
        return;
    }
    const QString oldPreview = FpreviewImage;
    FpreviewImage = value;
    try {
        MakeMergedImage();
    } catch (...) {
        // The old preview comes back on any failure; the merged path is unchanged, since
        // MakeMergedImage assigns it only after saving.
        FpreviewImage = oldPreview;
        throw;
    }
}

void TVideoEmbeddedInfo::MakeMergedImage()
{
    QImage preview(FpreviewImage);
    if (preview.isNull())
        throw TAppError(QStringLiteral("The preview picture %1 cannot be read.").arg(FpreviewImage));
    QImage button(PlayButtonImage());
    if (button.isNull())
        throw TAppError(QStringLiteral("The play button picture %1 cannot be read.").arg(PlayButtonImage()));

    const int width = preview.width();
    const int height = preview.height();
    // For a 640x480 preview the button is 160 pixels square at (240, 160); a preview under 3
    // pixels high gets no button.
    const int side = height / 3;
    QImage merged = preview.convertToFormat(QImage::Format_ARGB32);
    if (side > 0) {
        QPainter painter(&merged);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(QRect((width - side) / 2, (height - side) / 2, side, side), button);
    }

    // An existing merged path is overwritten in place; otherwise a new GUID-named PNG goes into
    // the temp work folder.
    QString target = FmergedImage;
    if (target.isEmpty()) {
        QDir().mkpath(TempWorkFolder());
        target = TempWorkFolder() + NewGuidText() + QStringLiteral(".png");
    }
    if (!merged.save(target, "PNG"))
        throw TAppError(QStringLiteral("The video preview %1 cannot be written.").arg(target));
    FmergedImage = target;
}
