/*
 * Shows, edits and plays the audio file of the page last passed to showPage. The Run and Stop
 * buttons share one place, and whether Stop is visible is the playing state. refresh derives from
 * that state and the field text which actions are enabled. Edits go through fContext.edits. Typed
 * edits set fTyping so that the magazine's pageChanged signal does not rewrite the field while the
 * user types.
 */
#include "ui/panels/pageaudiopanel.h"

#include "model/imageinfo.h"
#include "project/magazine.h"
#include "settings/user.h"
#include "ui/keyfilters.h"
#include "ui/panels/editorcontext.h"
#include "ui/panels/filefilters.h"
#include "ui/windowdialogs.h"

#include <QAction>
#include <QAudioOutput>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMediaPlayer>
#include <QScopedValueRollback>
#include <QToolButton>
#include <QUrl>

TPageAudioPanel::TPageAudioPanel(TEditorContext &context, QWidget *parent)
    : QWidget(parent),
      actSelectAudio(new QAction(tr("Select"), this)),
      actClearAudio(new QAction(tr("Clear"), this)),
      actRunAudio(new QAction(tr("Run"), this)),
      actStopAudio(new QAction(tr("Stop"), this)),
      fContext(context),
      edtAudio(new QLineEdit(this)),
      btnRun(new QToolButton(this)),
      btnStop(new QToolButton(this)),
      mpAudio(nullptr),
      fOutput(nullptr)
{
    setObjectName(QStringLiteral("pnlPageAudio"));
    edtAudio->setObjectName(QStringLiteral("edtAudio"));
    actSelectAudio->setObjectName(QStringLiteral("actSelectAudio"));
    actSelectAudio->setToolTip(tr("Select audio"));
    actClearAudio->setObjectName(QStringLiteral("actClearAudio"));
    actClearAudio->setToolTip(tr("Clear audio"));
    actRunAudio->setObjectName(QStringLiteral("actRunAudio"));
    actStopAudio->setObjectName(QStringLiteral("actStopAudio"));
    FilterFolderKey(edtAudio);

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addWidget(new QLabel(tr("Audio file for page:"), this));
    layout->addWidget(edtAudio, 1);
    for (QAction *action : {actSelectAudio, actClearAudio}) {
        auto *button = new QToolButton(this);
        button->setDefaultAction(action);
        layout->addWidget(button);
    }
    // Run and Stop share one place: only one of them is visible.
    btnRun->setDefaultAction(actRunAudio);
    btnStop->setDefaultAction(actStopAudio);
    btnRun->setObjectName(QStringLiteral("btnRunAudio"));
    btnStop->setObjectName(QStringLiteral("btnStopAudio"));
    layout->addWidget(btnRun);
    layout->addWidget(btnStop);
    btnStop->hide();

    connect(actSelectAudio, &QAction::triggered, this, &TPageAudioPanel::selectAudio);
    connect(actClearAudio, &QAction::triggered, this, &TPageAudioPanel::clearAudio);
    connect(actRunAudio, &QAction::triggered, this, &TPageAudioPanel::runAudio);
    connect(actStopAudio, &QAction::triggered, this, &TPageAudioPanel::stopAudio);
    connect(edtAudio, &QLineEdit::textEdited, this, &TPageAudioPanel::typed);
    // textChanged fires for typing and for setText alike, so every change of the field recomputes
    // the enabled actions.
    connect(edtAudio, &QLineEdit::textChanged, this, &TPageAudioPanel::refresh);
    connect(&context.edits.magazine(), &TMagazine::pageChanged, this, &TPageAudioPanel::pageChanged);
    // A page removed or released while shown is let go of at once.
    connect(&context.edits.magazine(), &TMagazine::pageListChanged, this, [this] {
        if (fPage && fContext.edits.magazine().indexOf(fPage) < 0)
            showPage(nullptr);
    });
    // With no page yet, the field starts read-only and Select and Clear start disabled.
    refresh();
}

