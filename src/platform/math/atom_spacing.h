#pragma once

#include "platform/math/math_ast.h"

namespace platform::math {

// TeX's space between adjacent atoms, in mu (0, 3, 4 or 5). The spaces TeX
// sets only in display and text style vanish in the script styles.
[[nodiscard]] int interAtomSpaceMu(AtomType left, AtomType right, bool scriptStyle);

}  // namespace platform::math
