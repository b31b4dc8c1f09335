#pragma once

#include <QString>

class QSaveFile;

// QSaveFile keeps small writes in its buffer, and when the disk is full at commit it still
// renames the empty file over the target and reports success; when a write fails it forgets
// why and says "Unknown error". Every save goes through CommitSaveFile instead of commit().

// Writes out what the buffer holds and commits. False when any write, the flush or the commit
// failed: the target is then as it was, and *reason (when given) says why in plain words.
[[nodiscard]] bool CommitSaveFile(QSaveFile &file, QString *reason = nullptr);

// Why writing path failed, in plain words: "the disk is full" when its disk has no room left,
// else the system's own words when there are any.
QString WriteFailureText(const QString &path, const QString &systemText);
