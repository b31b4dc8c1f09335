/*
 * Builds one row of an icon picker into a caller's grid and keeps its preview and Default button
 * in step with the typed path. Typing, Browse and Default all change the line's text, and
 * textChanged leads to pathChanged. pathChanged reloads the preview, sets Default's state and
 * emits changed for the owning page. setEnabled and pathChanged share one rule for Default: it is
 * off while the edit is off, or while the path equals the default and that file exists.
 */
#include "ui/publish/iconchooser.h"

#include "import/pagesources.h"
#include "ui/publish/publishpage.h"
#include "ui/windowdialogs.h"

#include <QFileInfo>
#include <QGridLayout>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>

// The widgets are parented to parent, not to this object. Their grid columns are caption, path,
// Browse, Default, preview and note.
TIconChooser::TIconChooser(const QString &caption, const QString &note, QSize previewSize, const TNames &names,
                           QString defaultPath, QWidget *parent, QGridLayout *layout, int row, TWindowDialogs &dialogs)
    : QObject(parent), fDefaultPath(std::move(defaultPath)), fPreviewSize(previewSize), fDialogs(dialogs)
{
    fEdit = new QLineEdit(parent);
    fEdit->setObjectName(QLatin1String(names.edit));
    fBrowse = new QPushButton(tr("Browse..."), parent);
    fBrowse->setObjectName(QLatin1String(names.browse));
    fDefault = new QPushButton(tr("Default"), parent);
    fDefault->setObjectName(QLatin1String(names.useDefault));
    fPreview = new QLabel(parent);
    fPreview->setObjectName(QLatin1String(names.preview));
    fPreview->setFixedSize(previewSize);
    fPreview->setAlignment(Qt::AlignCenter);
    fPreview->setFrameShape(QFrame::StyledPanel);

    auto *label = new QLabel(caption, parent);
    label->setBuddy(fEdit);
    layout->addWidget(label, row, 0);
    layout->addWidget(fEdit, row, 1);
    layout->addWidget(fBrowse, row, 2);
    layout->addWidget(fDefault, row, 3);
    layout->addWidget(fPreview, row, 4, Qt::AlignCenter);
    layout->addWidget(new QLabel(note, parent), row, 5);

    connect(fEdit, &QLineEdit::textChanged, this, &TIconChooser::pathChanged);
    connect(fBrowse, &QPushButton::clicked, this, &TIconChooser::browse);
    connect(fDefault, &QPushButton::clicked, this, [this] { fEdit->setText(fDefaultPath); });
}

QString TIconChooser::path() const
{
    return fEdit->text();
}

void TIconChooser::setPath(const QString &path)
{
    fEdit->setText(path);
    pathChanged(); // also when the text was already there
}

bool TIconChooser::namesFile() const
{
    // True only for a non-empty path that names an existing regular file, so a folder or a missing
    // file gives false.
    return !path().isEmpty() && QFileInfo(path()).isFile();
}

void TIconChooser::setEnabled(bool enabled)
{
    fEdit->setEnabled(enabled);
    fBrowse->setEnabled(enabled);
    // Default keeps its own rule while enabled.
    fDefault->setEnabled(enabled && (!namesFile() || path() != fDefaultPath));
}

void TIconChooser::pathChanged()
{
    if (namesFile()) {
        // A file that can't be read as an image yields a null image and an empty preview. A
        // readable one is fitted inside the preview size, keeping its shape: a 96x96 icon shows at
        // 48x48 and a 100x50 one at 48x24.
        QImageReader reader(path());
        const QImage picture = reader.read();
        fPreview->setPixmap(picture.isNull() ? QPixmap()
                                             : QPixmap::fromImage(picture.scaled(fPreviewSize, Qt::KeepAspectRatio,
                                                                                 Qt::SmoothTransformation)));
        fDefault->setEnabled(fEdit->isEnabled() && path() != fDefaultPath);
    } else {
        fPreview->clear();
        fDefault->setEnabled(fEdit->isEnabled());
    }
    emit changed();
}

void TIconChooser::browse()
{
    const QString file = fDialogs.openFile(fEdit->window(), FolderOf(path()), ImageFileFilter, {});
    // An empty result, as from a cancelled dialog, leaves the path alone. A chosen file reaches
    // pathChanged through textChanged.
    if (!file.isEmpty())
        fEdit->setText(file);
}
