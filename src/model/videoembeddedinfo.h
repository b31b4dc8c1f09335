#pragma once

#include "model/embeddedinfo.h"

// A video player. Its look on the page is the preview picture with a play button on it
// (the "merged" picture), generated into the temp work folder.
class TVideoEmbeddedInfo : public TEmbeddedInfo {
public:
    // Plain field copies; nothing is regenerated.
    void Copy(const TVideoEmbeddedInfo &info);

    TEmbeddedResourceType resourceType() const { return FresourceType; }
    const QString &resourceFile() const { return FresourceFile; }
    const QString &previewImage() const { return FpreviewImage; }
    // The merged picture, regenerated under the same path when its file has gone;
    // the video placeholder picture when there is none.
    QString mergedImage();
    // The stored path as it is, without any regeneration.
    const QString &storedMergedImage() const { return FmergedImage; }

    void setResourceType(TEmbeddedResourceType value) { FresourceType = value; }
    void setResourceFile(const QString &value) { FresourceFile = value; }
    // Plain stores: nothing is regenerated.
    void setPreviewImage(const QString &value) { FpreviewImage = value; }
    void setMergedImage(const QString &value) { FmergedImage = value; }

    // The preview a person chose: a different, existing file regenerates the merged picture
    // (throws TAppError when the picture cannot be made; the fields then stay as they were).
    void ChoosePreviewImage(const QString &value);

    // Composes previewImage with the play button and saves it as PNG at the merged path
    // (a new path in the temp work folder the first time). Throws TAppError on failure.
    void MakeMergedImage();

private:
    TEmbeddedResourceType FresourceType = ert_FromFile;
    QString FresourceFile;
    QString FpreviewImage;
    QString FmergedImage;
};
