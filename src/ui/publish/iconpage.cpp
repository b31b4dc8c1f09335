/*
 * Lays out the page for the app's three icons, each a TIconChooser, plus a radio choice for the
 * thumbnail, and turns their state into the hint that gates Next. load fills the choosers and the
 * choice, and the getters read them back. Every chooser change or thumbnail switch is passed on as
 * the page's changed signal. The thumbnail chooser is editable only while the second radio button
 * is checked, and only then is its path checked.
 */
#include "ui/publish/iconpage.h"

#include "app/folders.h"
#include "app/messages.h"
#include "publish/publishmessages.h"
#include "ui/publish/iconchooser.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {
// ProgramFolder's result is joined directly to the relative resource path, with no separator
// added.
QString DefaultIcon(const char *name)
{
    return ProgramFolder() + QStringLiteral("Resources/Tessaly/res/drawable/") + QLatin1String(name);
}

QRadioButton *NamedRadio(const QString &text, const char *name, QWidget *parent)
{
    auto *button = new QRadioButton(text, parent);
    button->setObjectName(QLatin1String(name));
    return button;
}
} // namespace

TSetIconPage::TSetIconPage(TWindowDialogs &dialogs, QWidget *parent) : TPublishPage(parent)
{
    setObjectName(QStringLiteral("SetIcon"));
    auto *grid = new QGridLayout;
    // Grid rows: application 0, loading 1, the thumbnail caption and radio column 2, and the
    // thumbnail chooser 3, which has no caption of its own.
    fApplication = new TIconChooser(tr("Application icon:"), QStringLiteral("(96x96)"), QSize(48, 48),
                                    {"edtApplicationIcon", "btnApplicationIcon", "btnDelAppIcon", "imgMiddleIcon"},
                                    DefaultIcon("icon.png"), this, grid, 0, dialogs);
    fLoading = new TIconChooser(tr("Loading icon:"), QStringLiteral("(32X32)"), QSize(32, 32),
                                {"edtLoadingIcon", "btnLoadingIcon", "btnDelLoadIcon", "imgLowIcon"},
                                DefaultIcon("load.png"), this, grid, 1, dialogs);

    rbCreateThumb = NamedRadio(tr("Create thumbnail icons."), "rbCreateThumb", this);
    rbDoNotCreateThumb = NamedRadio(tr("Use default thumbnail icon."), "rbDoNotCreateThumb", this);
    rbDoNotShowThumb = NamedRadio(tr("Do not show thumbnail icon."), "rbDoNotShowThumb", this);
    rbCreateThumb->setChecked(true);
    auto *choices = new QButtonGroup(this);
    auto *choiceColumn = new QVBoxLayout;
    for (QRadioButton *button : {rbCreateThumb, rbDoNotCreateThumb, rbDoNotShowThumb}) {
        choices->addButton(button);
        choiceColumn->addWidget(button);
    }
    grid->addWidget(new QLabel(tr("Thumbnail icon:"), this), 2, 0, Qt::AlignTop);
    // The radio column spans five columns, starting at the path column.
    grid->addLayout(choiceColumn, 2, 1, 1, 5);
    fThumbnail = new TIconChooser(QString(), QStringLiteral("(40X50)"), QSize(40, 50),
                                  {"edtThumbnailIcon", "btnThumbnailIcon", "btnDelThumbIcon", "imgHighIcon"},
                                  DefaultIcon("thumbnail.png"), this, grid, 3, dialogs);
    grid->setColumnStretch(1, 1);

    auto *layout = new QVBoxLayout(this);
    auto *intro = new QLabel(tr("Set application icon,loading icon and thumbnail icon."), this);
    intro->setObjectName(QStringLiteral("lblIconHint"));
    layout->addWidget(intro);
    layout->addSpacing(8);
    layout->addLayout(grid);
    layout->addStretch();

    for (TIconChooser *chooser : {fApplication, fLoading, fThumbnail})
        connect(chooser, &TIconChooser::changed, this, &TPublishPage::changed);
    // buttonToggled fires for the button turned off and for the one turned on. Reacting only to
    // the latter runs the handler once per switch.
    connect(choices, &QButtonGroup::buttonToggled, this, [this](QAbstractButton *, bool on) {
        if (on)
            thumbnailChoiceChanged();
    });
    // The first button was checked before this connection existed, so the starting state is
    // applied by hand.
    thumbnailChoiceChanged();
}

void TSetIconPage::load(const QString &loadingIcon, const QString &applicationIcon, const QString &thumbnailIcon,
                        int createThumbnail)
{
    // An empty saved path falls back to that chooser's own default icon file.
    const auto orDefault = [](const QString &path, const TIconChooser *chooser) {
        return path.isEmpty() ? chooser->defaultPath() : path;
    };
    fLoading->setPath(orDefault(loadingIcon, fLoading));
    fApplication->setPath(orDefault(applicationIcon, fApplication));
    fThumbnail->setPath(orDefault(thumbnailIcon, fThumbnail));
    (createThumbnail == 1   ? rbDoNotCreateThumb
     : createThumbnail == 2 ? rbDoNotShowThumb
                            : rbCreateThumb)
        ->setChecked(true);
    // Called directly because checking an already checked button emits no toggle. Codes: 1 picks
    // the second button, 2 the third, and any other value, such as 0 or 7, the first.
    thumbnailChoiceChanged();
}

QString TSetIconPage::loadingIcon() const
{
    return fLoading->path();
}

QString TSetIconPage::applicationIcon() const
{
    return fApplication->path();
}

QString TSetIconPage::thumbnailIcon() const
{
    return fThumbnail->path();
}

int TSetIconPage::createThumbnail() const
{
    // The reverse of load's mapping, except that any unknown code read in comes back as 0.
    return rbDoNotCreateThumb->isChecked() ? 1 : rbDoNotShowThumb->isChecked() ? 2 : 0;
}

void TSetIconPage::thumbnailChoiceChanged()
{
    // Only the second button's option uses a chosen thumbnail file; the other two grey the row
    // out.
    fThumbnail->setEnabled(rbDoNotCreateThumb->isChecked());
    emit changed();
}

QString TSetIconPage::hint() const
{
    // Checks run in the order loading, application, thumbnail, and the first failure gives the
    // only message. For example, an empty loading path hides a missing application icon until it
    // is filled.
    QString text;
    if (fLoading->path().isEmpty())
        text = Msg(PublishMessages::ChooseLoadingPicture);
    else if (!fLoading->namesFile())
        text = Msg(PublishMessages::LoadingPictureMissing);
    if (text.isEmpty()) {
        if (fApplication->path().isEmpty())
            text = Msg(PublishMessages::ChooseApplicationIcon);
        else if (!fApplication->namesFile())
            text = Msg(PublishMessages::ApplicationIconMissing);
    }
    // The thumbnail path is checked only while its chooser is enabled.
    if (text.isEmpty() && rbDoNotCreateThumb->isChecked()) {
        if (fThumbnail->path().isEmpty())
            text = Msg(PublishMessages::ChooseThumbnailIcon);
        else if (!fThumbnail->namesFile())
            text = Msg(PublishMessages::ThumbnailIconMissing);
    }
    return text;
}

bool TSetIconPage::canGoNext() const
{
    // Next follows exactly the checks that give the hints.
    return hint().isEmpty();
}
