#pragma once

#include "platform/math/math_ast.h"
#include "platform/math/math_error.h"

#include <QStringView>

#include <variant>

namespace platform::math {

// Bounds on what one formula may ask for, each refused with its own error
// kind, so that no input can exhaust memory or time.
struct ParseLimits {
    qsizetype maxLength = 20000;     // UTF-16 code units
    int maxNesting = 100;            // groups, arguments, scripts, environments and \left together
    int maxAtoms = 20000;
    int maxCells = 10000;
    double maxDimensionEm = 100;     // explicit spaces, kerns and rules are clamped to this
};

// Reads LaTeX math (one formula, no surrounding $) into math lists. There
// are no user macros, so nothing expands; every construct is read once.
[[nodiscard]] std::variant<NodeList, MathError> parseLatex(QStringView latex, const ParseLimits& limits = {});

}  // namespace platform::math
