#pragma once

#include <QString>
#include <QStringList>

// PDFs made by Ghostscript from PostScript that the tests write, so no binary fixture is stored.
// Pages are 600 x 800 points; every page shows "Page N" and the word "quirellword<N>".
// Page 1 links to page 3 (area 0.1, 0.1, 0.4 x 0.15) and to https://example.org/one
// (area 0.5, 0.8, 0.4 x 0.1); page 2 links to page 1 (same area as page 1's page link).
// webLink and word replace the web address and "quirellword" for a PDF that must differ.
QString LinkedPdfPostScript(int pageCount = 3, const QString &webLink = QStringLiteral("https://example.org/one"),
                            const QString &word = QStringLiteral("quirellword"));

// Five pages like LinkedPdfPostScript's, without links, with a two-level outline:
// "News" (page 2) holding "Local" (3) and "World" (4), then "Café and sport" (5) holding
// "Results" (1).
QString OutlinedPdfPostScript();

// Runs gs -sDEVICE=pdfwrite over postScript into folder/name; extraArgs go before the input
// (for example -sOwnerPassword=... -sUserPassword=...). Returns the PDF path; fails the test
// through QVERIFY-style abort (empty string) when Ghostscript fails.
QString MakePdf(const QString &folder, const QString &name, const QString &postScript,
                const QStringList &extraArgs = {});
