/*
 * Runs the PDF options dialog. Each show resets the results and fills the controls from the user
 * settings, and the quality presets drive the resolution spin box. OK copies the controls into the
 * result fields, writes them back to the settings only when the file exists, and closes in either
 * case. Callers read the results after exec. setGhostscriptFound must be called before showing,
 * because LoadFromSettings reads it.
 */
#include "ui/pdf/selectpdf.h"

#include "ui_selectpdf.h"

#include "app/messages.h"
#include "app/prompter.h"
#include "settings/user.h"
#include "import/translate.h"
#include "ui/localize.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>

TfrmSelectPDF::TfrmSelectPDF(TUser &settings, TPrompter &prompter, QWidget *parent)
    : QDialog(parent), ui(std::make_unique<Ui::TfrmSelectPDF>()), fSettings(settings), fPrompter(prompter)
{
    ui->setupUi(this);
    // The up-down's own edit is the resolution edit; it takes digits only.
    if (auto *edit = ui->udQualityDPI->findChild<QLineEdit *>())
        edit->setObjectName(QStringLiteral("edtQualityDPI"));
    // Presets react to clicked, not toggled, so only a user's choice overwrites the resolution;
    // setChecked in LoadFromSettings does not fire it.
    for (QRadioButton *preset : {ui->rbLowQuality, ui->rbNormalQuality, ui->rbHighQuality, ui->rbCustomQuality})
        connect(preset, &QRadioButton::clicked, this, &TfrmSelectPDF::SetQuality);
    connect(ui->btnBrowse, &QPushButton::clicked, this, &TfrmSelectPDF::btnBrowseClick);
    connect(ui->btnOK, &QPushButton::clicked, this, &TfrmSelectPDF::btnOKClick);
    connect(ui->btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

TfrmSelectPDF::~TfrmSelectPDF() = default;

// Index order matches qualityType(): 0 low, 1 normal, 2 high. Custom (3) and any other value give
// 0, which SetQuality never applies because it skips type 3.
int TfrmSelectPDF::PresetDpi(int qualityType)
{
    switch (qualityType) {
    case 0:
        return 48;
    case 1:
        return 96;
    case 2:
        return 144;
    default:
        return 0;
    }
}

void TfrmSelectPDF::showEvent(QShowEvent *event)
{
    LocalizeForm(this);
    // Results are cleared on every show, so a dialog closed without OK reports an empty file and
    // DPI 0 rather than an earlier run's values.
    FPDFFile.clear();
    FDPI = 0;
    FClearCache = false;
    FStorage = 0;
    FEngine = TPdfEngine::Ghostscript;
    LoadFromSettings();
    QDialog::showEvent(event);
}

int TfrmSelectPDF::qualityType() const
{
    if (ui->rbLowQuality->isChecked())
        return 0;
    if (ui->rbHighQuality->isChecked())
        return 2;
    if (ui->rbCustomQuality->isChecked())
        return 3;
    // Normal is also what is reported when no preset is checked.
    return 1;
}

void TfrmSelectPDF::LoadFromSettings()
{
    ui->edtPDFFile->setText(fSettings.loadPDFPath);
    ui->udQualityDPI->setValue(fSettings.qualityValue);
    QRadioButton *presets[] = {ui->rbLowQuality, ui->rbNormalQuality, ui->rbHighQuality, ui->rbCustomQuality};
    // The clamp keeps an out-of-range stored type from indexing past the four buttons; for
    // example, -1 picks Low and 9 picks Custom.
    presets[std::clamp(fSettings.qualityType, 0, 3)]->setChecked(true);
    const bool custom = fSettings.qualityType == 3;
    ui->udQualityDPI->setEnabled(custom);
    ui->lblDPIHint->setEnabled(custom);
    ui->chkClearCache->setChecked(fSettings.clearCache != 0);
    (fSettings.pdfStorage == 1 ? ui->rbSaveImage : ui->rbSavePDF)->setChecked(true);
    ui->rbGhostscript->setEnabled(fGhostscriptFound);
    ui->lblNoGhostscript->setText(fGhostscriptFound ? QString() : Msg(PdfMessages::NothingFound));
    // Poppler is chosen when it is the stored engine or when Ghostscript is absent, since the
    // Ghostscript button is then disabled.
    const bool poppler = fSettings.pdfEngine == 1 || !fGhostscriptFound;
    (poppler ? ui->rbPoppler : ui->rbGhostscript)->setChecked(true);
}

void TfrmSelectPDF::SaveToSettings()
{
    // Only called from OK after the file was found, so a missing file never replaces the
    // remembered path.
    fSettings.loadPDFPath = FPDFFile;
    fSettings.qualityValue = ui->udQualityDPI->value();
    fSettings.qualityType = qualityType();
    fSettings.clearCache = ui->chkClearCache->isChecked() ? 1 : 0;
    fSettings.pdfStorage = FStorage;
    fSettings.pdfEngine = FEngine == TPdfEngine::Poppler ? 1 : 0;
}

void TfrmSelectPDF::SetQuality()
{
    const int type = qualityType();
    if (type != 3)
        ui->udQualityDPI->setValue(PresetDpi(type));
    ui->udQualityDPI->setEnabled(type == 3);
    ui->lblDPIHint->setEnabled(type == 3);
}

void TfrmSelectPDF::btnBrowseClick()
{
    // Browsing starts in the folder of the last remembered PDF; with none remembered, the dialog
    // picks its own folder.
    const QString start = fSettings.loadPDFPath.isEmpty() ? QString() : QFileInfo(fSettings.loadPDFPath).path();
    const QString file =
        QFileDialog::getOpenFileName(this, QString(), start, QStringLiteral("PDF Files(*.pdf) (*.pdf)"));
    if (!file.isEmpty())
        ui->edtPDFFile->setText(file);
}

void TfrmSelectPDF::btnOKClick()
{
    FPDFFile = ui->edtPDFFile->text();
    if (QFileInfo(FPDFFile).isFile()) {
        // interpretText commits digits typed but not yet confirmed, so DPI matches what the box
        // shows.
        ui->udQualityDPI->interpretText();
        FDPI = ui->udQualityDPI->value();
        FClearCache = ui->chkClearCache->isChecked();
        // Storage 1 keeps the pictures and 0 keeps the PDF, the same mapping LoadFromSettings
        // uses.
        FStorage = ui->rbSaveImage->isChecked() ? 1 : 0;
        FEngine = ui->rbPoppler->isChecked() ? TPdfEngine::Poppler : TPdfEngine::Ghostscript;
        SaveToSettings();
    } else {
        // The dialog still closes with OK; the conversion then finds no file.
        fPrompter.tell(Msg(PdfMessages::FileMissing, FPDFFile), TPrompter::Kind::Warning);
    }
    accept();
}
