#pragma once

#include <QImage>

// Resamples image to exactly width x height with the Hermite filter (cubic with support 1,
// widened by the reduction factor when shrinking). The aspect ratio is not kept.
// The result is ARGB32 premultiplied; a null image or an empty size gives a null image.
[[nodiscard]] QImage HermiteResample(const QImage &image, int width, int height);
