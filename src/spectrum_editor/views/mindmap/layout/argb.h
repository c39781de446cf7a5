#pragma once

#include <QtGlobal>

namespace mindmap::layout {

// A colour as 0xAARRGGBB. The layout decides colours but never paints, so it
// keeps them as plain values; the painter turns them into QColor.
struct Argb {
    quint32 value = 0xFF000000u;

    [[nodiscard]] constexpr int alpha() const { return int(value >> 24); }
    // The same colour with its alpha set to `opacity` (0 to 1), as "the muted
    // foreground at opacity 0.6" means: the alpha is replaced, not multiplied.
    [[nodiscard]] Argb withOpacity(double opacity) const;

    friend constexpr bool operator==(Argb, Argb) = default;
};

}  // namespace mindmap::layout
