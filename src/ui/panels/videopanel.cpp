/*
 * Property page for a video object, built on TMediaPanel, whose fFromNet, fPath and fSelect
 * controls are placed in this panel's grid. The overrides hand TMediaPanel the video's resource
 * type and file, the remembered path and the file filter. On top of that, the page adds a
 * preview-image field, whose change becomes one undoable step. It also adds an example text shown
 * only while fromNetShown(true).
 */
#include "ui/panels/videopanel.h"

#include "app/apperror.h"
#include "app/prompter.h"
#include "model/videoembeddedinfo.h"
#include "settings/user.h"
#include "ui/panels/filefilters.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QToolButton>

namespace {
// The cast relies on the object being a TVideoEmbeddedInfo.
const TVideoEmbeddedInfo &video(const TEmbeddedInfo &info)
{
    return static_cast<const TVideoEmbeddedInfo &>(info);
}
const QString ExampleAddress = QStringLiteral("https://www.example.com/videos/magazine-trailer.mp4");
} // namespace

TVideoPanel::TVideoPanel(TEditorContext &context, QWidget *parent)
    : TMediaPanel(context, QStringLiteral("Video"), parent),
      edtPreviewImage(new QLineEdit(this)),
      btnPreviewImage(new QToolButton(this)),
      lblVideoExample(new QLabel(tr("For example:"), this)),
      mmoVideoExample(new QPlainTextEdit(ExampleAddress, this))
{
    edtPreviewImage->setObjectName(QStringLiteral("edtPreviewImage"));
    btnPreviewImage->setObjectName(QStringLiteral("btnPreviewImage"));
    lblVideoExample->setObjectName(QStringLiteral("lblVideoExample"));
    mmoVideoExample->setObjectName(QStringLiteral("mmoVideoExample"));
    btnPreviewImage->setText(QStringLiteral("..."));
    mmoVideoExample->setReadOnly(true);
    mmoVideoExample->setMaximumHeight(50);

    auto *layout = new QGridLayout(this);
    layout->addWidget(new QLabel(tr("Preview image:"), this), 0, 0);
    layout->addWidget(edtPreviewImage, 0, 1);
    layout->addWidget(btnPreviewImage, 0, 2);
    // The from-net control spans all three columns of row 1.
    layout->addWidget(fFromNet, 1, 0, 1, 3);
    layout->addWidget(new QLabel(tr("Video file:"), this), 2, 0);
    layout->addWidget(fPath, 2, 1);
    layout->addWidget(fSelect, 2, 2);
    layout->addWidget(lblVideoExample, 3, 0, 1, 3);
    layout->addWidget(mmoVideoExample, 4, 0, 1, 3);
    // The stretch below the last row keeps the rows together at the top.
    layout->setRowStretch(5, 1);
    // The example text stays hidden until the web-address choice is shown.
    fromNetShown(false);

    connect(btnPreviewImage, &QToolButton::clicked, this, [this] {
        // The dialog starts in the folder of the last chosen preview image, and a chosen file
        // becomes the new remembered one.
        const QString file = chooseFile(UserSettings().embeddedPreviewImage, ImageFileFilter);
        if (!file.isEmpty())
            edtPreviewImage->setText(file);
    });
    // Raised by typing, by the browse button and by setText in fillFrom. Filling and an unchanged
    // path record nothing.
    connect(edtPreviewImage, &QLineEdit::textChanged, this, &TVideoPanel::previewChanged);
}

void TVideoPanel::previewChanged(const QString &file)
{
    // Nothing happens without a selected object or when the path equals the stored preview.
    if (!object() || file == video(*object()).previewImage())
        return;
    // A TAppError thrown from the edit is turned into a warning instead of leaving the handler.
    try {
        edit<TVideoEmbeddedInfo>(tr("Change preview"), [&](TVideoEmbeddedInfo &v) {
            // A new merged picture of its own, so undo finds the old one as it was.
            v.setMergedImage({});
            v.ChoosePreviewImage(file);
        });
    } catch (const TAppError &error) {
        // Without a prompter, the error is not shown.
        if (fContext.prompter)
            fContext.prompter->tell(error.text(), TPrompter::Kind::Warning);
    }
}

void TVideoPanel::fromNetShown(bool on)
{
    lblVideoExample->setVisible(on);
    mmoVideoExample->setVisible(on);
}

void TVideoPanel::fillFrom(const TEmbeddedInfo &info)
{
    // The shared media controls are filled first, then the preview path.
    fillMedia(info);
    edtPreviewImage->setText(video(info).previewImage());
}

QString &TVideoPanel::rememberedFile() const
{
    // A reference into the user settings, so a chosen video file updates the remembered path
    // there.
    return UserSettings().embeddedVideoPath;
}

QString TVideoPanel::filter() const
{
    return VideoFileFilter;
}

TEmbeddedResourceType TVideoPanel::typeOf(const TEmbeddedInfo &info) const
{
    return video(info).resourceType();
}

QString TVideoPanel::fileOf(const TEmbeddedInfo &info) const
{
    return video(info).resourceFile();
}

void TVideoPanel::setType(TEmbeddedInfo &info, TEmbeddedResourceType type) const
{
    static_cast<TVideoEmbeddedInfo &>(info).setResourceType(type);
}

void TVideoPanel::setFile(TEmbeddedInfo &info, const QString &file) const
{
    static_cast<TVideoEmbeddedInfo &>(info).setResourceFile(file);
}
