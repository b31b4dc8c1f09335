#pragma once

#include <QByteArray>
#include <QString>

constexpr int ThumbnailWidth = 40;
constexpr int ThumbnailHeight = 50;

// The page list picture of the reader app: source resampled to exactly 40 x 50 pixels with the
// Hermite filter and saved as PNG with the strongest compression. False when the source is
// missing or unreadable or the target cannot be written.
[[nodiscard]] bool MakePageThumbnail(const QString &source, const QString &target);
// The same from the bytes of a picture file already read; suffix (".jpg") is its name's
// ending, for formats that cannot be told by their content.
[[nodiscard]] bool MakePageThumbnail(const QByteArray &picture, const QString &suffix, const QString &target);
