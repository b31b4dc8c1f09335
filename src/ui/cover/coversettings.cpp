/*
 * Builds the cover settings page: a phone preview beside three show-flag checkboxes and five
 * settings tabs, all sharing one TCoverEditor and the one preview. Clicking a show flag sends an
 * undoable edit, then hides or shows the matching tab and preview button. The preview buttons
 * switch the tabs, and the tabs switch the preview screen. fillFields refreshes every tab, the
 * flags and the layout from the editor's values, both on FillCoverSettings and whenever the editor
 * reports a change made elsewhere.
 */
#include "ui/cover/coversettings.h"

#include "model/projectsettings.h"
#include "ui/cover/addresstab.h"
#include "ui/cover/authortab.h"
#include "ui/cover/basictab.h"
#include "ui/cover/covereditor.h"
#include "ui/cover/internationaltab.h"
#include "ui/cover/phonepreview.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QVBoxLayout>

TCoverSettings::TCoverSettings(TCoverEditor &editor, QWidget *parent) : QWidget(parent), fEditor(editor)
{
    setObjectName(QStringLiteral("frmCoverSettings"));
    fPreview = new TPhonePreview(this);
    chkShowAuthor = new QCheckBox(tr("Author"), this);
    chkShowAuthor->setObjectName(QStringLiteral("chkShowAuthor"));
    chkShowBlog = new QCheckBox(tr("Blog"), this);
    chkShowBlog->setObjectName(QStringLiteral("chkShowBlog"));
    chkShowContact = new QCheckBox(tr("Contact"), this);
    chkShowContact->setObjectName(QStringLiteral("chkShowContact"));
    // Checked only until fillFields sets them from the values.
    for (QCheckBox *check : {chkShowAuthor, chkShowBlog, chkShowContact})
        check->setChecked(true);

    pgcSetting = new QTabWidget(this);
    pgcSetting->setObjectName(QStringLiteral("pgcSetting"));
    fBasic = new TBasicTab(editor, *fPreview, pgcSetting);
    fInternational = new TInternationalTab(editor, *fPreview, pgcSetting);
    fAuthor = new TAuthorTab(editor, *fPreview, pgcSetting);
    fBlog = MakeBlogTab(editor, *fPreview, pgcSetting);
    fContact = MakeContactTab(editor, *fPreview, pgcSetting);
    pgcSetting->addTab(fBasic, tr("Basic"));
    pgcSetting->addTab(fInternational, tr("International"));
    pgcSetting->addTab(fAuthor, tr("Author"));
    pgcSetting->addTab(fBlog, tr("Blog"));
    pgcSetting->addTab(fContact, tr("Contact"));

    auto *flags = new QHBoxLayout;
    for (QCheckBox *check : {chkShowAuthor, chkShowBlog, chkShowContact})
        flags->addWidget(check);
    flags->addStretch();
    auto *right = new QVBoxLayout;
    right->addLayout(flags);
    right->addWidget(pgcSetting, 1);
    auto *layout = new QHBoxLayout(this);
    layout->addWidget(fPreview, 0, Qt::AlignTop);
    layout->addLayout(right, 1);

    // clicked, unlike toggled, fires only for the user's clicks, so the setChecked calls in
    // fillFields send no edits.
    connect(chkShowAuthor, &QCheckBox::clicked, this,
            [this] { showFlagClicked(chkShowAuthor, &TProjectSettings::showAuthor, fAuthor); });
    connect(chkShowBlog, &QCheckBox::clicked, this,
            [this] { showFlagClicked(chkShowBlog, &TProjectSettings::showBlog, fBlog); });
    connect(chkShowContact, &QCheckBox::clicked, this,
            [this] { showFlagClicked(chkShowContact, &TProjectSettings::showContact, fContact); });
    connect(pgcSetting, &QTabWidget::currentChanged, this, &TCoverSettings::settingsTabChanged);
    connect(fPreview, &TPhonePreview::buttonClicked, this, [this](TPhonePreview::TScreen screen) {
        // Maps a preview screen to a tab index; International (tab 1) has no screen, so the Author
        // screen 1 opens tab 2, Blog 2 opens tab 3 and Contact 3 opens tab 4.
        static const int tabs[] = {0, 2, 3, 4}; // Basic, Author, Blog, Contact
        pgcSetting->setCurrentIndex(tabs[screen]);
        // Set here as well, because currentChanged does not fire when the tab is already current.
        fPreview->showScreen(screen);
    });
    connect(fPreview, &TPhonePreview::openRequested, this, &TCoverSettings::openRequested);
    // An undo or redo shows its values where they are, on the tab in view.
    connect(&editor, &TCoverEditor::valuesReplaced, this, &TCoverSettings::fillFields);
}

void TCoverSettings::setPrompter(TPrompter *prompter)
{
    fAuthor->setPrompter(prompter);
}

void TCoverSettings::setDialogs(TWindowDialogs *dialogs)
{
    fBasic->setDialogs(dialogs);
}

void TCoverSettings::FillCoverSettings()
{
    // A full refill starts on Basic; fillFields alone, as after an undo, keeps the current tab.
    pgcSetting->setCurrentWidget(fBasic);
    fillFields();
}

void TCoverSettings::fillFields()
{
    for (TCoverTab *tab : std::initializer_list<TCoverTab *>{fBasic, fInternational, fAuthor, fBlog, fContact})
        tab->fill();
    fAuthor->fillCustomProperties();
    const TProjectSettings &values = fEditor.values();
    chkShowAuthor->setChecked(values.showAuthor);
    chkShowBlog->setChecked(values.showBlog);
    chkShowContact->setChecked(values.showContact);
    LayoutPreviewButtons();
}

void TCoverSettings::LayoutPreviewButtons()
{
    const TProjectSettings &values = fEditor.values();
    // setTabVisible keeps each tab's index, so the index table in the preview button handler still
    // holds while tabs are hidden.
    pgcSetting->setTabVisible(pgcSetting->indexOf(fAuthor), values.showAuthor);
    pgcSetting->setTabVisible(pgcSetting->indexOf(fBlog), values.showBlog);
    pgcSetting->setTabVisible(pgcSetting->indexOf(fContact), values.showContact);
    fPreview->layoutButtons(values.showAuthor, values.showBlog, values.showContact);
}

void TCoverSettings::showFlagClicked(QCheckBox *check, bool TProjectSettings::*flag, QWidget *tab)
{
    const bool on = check->isChecked();
    // Compared with the stored flag, so a click that leaves the value as it was adds no undo step.
    if (fEditor.values().*flag == on)
        return;
    fEditor.edit([flag, on](TProjectSettings &v) { v.*flag = on; });
    // A tab that is being switched off is not left in view; Basic is shown instead.
    if (pgcSetting->currentWidget() == tab)
        pgcSetting->setCurrentWidget(fBasic);
    LayoutPreviewButtons();
}

void TCoverSettings::settingsTabChanged(int index)
{
    const QWidget *tab = pgcSetting->widget(index);
    // Basic and International both show the Background screen.
    fPreview->showScreen(tab == fAuthor    ? TPhonePreview::Author
                         : tab == fBlog    ? TPhonePreview::Blog
                         : tab == fContact ? TPhonePreview::Contact
                                           : TPhonePreview::Background);
}
