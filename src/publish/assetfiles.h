#pragma once

#include <QString>

// File steps of the build. Error numbers are the system's (errno values), 0 for success.

// Raises MediaMessages::FileMissing when source is missing, NotUsable when it is no regular
// file of its own (MediaRefusal: a system file, a device, a folder).
void RequireMediaFile(const QString &source);
// The same, and MediaMessages::NotAPicture when source does not read as a picture.
void RequirePicture(const QString &source);

// Copies source over target (deleting target first) after RequireMediaFile; returns 0 or the
// system error number of the failed copy.
[[nodiscard]] int CopyAssetFile(const QString &source, const QString &target);

// After RequirePicture, decodes source and saves it as PNG at target; when the picture cannot
// be saved the bytes are copied unchanged. A source equal to target (ignoring case) is left
// alone. False only when even the copy fails.
[[nodiscard]] bool ConvertToPng(const QString &source, const QString &target);

// The system error number of the last failed file operation, or EIO when there is none.
[[nodiscard]] int LastSystemError();

// Raises the catalogue's copy failure message (source, target, error number) followed by the
// reason in plain words, so "system error 28" reads as a full disk.
[[noreturn]] void RaiseCopyFailed(int message, const QString &source, const QString &target, int error);
