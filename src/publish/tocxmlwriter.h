#pragma once

#include "import/pdflib.h"
#include "model/imageinfo.h"

#include <QString>

#include <functional>
#include <vector>

// toc.xml: the magazine's contents, made from the outlines of the PDFs its pages come from
// (format in docs/reader-assets.md).

// One entry of the contents: a magazine page index from 0.
struct TTocEntry {
    QString title;
    int page = -1;
    std::vector<TTocEntry> children;
};

// Maps an outline's entries to the magazine pages that show them, as the build maps PDF links:
// entries whose page the magazine leaves out are dropped and their children take their place.
[[nodiscard]] std::vector<TTocEntry> MapOutline(const TImageInfoList &pages, const QString &pdfFile,
                                                const std::vector<TPdfOutlineEntry> &outline);

// The contents of the whole magazine: the mapped outline of every PDF (extension ".pdf", lower
// case, as for links) in the order the PDFs first appear among the pages. readOutline is
// PDF_ReadOutline unless a test gives another.
using TOutlineReader = std::function<std::vector<TPdfOutlineEntry>(const QString &pdfFile)>;
[[nodiscard]] std::vector<TTocEntry> MagazineContents(const TImageInfoList &pages,
                                                      const TOutlineReader &readOutline = PDF_ReadOutline);

// Writes toc.xml at target when the magazine has contents; otherwise writes nothing and removes
// a file left at target. Gives whether the file was written.
bool WriteTocXml(const TImageInfoList &pages, const QString &target);
