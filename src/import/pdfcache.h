#pragma once

#include "import/pdfengine.h"

#include <QString>
#include <QStringList>

// Page pictures of converted PDF files, kept per file name and resolution under
// DataFolder + "Pdf2Image/": report.pdf at 96 dpi lives in Pdf2Image/report96/report1.jpg ...
//
// A finished conversion leaves a stamp naming the PDF (path, size, time), the engine and the
// resolution, so a folder is reused only for the file, engine and resolution that filled it: a
// cancelled or failed run leaves no stamp and is rebuilt, another file of the same name gets a
// folder of its own instead of someone else's pages, and one engine never hands back the
// other's pages.
class TPdfCache {
public:
    TPdfCache(const QString &pdfFile, int dpi, const QString &root = DefaultRoot(),
              TPdfEngine engine = TPdfEngine::Ghostscript);

    static QString DefaultRoot(); // DataFolder() + "Pdf2Image/"

    const QString &folder() const { return fFolder; }
    QString pageFile(int page) const { return pageFileIn(fFolder, page); } // page from 1
    QString pageFileIn(const QString &inFolder, int page) const;           // inFolder + base name + page + ".jpg"
    QString pagePattern(const QString &inFolder) const;                    // inFolder + base name + "%d.jpg", for gs

    // True when the folder was filled by this very file and holds exactly its pageCount whole pictures.
    [[nodiscard]] bool isComplete(int pageCount) const;
    // Deletes the folder (the "clear cache" choice); false when some of it stayed.
    [[nodiscard]] bool clear();
    // Makes an empty folder for a new conversion unless isComplete(pageCount). False when the
    // folder cannot be emptied or made: old pages must never pass for new ones.
    [[nodiscard]] bool prepare(int pageCount);
    // Records that every page was written.
    void markComplete();
    // The page pictures 1, 2, ... up to the first one missing or unfinished, in page order.
    [[nodiscard]] QStringList collect(int pageCount) const;

private:
    QString sourceStamp() const;
    QString stampOf(const QString &folder) const;

    QString fPdfFile;
    QString fBaseName;
    int fDpi;
    TPdfEngine fEngine;
    QString fFolder;
};

// True when the file is a whole JPEG (ends with the end-of-image marker), so a picture that
// Ghostscript was writing when it was stopped is not taken for a page.
[[nodiscard]] bool IsCompleteJpeg(const QString &file);
