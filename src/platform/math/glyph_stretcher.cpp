/*
 * Turns one glyph into a box that covers a wanted length. Both public directions run through
 * stretch, which tries the ready-made variants, then assemble, which repeats extender parts and
 * slides the pieces over each other, and last falls back to a single glyph. Sizes, advances and
 * overlaps are design units, with `scale` applied to the font's values but not to `size`.
 */
#include "platform/math/glyph_stretcher.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace platform::math {
namespace {

MathBox assemble(const MathFont& font, const std::vector<GlyphPart>& parts, double size, double scale, AtomColor color,
                 bool vertical) {
    const double minOverlap = font.minConnectorOverlap(vertical) * scale;
    double fixedLength = 0;
    double extenderLength = 0;
    int fixedCount = 0;
    int extenderCount = 0;
    for (const auto& part : parts) {
        (part.extender ? extenderLength : fixedLength) += part.fullAdvance * scale;
        ++(part.extender ? extenderCount : fixedCount);
    }
    // The longest each repetition can make the assembly, with the least overlap.
    const double perRepeat = extenderLength - extenderCount * minOverlap;
    // With fixed parts of 500 and 500, an extender of 500, least overlap 100 and size 2000, the
    // fixed parts reach 900 and each repeat adds 400, so ceil(1100 / 400) = 3 repeats. Five pieces
    // total 2500, and the 500 too much spread over four joints gives an overlap of 125.
    const double longestFixed = fixedLength - std::max(0, fixedCount - 1) * minOverlap;
    int repeats = 0;
    if (extenderCount > 0 && perRepeat > 0 && size > longestFixed) {
        repeats = static_cast<int>(std::ceil((size - longestFixed) / perRepeat));
        repeats = std::clamp(repeats, 0, kMaxAssemblyPieces / std::max(1, extenderCount));
    }
    std::vector<const GlyphPart*> sequence;
    for (const auto& part : parts) {
        for (int i = 0, n = part.extender ? repeats : 1; i < n; ++i) sequence.push_back(&part);
    }
    if (sequence.empty()) return {};
    const auto joints = static_cast<double>(sequence.size() - 1);
    double total = 0;
    double maxOverlap = std::numeric_limits<double>::infinity();
    for (std::size_t i = 0; i < sequence.size(); ++i) {
        total += sequence[i]->fullAdvance * scale;
        if (i > 0) {
            maxOverlap = std::min(maxOverlap, std::min(sequence[i - 1]->endConnector, sequence[i]->startConnector) * scale);
        }
    }
    double overlap = joints > 0 ? (total - size) / joints : 0;
    // The upper bound is raised to minOverlap because std::clamp needs ordered bounds, and short
    // connectors could put maxOverlap below it.
    overlap = std::clamp(overlap, minOverlap, std::max(minOverlap, maxOverlap));
    MathBox box;
    double offset = 0;
    for (const auto* part : sequence) {
        auto piece = glyphBox(font, part->glyph, scale, color);
        if (vertical) {
            box.add(std::move(piece), 0, offset);
        } else {
            box.add(std::move(piece), offset, 0);
        }
        offset += part->fullAdvance * scale - overlap;
    }
    // The loop took one overlap off after the last piece too; adding it back gives the true
    // length.
    if (vertical) {
        box.height = offset + overlap;
        box.depth = 0;
    } else {
        box.width = offset + overlap;
    }
    return box;
}

MathBox stretch(const MathFont& font, GlyphId glyph, double size, double scale, AtomColor color, bool vertical) {
    size = std::min(size, kMaxStretchEm * font.unitsPerEm());
    const auto variants = font.variants(glyph, vertical);
    for (const auto& variant : variants) {
        if (variant.advance * scale >= size) return glyphBox(font, variant.glyph, scale, color);
    }
    const auto parts = font.assembly(glyph, vertical);
    if (!parts.empty()) {
        auto box = assemble(font, parts, size, scale, color, vertical);
        // No pieces come out when the parts are all extenders and none is repeated.
        if (!box.children.empty()) return box;
    }
    return glyphBox(font, variants.empty() ? glyph : variants.back().glyph, scale, color);
}

}  // namespace

MathBox glyphBox(const MathFont& font, GlyphId glyph, double scale, AtomColor color) {
    const auto& metrics = font.metrics(glyph);
    MathBox box;
    box.kind = MathBox::Kind::glyph;
    box.glyph = glyph;
    box.scale = scale;
    box.color = color;
    box.width = metrics.advance * scale;
    box.height = metrics.inkTop * scale;
    // inkBottom is measured upwards, so ink 250 below the baseline at scale 0.7 gives a depth of
    // 175.
    box.depth = -metrics.inkBottom * scale;
    return box;
}

MathBox stretchVertical(const MathFont& font, GlyphId glyph, double size, double scale, AtomColor color) {
    return stretch(font, glyph, size, scale, color, true);
}

MathBox stretchHorizontal(const MathFont& font, GlyphId glyph, double size, double scale, AtomColor color) {
    return stretch(font, glyph, size, scale, color, false);
}

}  // namespace platform::math
