#pragma once

#include <QString>

// Folder scans, copies and deletions. Safe on worker threads.

// True when the folder does not exist or cannot be listed; an empty readable folder gives false.
bool FolderIsAbsent(const QString &folder);
// Files (not folders) in folder whose extension is ext (a leading dot is dropped), any case.
int CountFiles(const QString &folder, const QString &ext);
// Deletes a folder tree; true when the folder itself was removed. Stops at the first failure.
// A symbolic link is removed as a link; what it points to is never touched.
[[nodiscard]] bool DeleteFolder(const QString &folder);
// Copies source over target, replacing a file already there, without forcing the data to disk
// (the caller packs or moves the copy soon after). Returns 0 or the system error number (errno).
[[nodiscard]] int CopyFileOver(const QString &source, const QString &target);
// True when path names nothing yet or a regular file (or a link to one): the only things a
// finished file may be renamed over. Renaming over a device, a pipe or a folder destroys it.
bool IsReplaceableFile(const QString &path);
// Copies a folder tree into target (created with its parents), replacing same-named entries.
// ".svn" is never copied, at any depth. False when a file copy failed.
[[nodiscard]] bool CopyFolder(const QString &source, const QString &target);
