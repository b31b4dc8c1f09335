#pragma once

#include "support/scriptedprompter.h"
#include "import/pagesources.h"

#include <QString>
#include <QStringList>

// Writes a PDF of pages pages with Ghostscript; page n is filled with the grey of GreyOfPage(n).
// With a user password the file cannot be opened without it. Returns the path.
QString MakePdf(const QString &folder, const QString &name, int pages, const QString &userPassword = {});
int GreyOfPage(int page, int pages); // 0..255
// Grey level at the middle of a picture, -1 when it cannot be read.
int GreyAtCentre(const QString &imageFile);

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
    QString lastFilter;

    QStringList chooseImageFiles(const QString &filter, const QString &) override
    {
        lastFilter = filter;
        return files;
    }
    std::optional<QString> chooseFolder(const QString &) override { return folder; }
    TPdfImport convertPdf() override
    {
        ++pdfConversions;
        return pdf;
    }
};
