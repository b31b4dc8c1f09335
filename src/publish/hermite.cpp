/*
 * Resizes a picture with a Hermite filter in two separable passes. contributions computes, once
 * per axis, which source samples feed each target sample and with what normalised weights.
 * HermiteResample applies the horizontal table to every source row into a float buffer, then
 * applies the vertical table to that buffer's columns. Working on premultiplied ARGB keeps
 * transparent pixels from bleeding colour into their neighbours.
 */
#include "publish/hermite.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

double hermite(double t)
{
    t = std::abs(t);
    // Gives 2t³ − 3t² + 1 for |t| below 1: 1 at t = 0, 0.5 at t = 0.5, and 0 from t = 1 on.
    return t < 1.0 ? (2.0 * t - 3.0) * t * t + 1.0 : 0.0;
}

// For every target position: the first source position and the normalised weights.
struct TContributions {
    std::vector<int> first;
    std::vector<int> count;
    std::vector<float> weights; // count[i] weights for target i, each run padded to `stride`
    int stride = 0;
};

TContributions contributions(int sourceSize, int targetSize)
{
    const double scale = double(targetSize) / sourceSize;
    // When shrinking, the kernel is stretched by the reduction factor so that each target sample
    // averages the source samples it covers; when enlarging, it keeps width 1.
    const double widen = scale < 1.0 ? 1.0 / scale : 1.0;
    const double support = widen; // the Hermite kernel reaches 1 unit
    TContributions c;
    c.stride = int(std::ceil(support * 2)) + 2;
    c.first.resize(targetSize);
    c.count.resize(targetSize);
    c.weights.assign(size_t(targetSize) * c.stride, 0.0f);
    for (int i = 0; i < targetSize; ++i) {
        const double center = (i + 0.5) / scale;
        const int left = std::max(0, int(std::floor(center - support)));
        const int right = std::min(sourceSize - 1, int(std::ceil(center + support)));
        double total = 0;
        int n = 0;
        float *w = &c.weights[size_t(i) * c.stride];
        for (int s = left; s <= right && n < c.stride; ++s, ++n) {
            // Example: 4 source pixels to 2 gives scale 0.5 and widen 2. Target 0 has center 1.0
            // and takes sources 0 to 3 with raw weights 0.84375, 0.84375, 0.15625 and 0. Dividing
            // by their total of 1.875 gives 0.45, 0.45, 0.0833 and 0.
            w[n] = float(hermite((s + 0.5 - center) / widen));
            total += w[n];
        }
        if (total <= 0) { // a target between samples when enlarging: take the nearest one
            n = 1;
            w[0] = 1;
            total = 1;
        }
        // Normalising makes each run of weights sum to 1, so a flat colour stays flat.
        for (int k = 0; k < n; ++k)
            w[k] = float(w[k] / total);
        c.first[i] = left;
        c.count[i] = n;
    }
    return c;
}

} // namespace

QImage HermiteResample(const QImage &image, int width, int height)
{
    if (image.isNull() || width <= 0 || height <= 0)
        return {};
    const QImage source = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const int sw = source.width();
    const int sh = source.height();
    const TContributions horizontal = contributions(sw, width);
    const TContributions vertical = contributions(sh, height);

    // Horizontal pass into a float buffer of width x sh, four channels.
    std::vector<float> middle(size_t(width) * sh * 4);
    for (int y = 0; y < sh; ++y) {
        const auto *row = reinterpret_cast<const QRgb *>(source.constScanLine(y));
        // middle holds width × sh pixels of four floats each, in the order alpha, red, green,
        // blue.
        float *out = &middle[size_t(y) * width * 4];
        for (int x = 0; x < width; ++x) {
            const float *w = &horizontal.weights[size_t(x) * horizontal.stride];
            float a = 0, r = 0, g = 0, b = 0;
            for (int k = 0; k < horizontal.count[x]; ++k) {
                const QRgb p = row[horizontal.first[x] + k];
                a += w[k] * qAlpha(p);
                r += w[k] * qRed(p);
                g += w[k] * qGreen(p);
                b += w[k] * qBlue(p);
            }
            out[x * 4] = a;
            out[x * 4 + 1] = r;
            out[x * 4 + 2] = g;
            out[x * 4 + 3] = b;
        }
    }

    QImage result(width, height, QImage::Format_ARGB32_Premultiplied);
    const auto clamp = [](float v) { return int(std::clamp(std::lround(v), 0L, 255L)); };
    for (int y = 0; y < height; ++y) {
        const float *w = &vertical.weights[size_t(y) * vertical.stride];
        auto *row = reinterpret_cast<QRgb *>(result.scanLine(y));
        for (int x = 0; x < width; ++x) {
            float a = 0, r = 0, g = 0, b = 0;
            for (int k = 0; k < vertical.count[y]; ++k) {
                const float *p = &middle[(size_t(vertical.first[y] + k) * width + x) * 4];
                a += w[k] * p[0];
                r += w[k] * p[1];
                g += w[k] * p[2];
                b += w[k] * p[3];
            }
            const int alpha = clamp(a);
            // Premultiplied colour never exceeds its alpha.
            row[x] = qRgba(std::min(clamp(r), alpha), std::min(clamp(g), alpha), std::min(clamp(b), alpha), alpha);
        }
    }
    return result;
}
