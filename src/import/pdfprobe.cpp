/*
 * Loads the PDF without a password: no document means unreadable, a locked one needs a password,
 * anything else opens.
 */
#include "import/pdfprobe.h"

#include <poppler-qt6.h>

TPdfAccess ProbePdf(const QString &pdfFile)
{
    const std::unique_ptr<Poppler::Document> document = Poppler::Document::load(pdfFile);
    if (!document)
        return TPdfAccess::Unreadable;
    return document->isLocked() ? TPdfAccess::NeedsPassword : TPdfAccess::Opens;
}