TPageAudioPanel::~TPageAudioPanel()
{
    // Playback is stopped on destruction; the player and output are children of the panel.
    if (mpAudio)
        mpAudio->stop();
}

bool TPageAudioPanel::isPlaying() const
{
    // Visibility is checked relative to this panel, so the state holds even while the panel itself
    // is hidden.
    return btnStop->isVisibleTo(const_cast<TPageAudioPanel *>(this));
}

void TPageAudioPanel::showPage(TImageInfo *page)
{
    // Stops first so the previous page's audio does not keep playing.
    stopAudio();
    fPage = page;
    edtAudio->setText(page ? page->audioFile() : QString());
    refresh();
}

void TPageAudioPanel::pageChanged(TImageInfo *page)
{
    // An undo or redo of the page's audio shows here; the panel's own typing is left alone.
    if (page == fPage && page && !fTyping && edtAudio->text() != page->audioFile())
        edtAudio->setText(page->audioFile());
}

void TPageAudioPanel::refresh()
{
    const bool playing = isPlaying();
    // Editing needs a page and no playback; e.g. during playback the field is read-only and Select
    // and Clear are disabled.
    const bool editable = fPage && !playing;
    edtAudio->setReadOnly(!editable);
    actSelectAudio->setEnabled(editable);
    actClearAudio->setEnabled(editable);
    const QString file = edtAudio->text().trimmed();
    // Run is enabled only if the trimmed text names an existing regular file; a folder or a
    // missing path disables it.
    actRunAudio->setEnabled(!file.isEmpty() && QFileInfo(file).isFile());
}

void TPageAudioPanel::selectAudio()
{
    if (fPage && fContext.dialogs) {
        TUser &user = UserSettings();
        // The dialog starts in the folder of the last audio file used, or with an empty start when
        // none was stored.
        const QString start = user.imageAudioFile.isEmpty() ? QString() : QFileInfo(user.imageAudioFile).absolutePath();
        const QString file = fContext.dialogs->openFile(this, start, AudioFileFilter, {});
        if (!file.isEmpty()) {
            user.imageAudioFile = file;
            edtAudio->setText(file);
            fContext.edits.setAudioFile(fPage, file);
        }
    }
    refresh();
}

void TPageAudioPanel::clearAudio()
{
    if (fPage) {
        edtAudio->clear();
        fContext.edits.setAudioFile(fPage, {});
    }
    refresh();
}

void TPageAudioPanel::typed(const QString &text)
{
    if (!fPage)
        return;
    // The flag is reset to false when the method returns.
    const QScopedValueRollback<bool> typing(fTyping, true);
    UserSettings().imageAudioFile = text;
    fContext.edits.setAudioFile(fPage, text, true);
}

void TPageAudioPanel::runAudio()
{
    const QString file = edtAudio->text().trimmed();
    // Repeats refresh's check because the action can be triggered while the field is being edited.
    if (file.isEmpty() || !QFileInfo(file).isFile())
        return;
    btnRun->hide();
    btnStop->show();
    if (!mpAudio) { // made on first use: a media backend is loaded only to play
        mpAudio = new QMediaPlayer(this);
        mpAudio->setObjectName(QStringLiteral("mpAudio"));
        fOutput = new QAudioOutput(this);
        mpAudio->setAudioOutput(fOutput);
    }
    // The source is set on each run so an edited path is the one played.
    mpAudio->setSource(QUrl::fromLocalFile(file));
    mpAudio->play();
    refresh();
}

void TPageAudioPanel::stopAudio()
{
    // Returns when not playing, so showPage can call it at any time.
    if (!isPlaying())
        return;
    btnStop->hide();
    btnRun->show();
    if (mpAudio) {
        mpAudio->stop();
        // Clears the source so nothing stays loaded; the next run sets it again.
        mpAudio->setSource(QUrl());
    }
    refresh();
}
