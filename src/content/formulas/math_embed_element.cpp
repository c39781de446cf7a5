/*
 * Turns stored embed data back into an element for editing, preferring the visual tree to the
 * LaTeX. Only the first element of the root slot is considered; a text element there falls through
 * to the LaTeX.
 */
#include "content/formulas/math_embed_element.h"

#include "content/formulas/math_formula_json.h"

namespace content::formulas {

namespace {

// The new element shares its slot objects with the given one: only the id differs, and an edit
// inside a slot shows in both.
MathStructuredElementPtr underId(const MathStructuredElementPtr& element, const QString& id) {
    if (const auto* grid = gridOf(element))
        return std::make_shared<MathGridElement>(id, grid->kind, grid->rows, grid->cols, grid->slotList);
    return std::make_shared<MathTemplateElement>(id, element->kind, element->slotList);
}

}  // namespace

std::optional<MathFormulaElement> mathElementOfEmbedData(const content::format::MathEmbedData& data) {
    const auto root = data.visual ? mathSlotFromJson(*data.visual) : nullptr;
    if (root && !root->elements.empty()) {
        if (const auto structured = structuredOf(root->elements.front())) {
            if (!data.templateId || *data.templateId == structured->id) return MathFormulaElement(structured);
            return MathFormulaElement(underId(structured, *data.templateId));
        }
    }
    if (data.latex.isEmpty()) return std::nullopt;
    return MathTextElement{data.latex};
}

}  // namespace content::formulas
