#pragma once

#include <QSizeF>

#include <limits>

namespace editor {

// The side a sheet slides in from.
enum class SheetSide { bottomToTop, topToBottom, leftToRight, rightToLeft };

struct SheetBoxConstraints {
    double minWidth = 0;
    double maxWidth = std::numeric_limits<double>::infinity();
    double minHeight = 0;
    double maxHeight = std::numeric_limits<double>::infinity();

    friend bool operator==(const SheetBoxConstraints&, const SheetBoxConstraints&) = default;
};

// A sheet from the bottom or the top: any width, at most 80 % of the screen
// height. A side sheet: any height, at most 0.72 of the screen width from a
// width of 600 (0.88 below), clamped to 280..420 and never wider than the
// screen.
[[nodiscard]] SheetBoxConstraints sheetBoxConstraints(const QSizeF& screen, SheetSide side);

}  // namespace editor
