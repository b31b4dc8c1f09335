#pragma once

#include <QString>

// Tells a PDF that wants a password from one that cannot be read at all, so a damaged file
// is reported as such instead of asking for a password that cannot help.
enum class TPdfAccess { Opens, NeedsPassword, Unreadable };

[[nodiscard]] TPdfAccess ProbePdf(const QString &pdfFile);
