/*
 * Adapts the shared media panel to audio objects. The constructor places the inherited "From the
 * website" box, path field and "..." button in a grid. The overrides route each read and write of
 * resource type and file to the audio info. They also point the file dialog at the stored audio
 * path setting and the audio filter.
 */
#include "ui/panels/audiopanel.h"

#include "settings/user.h"
#include "ui/panels/filefilters.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

namespace {
// Unchecked downcast: every caller must pass info that really is audio info.
const TAudioEmbeddedInfo &audio(const TEmbeddedInfo &info)
{
    return static_cast<const TAudioEmbeddedInfo &>(info);
}
} // namespace

TAudioPanel::TAudioPanel(TEditorContext &context, QWidget *parent)
    : TMediaPanel(context, QStringLiteral("Audio"), parent)
{
    auto *layout = new QGridLayout(this);
    layout->addWidget(fFromNet, 0, 0, 1, 3);
    layout->addWidget(new QLabel(tr("Audio file:"), this), 1, 0);
    layout->addWidget(fPath, 1, 1);
    layout->addWidget(fSelect, 1, 2);
    layout->setRowStretch(2, 1);
}

QString &TAudioPanel::rememberedFile() const
{
    // Returns a reference into the user settings object, not a copy, so the caller works on the
    // stored value itself.
    return UserSettings().embeddedAudioPath;
}

QString TAudioPanel::filter() const
{
    return AudioFileFilter;
}

TEmbeddedResourceType TAudioPanel::typeOf(const TEmbeddedInfo &info) const
{
    return audio(info).resourceType();
}

QString TAudioPanel::fileOf(const TEmbeddedInfo &info) const
{
    return audio(info).resourceFile();
}

void TAudioPanel::setType(TEmbeddedInfo &info, TEmbeddedResourceType type) const
{
    static_cast<TAudioEmbeddedInfo &>(info).setResourceType(type);
}

void TAudioPanel::setFile(TEmbeddedInfo &info, const QString &file) const
{
    static_cast<TAudioEmbeddedInfo &>(info).setResourceFile(file);
}
