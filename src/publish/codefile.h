#pragma once

#include <QByteArrayView>
#include <QString>

// Writes the deciphered content of a template's code file (the reader's classes.dex) to
// target. False when the source is missing or anything fails; a target that existed is
// removed first, and no partly written target is left behind.
[[nodiscard]] bool DecipherCodeFile(const QString &source, const QString &target);

// The same with a given RC4 key (1 to 256 bytes).
[[nodiscard]] bool DecipherCodeFile(const QString &source, const QString &target, QByteArrayView key);
