/*
 * Builds the GIF property page and writes its edits back to the selected GIF object. Choosing a
 * file only sets the path field; the field's change handler compares it with the object's file
 * and, if they differ, stores it and reloads the frames while a red notice is shown. Transparency
 * and the hidden interval control each write their own value through edit. fillFrom copies the
 * object's values back into the controls, and the path comparison keeps that refill from writing
 * anything.
 */
#include "ui/panels/gifpanel.h"

#include "app/prompter.h"
#include "model/gifembeddedinfo.h"
#include "settings/user.h"
#include "ui/panels/filefilters.h"
#include "ui/panels/transparencyfield.h"
#include "ui/panels/updown.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

TGifPanel::TGifPanel(TEditorContext &context, QWidget *parent)
    : TPropertyPanel(context, parent),
      edtGifPath(new QLineEdit(this)),
      btnSelGifPath(new QToolButton(this)),
      lblExtracting(new QLabel(tr("Extracting, please wait..."), this)),
      fTransparency(new TTransparencyField(QStringLiteral("Gif"), this)),
      lblInterval(new QLabel(tr("Interval:"), this)),
      edtGifInterval(new QLineEdit(this))
{
    setObjectName(QStringLiteral("GifProperty"));
    udGifInterval = new TUpDown(edtGifInterval, 10, 1000, 10, this);
    // Each widget gets a fixed object name so it can be found by name.
    for (auto [widget, name] : {std::pair<QWidget *, const char *>{edtGifPath, "edtGifPath"},
                                {btnSelGifPath, "btnSelGifPath"},
                                {lblExtracting, "lblExtracting"},
                                {lblInterval, "lblInterval"},
                                {edtGifInterval, "edtGifInterval"},
                                {udGifInterval, "udGifInterval"}})
        widget->setObjectName(QLatin1String(name));
    btnSelGifPath->setText(QStringLiteral("..."));
    lblExtracting->setStyleSheet(QStringLiteral("color: red;"));
    lblExtracting->hide();
    // Start value before any object is shown; fillFrom replaces it with the object's interval.
    udGifInterval->setValue(100);
    for (QWidget *hidden : {static_cast<QWidget *>(lblInterval), static_cast<QWidget *>(edtGifInterval),
                            static_cast<QWidget *>(udGifInterval)})
        hidden->hide();

    auto *layout = new QGridLayout(this);
    layout->addWidget(new QLabel(tr("Image path:"), this), 0, 0);
    layout->addWidget(edtGifPath, 0, 1);
    layout->addWidget(btnSelGifPath, 0, 2);
    layout->addWidget(lblExtracting, 1, 0, 1, 3);
    layout->addWidget(fTransparency, 2, 0, 1, 3);
    layout->addWidget(lblInterval, 3, 0);
    layout->addWidget(edtGifInterval, 3, 1);
    layout->addWidget(udGifInterval, 3, 2);
    layout->setRowStretch(4, 1);

    connect(btnSelGifPath, &QToolButton::clicked, this, &TGifPanel::chooseGif);
    connect(edtGifPath, &QLineEdit::textChanged, this, &TGifPanel::gifChanged);
    connect(fTransparency, &TTransparencyField::changed, this, [this](int value) {
        edit<TGifEmbeddedInfo>(
            tr("Change transparency"), [&](TGifEmbeddedInfo &g) { g.setTransparency(value); },
            QStringLiteral("transparency"));
    });
    connect(udGifInterval, &TUpDown::clicked, this, [this] {
        // The value is read before edit, so the lambda captures a plain int rather than the
        // control.
        const int interval = udGifInterval->value();
        edit<TGifEmbeddedInfo>(tr("Change interval"), [&](TGifEmbeddedInfo &g) { g.setInterval(interval); });
    });
}

void TGifPanel::chooseGif()
{
    const QString file = chooseFile(UserSettings().embeddedGifPath, GifFileFilter);
    // An empty name means no file was chosen, so nothing changes.
    if (file.isEmpty())
        return;
    QImageReader reader(file);
    // An unreadable file is still taken; the warning appears only when a prompter is set, and
    // otherwise the choice is silent.
    if (!reader.canRead() && fContext.prompter)
        fContext.prompter->tell(tr("The GIF animation cannot be read; its placeholder is shown:\n%1").arg(file),
                                TPrompter::Kind::Warning);
    // Setting the text fires textChanged and so gifChanged, which makes the actual edit; this
    // method never writes the object itself.
    edtGifPath->setText(file);
}

void TGifPanel::gifChanged(const QString &file)
{
    const auto *gif = static_cast<const TGifEmbeddedInfo *>(object());
    // object() is null when nothing is selected; the equality check stops a second write when
    // fillFrom sets the object's own file.
    if (!gif || file == gif->resourceFile())
        return;
    lblExtracting->show();
    // Lets the notice paint before the slow frame refresh; user input is excluded so no click can
    // start another edit in the meantime.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    // The file and its frames change in one edit, so the object never holds a new file with old
    // frames.
    edit<TGifEmbeddedInfo>(tr("Change GIF animation"), [&](TGifEmbeddedInfo &g) {
        g.setResourceFile(file);
        g.RefreshFrames();
    });
    lblExtracting->hide();
}

void TGifPanel::fillFrom(const TEmbeddedInfo &info)
{
    const auto &gif = static_cast<const TGifEmbeddedInfo &>(info);
    // Fires gifChanged, which returns at once because the text equals the object's file.
    edtGifPath->setText(gif.resourceFile());
    fTransparency->setValue(gif.transparency());
    udGifInterval->setValue(gif.interval());
}
