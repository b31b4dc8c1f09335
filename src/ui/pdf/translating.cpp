/*
 * Runs a PDF conversion behind a frameless progress window. The first show schedules start, which
 * may ask for options through TfrmSelectPDF, builds the conversion parameters and launches a
 * TTranslateThread whose progress signal updates the bar. A 100 ms timer polls the thread; once it
 * has finished, the result and picture list are kept, any warning is shown and the dialog is
 * accepted. While a thread runs, Cancel and Escape only ask it to stop, so the window closes
 * through the timer.
 */
#include "ui/pdf/translating.h"

#include "ui_translating.h"

#include "app/messages.h"
#include "app/prompter.h"
#include "settings/user.h"
#include "import/ghostscript.h"
#include "import/translatethread.h"
#include "ui/pdf/selectpdf.h"

#include <QStyle>

TfrmTranslating::TfrmTranslating(TUser &settings, TPrompter &prompter, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint),
      ui(std::make_unique<Ui::TfrmTranslating>()),
      fSettings(settings),
      fPrompter(prompter)
{
    ui->setupUi(this);
    ui->imgLoad->setPixmap(style()->standardIcon(QStyle::SP_FileDialogContentsView).pixmap(32, 32));
    tmrClose.setInterval(100);
    connect(&tmrClose, &QTimer::timeout, this, &TfrmTranslating::tmrCloseTimer);
    connect(ui->btnCancel, &QPushButton::clicked, this, &TfrmTranslating::btnCancelClick);
}

TfrmTranslating::~TfrmTranslating() = default;

void TfrmTranslating::setConversion(const QString &pdfFile, int dpi, bool clear, int storage, TPdfEngine engine)
{
    // Turning off fAskForPdf makes start use these values instead of opening the options dialog.
    Fengine = engine;
    fAskForPdf = false;
    FpdfFile = pdfFile;
    Fdpi = dpi;
    Fclear = clear;
    Fstorage = storage;
}

void TfrmTranslating::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    showProgress(0, 0);
    // fStarted limits the conversion to the first show; a later show only resets the progress
    // text.
    if (!fStarted) {
        fStarted = true;
        // The options dialog opens once this window is up.
        QTimer::singleShot(0, this, &TfrmTranslating::start);
    }
}

void TfrmTranslating::start()
{
    if (fAskForPdf) {
        TfrmSelectPDF options(fSettings, fPrompter, this);
        options.setGhostscriptFound(fGhostscriptFound);
        options.exec();
        FpdfFile = options.PDFFile();
        Fdpi = options.DPI();
        Fclear = options.ClearCache();
        Fstorage = options.Storage();
        Fengine = options.Engine();
    }
    TTranslateParams params;
    params.pdfFile = FpdfFile;
    params.dpi = Fdpi;
    params.clearCache = Fclear;
    params.engine = Fengine;
    // The Ghostscript folder is resolved from the settings when the conversion starts, after the
    // options dialog may have run.
    params.gsRoot = GhostscriptRoot(fSettings.gsPathType, fSettings.gsPath);
    if (fParamsHook)
        fParamsHook(params);
    Fthread = std::make_unique<TTranslateThread>(params, &fPrompter);
    connect(Fthread.get(), &TTranslateThread::progress, this, &TfrmTranslating::showProgress);
    Fthread->start();
    tmrClose.start();
}

void TfrmTranslating::showProgress(int done, int total)
{
    ui->lblLoad->setText(Msg(PdfMessages::Progress, done, total));
    // The maximum is at least 1, so a total of 0 (as on show) draws 0 of 1 instead of Qt's busy
    // bar. done is clamped, so 5 of 3 shows a full bar.
    ui->pbLoad->setMaximum(std::max(total, 1));
    ui->pbLoad->setValue(std::min(done, std::max(total, 1)));
}

void TfrmTranslating::tmrCloseTimer()
{
    // Ticks before start or while the thread still runs do nothing.
    if (!Fthread || !Fthread->isFinished())
        return;
    tmrClose.stop();
    fResult = Fthread->result();
    FimageList = fResult.imageList;
    // The thread is released only after its result and pictures have been copied.
    Fthread.reset();
    // A missing file was already reported by the options dialog.
    if (!fResult.message.isEmpty() && fResult.status != TTranslateStatus::NoFile)
        fPrompter.tell(fResult.message, TPrompter::Kind::Warning);
    accept();
}

void TfrmTranslating::btnCancelClick()
{
    if (Fthread) {
        // This only requests a stop; the button is disabled so the request is sent once, and the
        // window closes when the timer sees the thread finish.
        Fthread->cancel();
        ui->btnCancel->setEnabled(false);
    }
}

void TfrmTranslating::reject()
{
    // With no thread and no running timer, nothing is converting, so Escape may close the window.
    if (Fthread)
        btnCancelClick();
    else if (!tmrClose.isActive())
        QDialog::reject();
}
