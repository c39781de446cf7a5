/*
 * Blurs in two one-dimensional passes, rows and then columns, which costs two kernel lengths per
 * pixel instead of a kernel area. The row pass reads the image and fills a 16-bit buffer; the
 * column pass reads only that buffer, so it can overwrite the image. Both share one fixed-point
 * kernel, and the shifts that end each pass must match its 16 fraction bits.
 */
#include "platform/ink/gaussian_blur.h"

#include <QImage>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

namespace platform::ink {

namespace {

// Weights of a normalised kernel in 16.16 fixed point.
std::vector<std::uint32_t> kernelOf(double sigma, int radius) {
    // One weight for each offset from -radius to radius, so offset i sits at index i + radius.
    std::vector<double> weights(2 * radius + 1);
    double sum = 0;
    for (int i = -radius; i <= radius; ++i) {
        weights[i + radius] = std::exp(-(i * i) / (2 * sigma * sigma));
        sum += weights[i + radius];
    }
    std::vector<std::uint32_t> fixed(weights.size());
    for (std::size_t i = 0; i < weights.size(); ++i) {
        // Dividing by the sum makes the weights total about 65536, which keeps flat areas at their
        // brightness. For sigma 1 and radius 3 the sum is about 2.506, so the centre weight is
        // 26152. Rounding each weight can leave the total slightly off.
        fixed[i] = static_cast<std::uint32_t>(std::lround(weights[i] / sum * 65536.0));
    }
    return fixed;
}

// The intermediate keeps 8 more bits per channel than the image, so a faint
// glow does not round away between the two passes.
using Wide = std::array<std::uint16_t, 4>;

}  // namespace

void gaussianBlur(QImage& image, double sigma) {
    // Written as a negation so that a NaN sigma returns here too.
    if (image.isNull() || !(sigma > 0)) {
        return;
    }
    // Averaging needs premultiplied colour, or the hidden colour of transparent pixels would bleed
    // into the result; the QRgb casts below also rely on 32-bit pixels.
    if (image.format() != QImage::Format_ARGB32_Premultiplied) {
        image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    }
    const auto radius = static_cast<int>(std::ceil(3 * sigma));
    const auto kernel = kernelOf(sigma, radius);
    const int width = image.width();
    const int height = image.height();
    std::vector<Wide> wide(static_cast<std::size_t>(width) * height);

    for (int y = 0; y < height; ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        auto* out = wide.data() + static_cast<std::size_t>(y) * width;
        for (int x = 0; x < width; ++x) {
            std::uint64_t sum[4] = {0, 0, 0, 0};
            for (int k = -radius; k <= radius; ++k) {
                // Past the border the edge pixel repeats, so edges do not fade towards
                // transparent.
                const auto pixel = line[std::clamp(x + k, 0, width - 1)];
                const std::uint64_t w = kernel[k + radius];
                sum[0] += w * qAlpha(pixel);
                sum[1] += w * qRed(pixel);
                sum[2] += w * qGreen(pixel);
                sum[3] += w * qBlue(pixel);
            }
            for (int c = 0; c < 4; ++c) {
                // Dropping 8 of the 16 fraction bits stores the channel times 256: 255 becomes
                // 65280. Adding 128 rounds to nearest, and the cap stops a sum from wrapping in 16
                // bits.
                out[x][c] = static_cast<std::uint16_t>(std::min<std::uint64_t>(65535, (sum[c] + 128) >> 8));
            }
        }
    }
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            std::uint64_t sum[4] = {0, 0, 0, 0};
            for (int k = -radius; k <= radius; ++k) {
                const auto& pixel = wide[static_cast<std::size_t>(std::clamp(y + k, 0, height - 1)) * width + x];
                const std::uint64_t w = kernel[k + radius];
                for (int c = 0; c < 4; ++c) sum[c] += w * pixel[c];
            }
            int channel[4];
            for (int c = 0; c < 4; ++c) {
                // The buffer's 8 fraction bits and the kernel's 16 make 24, and 1 << 23 is half a
                // unit for rounding: 65280 * 65536 shifts back to 255.
                channel[c] = static_cast<int>(std::min<std::uint64_t>(255, (sum[c] + (1u << 23)) >> 24));
            }
            // Premultiplied colour never exceeds its alpha.
            line[x] = qRgba(std::min(channel[1], channel[0]), std::min(channel[2], channel[0]),
                            std::min(channel[3], channel[0]), channel[0]);
        }
    }
}

}  // namespace platform::ink
