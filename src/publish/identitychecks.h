#pragma once

#include <QString>

// Text rules of the fields that name the app and its file.

// Every character below 128 and none of " * < > ? |. Callers test for an empty text first.
[[nodiscard]] bool IsValidPathText(const QString &text);
// Exactly three non-empty parts joined by points, such as "com.varnu.magazine".
[[nodiscard]] bool IsValidPackagePrefix(const QString &text);
[[nodiscard]] bool HasDigit(const QString &text);
// False for an empty text.
[[nodiscard]] bool StartsWithDigit(const QString &text);
