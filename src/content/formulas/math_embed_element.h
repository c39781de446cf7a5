#pragma once

#include "content/format/math_embed_data.h"
#include "content/formulas/math_formula_element.h"

#include <optional>

namespace content::formulas {

// The element a formula embed stands for: the first element of its visual
// tree when that is a template or grid element (a copy under the embed's
// templateId when the two ids differ, so that the embed and the element keep
// one identity), else a text element of its LaTeX, else none.
[[nodiscard]] std::optional<MathFormulaElement> mathElementOfEmbedData(const content::format::MathEmbedData& data);

}  // namespace content::formulas
