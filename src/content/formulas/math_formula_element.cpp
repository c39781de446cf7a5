/*
 * Makes fresh elements with new ids and empty slots, ready to be put into a formula.
 */
#include "content/formulas/math_formula_element.h"

#include "content/formulas/math_element_ids.h"

namespace content::formulas {

namespace {

std::vector<MathSlotPtr> emptySlots(int count) {
    std::vector<MathSlotPtr> slotList;
    slotList.reserve(std::size_t(count));
    // Each place gets a slot object of its own; one shared pointer would make an edit in one cell
    // appear in all.
    for (int index = 0; index < count; ++index) slotList.push_back(makeEmptySlot());
    return slotList;
}

}  // namespace

MathStructuredElementPtr newMathElementOfKind(MathTemplateKind kind) {
    if (isGridKind(kind)) return std::make_shared<MathGridElement>(nextGridElementId(), kind, 2, 2, emptySlots(4));
    return std::make_shared<MathTemplateElement>(nextTemplateElementId(), kind, emptySlots(slotCountOf(kind)));
}

}  // namespace content::formulas
