#pragma once

#include <QString>
#include <QStringList>

#include <vector>

// The PDF library: what the tool needs to know about the inside of a PDF file.
// The build talks to it through request and response files in the temp work folder, so the
// library could be swapped for any component offering the same four operations.

// True when the file opens with this password; an empty password means "without one".
// A missing or damaged file gives false.
[[nodiscard]] bool PDF_CheckPassword(const QString &pdfFile, const QString &password);

// Whether a file opens without a password: the build refuses PDFs the reader could not show.
enum class TPdfOpenState { Opens, NeedsPassword, Unreadable };
[[nodiscard]] TPdfOpenState PDF_OpenState(const QString &pdfFile);

// Number of pages of the file opened with password (empty: without one); 0 when it does not open.
[[nodiscard]] int PDF_GetPageCount(const QString &pdfFile, const QString &password);

// Reads the link request (root "pages", children "page" with pageIndex, pdfFile, pdfIndex) and
// writes the response: root "pages", one "page" per link with pageIndex, linkType, left, top,
// width, height (fractions of the page size, "." as decimal point) and the link value as text.
// linkType 0 is a page of the same PDF (value: page number from 1), 1 a web address.
// The response file always exists afterwards; pages that cannot be read give no links.
// Gives the PDF files (each once) of the pages that could not be read.
QStringList PDF_ParsePageLinks(const QString &requestFile, const QString &responseFile);

// Reads the search request (root "pages", children "page" with pdfFile, pdfIndex and the search
// text) and writes outputFile: root "search", one "page" per entry with attribute index (from 0)
// and as text the search text, a blank and the text of the PDF page when the entry has one.
// False when the request cannot be read or the output cannot be written. unreadable, when
// given, receives the PDF files (each once) whose page texts could not be read.
[[nodiscard]] bool PDF_ParseSearchText(const QString &requestFile, const QString &outputFile,
                                       QStringList *unreadable = nullptr);

// One entry of a PDF's outline (the bookmarks a PDF carries for its articles and sections):
// its title, the page it leads to (from 1; 0 when it leads nowhere inside this file) and the
// entries under it.
struct TPdfOutlineEntry {
    QString title;
    int pageNumber = 0;
    std::vector<TPdfOutlineEntry> children;
};

// The outline of a PDF that opens without a password; empty when it has none or does not open.
// Deeper levels than MaxOutlineDepth and entries beyond MaxOutlineEntries are left out, so a
// hostile file cannot make it endless.
inline constexpr int MaxOutlineDepth = 16;
inline constexpr int MaxOutlineEntries = 10000;
[[nodiscard]] std::vector<TPdfOutlineEntry> PDF_ReadOutline(const QString &pdfFile);
