#pragma once

#include <QWidget>

class QAction;
class QAudioOutput;
class QLineEdit;
class QMediaPlayer;
class QToolButton;
class TEditorContext;
class TImageInfo;

// "Audio file for page:": the audio the reader plays with the selected page, with a player
// to listen to it. Changes go through the magazine's undoable steps.
class TPageAudioPanel : public QWidget {
    Q_OBJECT
public:
    TPageAudioPanel(TEditorContext &context, QWidget *parent = nullptr);
    ~TPageAudioPanel() override;

    // Stops the player and shows page's audio file (nullptr: none selected).
    void showPage(TImageInfo *page);
    bool isPlaying() const;
    QMediaPlayer *player() const { return mpAudio; }

    QAction *actSelectAudio;
    QAction *actClearAudio;
    QAction *actRunAudio;
    QAction *actStopAudio;

private:
    void refresh();
    void selectAudio();
    void clearAudio();
    void typed(const QString &text);
    void runAudio();
    void stopAudio();
    void pageChanged(TImageInfo *page);

    TEditorContext &fContext;
    TImageInfo *fPage = nullptr;
    QLineEdit *edtAudio;
    QToolButton *btnRun;
    QToolButton *btnStop;
    QMediaPlayer *mpAudio;
    QAudioOutput *fOutput;
    bool fTyping = false;
};
