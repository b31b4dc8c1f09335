/*
 * The Basic tab edits whether a cover is added, the cover image path and the text direction, and
 * shows the cover in the preview. The add-cover box and the direction buttons store their values
 * on clicks, so fill's programmatic changes to them record nothing. The cover edit stores through
 * coverTyped on each text change, which fill blocks. The orientation and flip-audio widgets are
 * filled but hidden. browseCover does nothing while fDialogs is null.
 */
#include "ui/cover/basictab.h"

#include "app/folders.h"
#include "import/pagesources.h"
#include "model/projectsettings.h"
#include "ui/cover/covereditor.h"
#include "ui/cover/phonepreview.h"
#include "ui/windowdialogs.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

TBasicTab::TBasicTab(TCoverEditor &editor, TPhonePreview &preview, QWidget *parent) : TCoverTab(editor, preview, parent)
{
    setObjectName(QStringLiteral("tsBasic"));
    chkAddCover = new QCheckBox(tr("Add cover to magazine"), this);
    chkAddCover->setObjectName(QStringLiteral("chkAddCover"));
    edtCoverImage = new QLineEdit(this);
    edtCoverImage->setObjectName(QStringLiteral("edtCoverImage"));
    auto *btnSelCoverImage = new QPushButton(tr("Browse"), this);
    btnSelCoverImage->setObjectName(QStringLiteral("btnSelCoverImage"));
    auto *rgDirection = new QGroupBox(tr("Text direction"), this);
    rgDirection->setObjectName(QStringLiteral("rgDirection"));
    rbLeftToRight = new QRadioButton(tr("Left to right"), rgDirection);
    rbLeftToRight->setObjectName(QStringLiteral("rbLeftToRight"));
    rbRightToLeft = new QRadioButton(tr("Right to left"), rgDirection);
    rbRightToLeft->setObjectName(QStringLiteral("rbRightToLeft"));
    auto *directions = new QVBoxLayout(rgDirection);
    directions->addWidget(rbLeftToRight);
    directions->addWidget(rbRightToLeft);

    // Filled from the settings but never shown: the app keeps its own defaults for these.
    chkLockOrientation = new QCheckBox(tr("Lock orientation"), this);
    chkLockOrientation->setObjectName(QStringLiteral("chkLockOrientation"));
    auto *grpLockOrientation = new QGroupBox(this);
    grpLockOrientation->setObjectName(QStringLiteral("grpLockOrientation"));
    rbKeepVertical = new QRadioButton(tr("Keep vertical"), grpLockOrientation);
    rbKeepHorizontal = new QRadioButton(tr("Keep horizontal"), grpLockOrientation);
    chkNeedFlipAudio = new QCheckBox(tr("Need flip audio"), this);
    chkNeedFlipAudio->setObjectName(QStringLiteral("chkNeedFlipAudio"));
    for (QWidget *hidden : std::initializer_list<QWidget *>{chkLockOrientation, grpLockOrientation, chkNeedFlipAudio})
        hidden->hide();

    auto *coverRow = new QHBoxLayout;
    coverRow->addWidget(new QLabel(tr("Cover:"), this));
    coverRow->addWidget(edtCoverImage, 1);
    coverRow->addWidget(btnSelCoverImage);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(chkAddCover);
    layout->addLayout(coverRow);
    layout->addWidget(rgDirection);
    layout->addStretch();

    // clicked, not toggled: it fires only on user clicks, so setChecked in fill stores nothing.
    connect(chkAddCover, &QCheckBox::clicked, this,
            [this](bool on) { fEditor.edit([on](TProjectSettings &v) { v.addCover = on; }); });
    connect(edtCoverImage, &QLineEdit::textChanged, this, [this](const QString &path) {
        // The preview shows every typed path, even one that coverTyped will not store.
        fPreview.setCover(path);
        coverTyped();
    });
    connect(btnSelCoverImage, &QPushButton::clicked, this, &TBasicTab::browseCover);
    // Both buttons share one handler that reads which one is checked. 1 means right to left and 0
    // means left to right, matching fill.
    for (QRadioButton *button : {rbLeftToRight, rbRightToLeft})
        connect(button, &QRadioButton::clicked, this, [this] {
            const int direction = rbRightToLeft->isChecked() ? 1 : 0;
            fEditor.edit([direction](TProjectSettings &v) { v.textDirection = direction; });
        });
}

void TBasicTab::fill()
{
    const TProjectSettings &values = fEditor.values();
    // Only the cover edit needs a blocker: the other widgets store on clicked, which setChecked
    // does not emit.
    QSignalBlocker blockCover(edtCoverImage);
    chkAddCover->setChecked(values.addCover);
    edtCoverImage->setText(values.coverPath);
    // Set directly because the blocked edit emits no textChanged to do it.
    fPreview.setCover(values.coverPath);
    chkLockOrientation->setChecked(values.lockOrientation);
    (values.orientationType == 1 ? rbKeepHorizontal : rbKeepVertical)->setChecked(true);
    chkNeedFlipAudio->setChecked(values.needAudio);
    (values.textDirection == 1 ? rbRightToLeft : rbLeftToRight)->setChecked(true);
}

void TBasicTab::coverTyped()
{
    // A path to a missing file is shown but not stored.
    const QString path = edtCoverImage->text();
    // Example: while "C:\a.png" is being typed, the partial "C:\a" names no file and is skipped,
    // and the finished path is stored. Clearing the field stores an empty path.
    if (!path.isEmpty() && !QFileInfo(path).isFile())
        return;
    fEditor.edit([path](TProjectSettings &v) { v.coverPath = path; }, QStringLiteral("coverPath"));
}

void TBasicTab::browseCover()
{
    // Without a dialog service the Browse button does nothing.
    if (!fDialogs)
        return;
    const QString current = edtCoverImage->text();
    // Opens in the folder of the current path, or at the service's default when the field is
    // empty. The chosen file goes into the edit, whose textChanged stores it.
    const QString file = fDialogs->openFile(window(), current.isEmpty() ? QString() : QFileInfo(current).absolutePath(),
                                            ImageFileFilter, {});
    if (!file.isEmpty())
        edtCoverImage->setText(file);
}
