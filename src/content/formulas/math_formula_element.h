#pragma once

#include "content/formulas/math_template_kind.h"

#include <QString>

#include <memory>
#include <variant>
#include <vector>

// The formula tree of the visual editor. It is mutable and has identity:
// slots and structured elements live on the heap under shared_ptr, and the
// editor's path holds those pointers (never indices), because grid edits
// insert and remove slots under it.
namespace content::formulas {

struct MathSlot;
using MathSlotPtr = std::shared_ptr<MathSlot>;

// LaTeX typed by the author, used as it stands (no escaping).
struct MathTextElement {
    QString text;
};

// A template or grid element: an id that is its identity across edits, a
// kind, and the slots it owns.
class MathStructuredElement {
public:
    virtual ~MathStructuredElement() = default;

    QString id;
    MathTemplateKind kind = MathTemplateKind::fraction;
    std::vector<MathSlotPtr> slotList;

    [[nodiscard]] virtual bool isGrid() const = 0;

protected:
    MathStructuredElement() = default;
    MathStructuredElement(QString id, MathTemplateKind kind, std::vector<MathSlotPtr> slotList)
        : id(std::move(id)), kind(kind), slotList(std::move(slotList)) {}
};
using MathStructuredElementPtr = std::shared_ptr<MathStructuredElement>;

// One slot per slot label of the kind; a stored tree may hold more.
class MathTemplateElement final : public MathStructuredElement {
public:
    MathTemplateElement(QString id, MathTemplateKind kind, std::vector<MathSlotPtr> slotList)
        : MathStructuredElement(std::move(id), kind, std::move(slotList)) {}
    [[nodiscard]] bool isGrid() const override { return false; }
};

// rows × cols cells in row-major order: the cell in row r and column c (both
// from 0) is slot r × cols + c. The list holds at least rows × cols slots.
class MathGridElement final : public MathStructuredElement {
public:
    MathGridElement(QString id, MathTemplateKind kind, int rows, int cols, std::vector<MathSlotPtr> slotList)
        : MathStructuredElement(std::move(id), kind, std::move(slotList)), rows(rows), cols(cols) {}
    [[nodiscard]] bool isGrid() const override { return true; }

    int rows = 1;
    int cols = 1;
};

// Exactly one of a text element and a structured element (never null).
using MathFormulaElement = std::variant<MathTextElement, MathStructuredElementPtr>;

// An ordered list of elements. The whole formula is one slot, the root.
struct MathSlot {
    std::vector<MathFormulaElement> elements;
};

[[nodiscard]] inline MathSlotPtr makeEmptySlot() { return std::make_shared<MathSlot>(); }
[[nodiscard]] inline MathSlotPtr makeSlot(std::vector<MathFormulaElement> elements) {
    return std::make_shared<MathSlot>(MathSlot{std::move(elements)});
}

// The structured element held by an element, or null for a text element.
[[nodiscard]] inline MathStructuredElementPtr structuredOf(const MathFormulaElement& element) {
    const auto* structured = std::get_if<MathStructuredElementPtr>(&element);
    return structured ? *structured : nullptr;
}
[[nodiscard]] inline MathGridElement* gridOf(const MathStructuredElementPtr& element) {
    return element && element->isGrid() ? static_cast<MathGridElement*>(element.get()) : nullptr;
}

// A new structured element for the template library: a 2 × 2 grid of empty
// cells with a new grid id for the grid kinds, else a template element with
// one empty slot per slot label and a new template id.
[[nodiscard]] MathStructuredElementPtr newMathElementOfKind(MathTemplateKind kind);

}  // namespace content::formulas
