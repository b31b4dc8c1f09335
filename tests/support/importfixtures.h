#pragma once

#include "support/scriptedprompter.h"
#include "import/pagesources.h"

#include <QSize>
#include <QString>
#include <QStringList>

// Writes a PDF of pages pages with Ghostscript; page n is filled with the grey of GreyOfPage(n).
// With a user password the file cannot be opened without it. Pages are letter size (612 x 792
// points) unless told otherwise. Returns the path.
QString MakePdf(const QString &folder, const QString &name, int pages, const QString &userPassword = {},
                QSize pagePoints = QSize(612, 792));
int GreyOfPage(int page, int pages); // 0..255
// Grey level at the middle of a picture, -1 when it cannot be read.
int GreyAtCentre(const QString &imageFile);
// Writes a one-page letter-size PDF with Ghostscript holding text, lines of several widths and a
// colour picture. Returns the path.
QString MakeMixedPdf(const QString &folder, const QString &name);
// Mean absolute difference of the colour channels of two pictures of the same size, 0 to 255;
// -1 when either cannot be read or their sizes differ.
double MeanPixelDifference(const QString &imageFile, const QString &otherFile);

// Root of the Ghostscript the tests run (the one on PATH).
QString RealGhostscriptRoot();
// A fake Ghostscript root under folder whose bin/gs is the given shell script.
QString FakeGhostscriptRoot(const QString &folder, const QString &script);

// Loads the shipped message catalogue so message texts can be checked.
void LoadTestMessages();

// Scripted file and folder choices; convertPdf hands back a prepared outcome.
class TScriptedDialogs : public TPageSourceDialogs {
public:
    QStringList files;
    std::optional<QString> folder;
    TPdfImport pdf;
    int pdfConversions = 0;
    QList<bool> ghostscriptFound; // what each conversion was told
    QString lastFilter;

    QStringList chooseImageFiles(const QString &filter, const QString &) override
    {
        lastFilter = filter;
        return files;
    }
    std::optional<QString> chooseFolder(const QString &) override { return folder; }
    TPdfImport convertPdf(bool found) override
    {
        ++pdfConversions;
        ghostscriptFound << found;
        return pdf;
    }
};
