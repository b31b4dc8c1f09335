/*
 * Holds the controls and handlers shared by the audio and video pages; subclasses supply the
 * settings value, the filter, and the reads and writes of type and file. Ticking "From the
 * website" hides the "..." button, tells the subclass through fromNetShown and stores the source
 * type. A path that differs from the object's file is stored. fillMedia shows an object's values
 * in the same three controls.
 */
#include "ui/panels/mediapanel.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QToolButton>

TMediaPanel::TMediaPanel(TEditorContext &context, const QString &prefix, QWidget *parent)
    : TPropertyPanel(context, parent),
      fFromNet(new QCheckBox(tr("From the website"), this)),
      fPath(new QLineEdit(this)),
      fSelect(new QToolButton(this))
{
    setObjectName(prefix + QStringLiteral("Property"));
    fFromNet->setObjectName(QStringLiteral("chk%1FromNet").arg(prefix));
    fPath->setObjectName(QStringLiteral("edt%1Path").arg(prefix));
    fSelect->setObjectName(QStringLiteral("btnSel%1File").arg(prefix));
    fSelect->setText(QStringLiteral("..."));
    connect(fFromNet, &QCheckBox::clicked, this, [this](bool on) {
        fSelect->setVisible(!on);
        fromNetShown(on);
        edit<TEmbeddedInfo>(tr("Change media source"),
                            [&](TEmbeddedInfo &info) { setType(info, on ? ert_FromWeb : ert_FromFile); });
    });
    connect(fSelect, &QToolButton::clicked, this, &TMediaPanel::chooseMedia);
    connect(fPath, &QLineEdit::textChanged, this, [this](const QString &file) {
        // Comparing with the object's file keeps fillMedia's setText from writing back, and a null
        // object means nothing is selected.
        if (object() && file != fileOf(*object()))
            edit<TEmbeddedInfo>(
                tr("Change media file"), [&](TEmbeddedInfo &info) { setFile(info, file); }, fPath->objectName());
    });
}

void TMediaPanel::chooseMedia()
{
    const QString file = chooseFile(rememberedFile(), filter());
    // A cancelled dialog gives an empty name and leaves the path as it was; otherwise the
    // textChanged handler stores the new file.
    if (!file.isEmpty())
        fPath->setText(file);
}

void TMediaPanel::fillMedia(const TEmbeddedInfo &info)
{
    const bool fromNet = typeOf(info) == ert_FromWeb;
    fFromNet->setChecked(fromNet);
    fSelect->setVisible(!fromNet);
    fromNetShown(fromNet);
    fPath->setText(fileOf(info));
}
