#pragma once

#include "platform/math/math_box.h"
#include "platform/math/math_font.h"

namespace platform::math {

// Caps a stretched glyph, whatever the formula asks: no delimiter grows past
// this many em, and no assembly holds more pieces.
inline constexpr double kMaxStretchEm = 1000;
inline constexpr int kMaxAssemblyPieces = 4000;

// A glyph grown to cover `size` (height plus depth, design units at the
// formula's em) in the direction asked: the first variant that is large
// enough, else an assembly of its parts, else the largest variant. A
// vertical result keeps the glyph's own placement for variants and stands on
// the baseline for assemblies; callers centre it where they need it.
[[nodiscard]] MathBox stretchVertical(const MathFont& font, GlyphId glyph, double size, double scale, AtomColor color);
[[nodiscard]] MathBox stretchHorizontal(const MathFont& font, GlyphId glyph, double size, double scale, AtomColor color);

// A single glyph as a box: its advance as width, its ink as height and depth.
[[nodiscard]] MathBox glyphBox(const MathFont& font, GlyphId glyph, double scale, AtomColor color);

}  // namespace platform::math
