#pragma once

#include "model/custominfo.h"
#include "model/readertexts.h"

#include <QString>

#include <memory>

// Snapshot of the cover and information settings handed to one build.
struct TCoverConfig : TReaderTexts {
    QString author;
    bool needAudio = false;
    QString blog_url;
    bool lockOrientation = false;
    QString coverPath;
    int orientationType = 0; // 0 vertical, 1 horizontal
    QString description;
    QString contact_email;
    QString website;
    std::shared_ptr<TCustomContent> customConfig;
    bool showContact = false;
    bool showBlog = false;
    bool showAuthor = false;
    bool addCover = false;
};

struct TProjectSettings;

// A snapshot of the project settings and the given custom properties.
TCoverConfig MakeCoverConfig(const TProjectSettings &user, const TCustomInfoList &customProperties);
