#pragma once

#include "import/pdfengine.h"

#include <QDialog>

#include <memory>

namespace Ui {
class TfrmSelectPDF;
}
class TPrompter;
class TUser;

// The PDF options: which file, at what resolution, with which engine, whether to drop its cached
// pictures first, and whether the app keeps the PDF itself or the pictures.
class TfrmSelectPDF : public QDialog {
    Q_OBJECT
public:
    TfrmSelectPDF(TUser &settings, TPrompter &prompter, QWidget *parent = nullptr);
    ~TfrmSelectPDF() override;

    const QString &PDFFile() const { return FPDFFile; }
    int DPI() const { return FDPI; }
    bool ClearCache() const { return FClearCache; }
    int Storage() const { return FStorage; }
    TPdfEngine Engine() const { return FEngine; }
    // Without Ghostscript only Poppler is offered (set before showing).
    void setGhostscriptFound(bool found) { fGhostscriptFound = found; }

    static int PresetDpi(int qualityType); // 48, 96, 144; 0 for Custom

protected:
    void showEvent(QShowEvent *event) override;

private:
    void LoadFromSettings();
    void SaveToSettings();
    void SetQuality();
    int qualityType() const;
    void btnBrowseClick();
    void btnOKClick();

    std::unique_ptr<Ui::TfrmSelectPDF> ui;
    TUser &fSettings;
    TPrompter &fPrompter;
    QString FPDFFile;
    int FDPI = 0;
    bool FClearCache = false;
    int FStorage = 0;
    TPdfEngine FEngine = TPdfEngine::Ghostscript;
    bool fGhostscriptFound = true;
};
