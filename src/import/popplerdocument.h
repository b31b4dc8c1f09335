#pragma once

#include <QString>

#include <memory>

namespace Poppler {
class Document;
}

// Opens a PDF with Poppler, with a password (empty: without one). Null when the file does not
// open, is damaged, or stays locked. Poppler's own complaints about damaged objects are kept
// off standard error: callers judge a file by what they get back.
[[nodiscard]] std::unique_ptr<Poppler::Document> OpenPdfDocument(const QString &pdfFile, const QString &password);
