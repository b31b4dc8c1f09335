#pragma once

#include <QString>

constexpr int ThumbnailWidth = 40;
constexpr int ThumbnailHeight = 50;

// The page list picture of the reader app: source resampled to exactly 40 x 50 pixels with the
// Hermite filter and saved as PNG with the strongest compression. False when the source is
// missing or unreadable or the target cannot be written.
[[nodiscard]] bool MakePageThumbnail(const QString &source, const QString &target);
