#pragma once

#include "content/formulas/math_formula_element.h"

#include <QString>

// The LaTeX a formula tree stands for. Slot texts are put in as they are,
// never trimmed or escaped.
namespace content::formulas {

// "\;" for an empty slot (so that an empty part keeps a width), else the
// LaTeX of its elements joined with nothing between them.
[[nodiscard]] QString latexOfSlot(const MathSlot& slot);
[[nodiscard]] QString latexOfElement(const MathFormulaElement& element);
[[nodiscard]] QString latexOfStructuredElement(const MathStructuredElement& element);
// The catalogue's form of the kind with slots 1 to 3 put in; "" for a grid
// kind, which has no template form.
[[nodiscard]] QString latexOfTemplateElement(MathTemplateKind kind, const std::vector<MathSlotPtr>& slotList);
// \begin{matrix|cases|aligned} cells with their separators \end{...}; a
// cell missing from a short slot list stands as "\;".
[[nodiscard]] QString latexOfGridElement(const MathGridElement& grid);

}  // namespace content::formulas
