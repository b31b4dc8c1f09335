#pragma once

#include "import/translate.h"

#include <QDialog>
#include <QStringList>
#include <QTimer>

#include <functional>
#include <memory>

namespace Ui {
class TfrmTranslating;
}
class TPrompter;
class TTranslateThread;
class TUser;

// The progress window of a PDF conversion. Without a PDF file given it first asks for one
// with the options dialog; then it converts on a worker thread, shows pages done of the total,
// offers Cancel, and closes itself when the conversion is over.
class TfrmTranslating : public QDialog {
    Q_OBJECT
public:
    TfrmTranslating(TUser &settings, TPrompter &prompter, QWidget *parent = nullptr);
    ~TfrmTranslating() override;

    // Converts this file with these options instead of asking (set before exec).
    void setConversion(const QString &pdfFile, int dpi, bool clear, int storage,
                       TPdfEngine engine = TPdfEngine::Ghostscript);
    // Whether the options may offer Ghostscript (set before exec); true unless told otherwise.
    void setGhostscriptFound(bool found) { fGhostscriptFound = found; }
    // Adjusts the conversion before it starts (limits, cache folder); tests use it.
    void setParamsHook(std::function<void(TTranslateParams &)> hook) { fParamsHook = std::move(hook); }

    const QString &pdfFile() const { return FpdfFile; }
    int storage() const { return Fstorage; }
    const QStringList &imageList() const { return FimageList; }
    const TTranslateResult &result() const { return fResult; }

protected:
    void showEvent(QShowEvent *event) override;
    void reject() override; // Escape cancels the conversion; the window closes when it has ended

private:
    void start();
    void showProgress(int done, int total);
    void tmrCloseTimer();
    void btnCancelClick();

    std::unique_ptr<Ui::TfrmTranslating> ui;
    TUser &fSettings;
    TPrompter &fPrompter;
    QTimer tmrClose;
    std::unique_ptr<TTranslateThread> Fthread;
    std::function<void(TTranslateParams &)> fParamsHook;
    bool fAskForPdf = true;
    bool fGhostscriptFound = true;
    bool fStarted = false;
    QString FpdfFile;
    int Fdpi = 96;
    bool Fclear = false;
    int Fstorage = 0;
    TPdfEngine Fengine = TPdfEngine::Ghostscript;
    QStringList FimageList;
    TTranslateResult fResult;
};
