#pragma once

#include <QString>

// File steps of the build. Error numbers are the system's (errno values), 0 for success.

// Copies source over target (deleting target first). Raises message 93 when source is missing;
// returns 0 or the system error number of the failed copy.
[[nodiscard]] int CopyAssetFile(const QString &source, const QString &target);

// Decodes source and saves it as PNG at target; when no decoder reads it the bytes are copied
// unchanged. Raises message 93 when source is missing; a source equal to target (ignoring case)
// is left alone. False only when even the copy fails.
[[nodiscard]] bool ConvertToPng(const QString &source, const QString &target);

// The system error number of the last failed file operation, or EIO when there is none.
[[nodiscard]] int LastSystemError();
