#pragma once

#include <QByteArray>
#include <QString>

constexpr int ThumbnailWidth = 40;
constexpr int ThumbnailHeight = 50;

// The page list picture of the reader app: source resampled to exactly 40 x 50 pixels with the
// Hermite filter and saved as PNG with the strongest compression. False when the source is
// missing or unreadable or the target cannot be written.
[[nodiscard]] bool MakePageThumbnail(const QString &source, const QString &target);
// The thumbnail's PNG made from the bytes of a picture file already read; suffix (".jpg") is
// its name's ending, for formats that cannot be told by their content. Empty when the bytes do
// not read as a picture.
[[nodiscard]] QByteArray PageThumbnailPng(const QByteArray &picture, const QString &suffix);
// Saved: target is replaced only by the complete file, flushed to the disk. Quick: written in
// place, for a private folder that goes when its job ends.
enum class TThumbnailWrite { Saved, Quick };
// Writes png to target.
[[nodiscard]] bool SaveThumbnail(const QByteArray &png, const QString &target,
                                 TThumbnailWrite write = TThumbnailWrite::Saved);
