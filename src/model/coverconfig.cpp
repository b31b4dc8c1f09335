/*
 * Builds one build's cover snapshot by copying the project's cover, orientation, audio,
 * reader-text and author fields and wrapping the custom properties.
 */
#include "model/coverconfig.h"

#include "model/projectsettings.h"

TCoverConfig MakeCoverConfig(const TProjectSettings &user, const TCustomInfoList &customProperties)
{
    TCoverConfig config;
    config.addCover = user.addCover;
    config.showAuthor = user.showAuthor;
    config.showBlog = user.showBlog;
    config.showContact = user.showContact;
    config.coverPath = user.coverPath;
    config.lockOrientation = user.lockOrientation;
    config.orientationType = user.orientationType;
    config.needAudio = user.needAudio;
    // One assignment fills every field of the TReaderTexts base from user.
    static_cast<TReaderTexts &>(config) = user;
    config.author = user.author;
    config.website = user.website;
    config.description = user.description;
    config.blog_url = user.blog_url;
    config.contact_email = user.contact_email;
    // The snapshot holds its own list, so later edits to customProperties do not reach it.
    config.customConfig = std::make_shared<TCustomContent>(customProperties);
    return config;
}
