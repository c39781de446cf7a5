/*
 * Converts the formula tree to JSON and back. Writing recurses from slot to elements to slots and
 * always succeeds on a well-formed tree. Reading goes through a TreeReader, whose slot() and
 * element() call each other under one shared budget of slots and a depth limit. It repairs what it
 * can, filling gaps with empty slots, and drops an element whole when its type or kind is unknown
 * or the budget runs out.
 */
#include "content/formulas/math_formula_json.h"

#include "content/format/stored_json.h"
#include "content/formulas/math_element_ids.h"
#include "platform/json/json_text.h"

#include <cmath>

namespace content::formulas {

namespace {

using content::format::member;
using content::format::textMember;

Json slotsToJson(const std::vector<MathSlotPtr>& slotList) {
    Json list = Json::array();
    // A null slot is written as an empty one, so the list keeps its length and each later slot its
    // position.
    for (const auto& slot : slotList) list.push_back(slot ? mathSlotToJson(*slot) : mathSlotToJson(MathSlot{}));
    return list;
}

// Reading keeps count of what it made, so that a small text cannot make it
// build a huge tree, and of how deep it is, so that an in-memory value built
// deeper than any stored text can be does not exhaust the stack.
class TreeReader {
public:
    MathSlotPtr slot(const Json& map, int depth) {
        const Json* elements = member(map, "elements");
        // Null means that this is no slot at all, unlike an empty elements array, which gives a
        // valid empty slot.
        if (!elements || !elements->is_array() || depth > platform::json::kMaxDepth) return nullptr;
        auto slot = makeEmptySlot();
        // Paid for before the children are read, so nested slots draw on what is left.
        if (!take(1)) return nullptr;
        // Items that cannot be read are skipped and the rest kept. The depth counts JSON levels:
        // the array is one below the slot's object, its items two.
        for (const auto& item : *elements)
            if (auto element = this->element(item, depth + 2)) slot->elements.push_back(std::move(*element));
        return slot;
    }

    std::optional<MathFormulaElement> element(const Json& value, int depth) {
        if (!value.is_object() || depth > platform::json::kMaxDepth) return std::nullopt;
        const auto type = textMember(value, "type");
        if (type == QLatin1String("text")) {
            auto text = textMember(value, "text");
            if (!text || text->isEmpty()) return std::nullopt;
            return MathTextElement{std::move(*text)};
        }
        if (type != QLatin1String("template") && type != QLatin1String("grid")) return std::nullopt;
        const auto kindName = textMember(value, "kind");
        const auto kind = kindName ? mathTemplateKindByName(*kindName) : std::nullopt;
        if (!kind) return std::nullopt;
        // The slots are read before an id is chosen, so an element dropped here or in the padding
        // below uses up no new id of its own.
        auto parts = readSlotList(member(value, "slots"), depth + 2);
        if (!parts) return std::nullopt;
        const auto id = textMember(value, "id");
        if (type == QLatin1String("template")) {
            // Only missing slots are added; a stored list longer than the kind needs is kept
            // whole.
            if (!pad(*parts, std::size_t(slotCountOf(*kind)))) return std::nullopt;
            return MathStructuredElementPtr(
                std::make_shared<MathTemplateElement>(id ? *id : nextTemplateElementId(), *kind, std::move(*parts)));
        }
        const int rows = extentOf(member(value, "rows"));
        const int cols = extentOf(member(value, "cols"));
        // A 2 × 3 grid stored with four slots gets two empty ones, which upholds the rule that
        // every cell has a slot. The factors are widened first, so the product is not formed in
        // int.
        if (!pad(*parts, std::size_t(rows) * std::size_t(cols))) return std::nullopt;
        return MathStructuredElementPtr(
            std::make_shared<MathGridElement>(id ? *id : nextGridElementId(), *kind, rows, cols, std::move(*parts)));
    }

private:
    // None once the budget is spent: the element is dropped whole rather
    // than kept with fewer slots than its kind or grid needs.
    std::optional<std::vector<MathSlotPtr>> readSlotList(const Json* list, int depth) {
        std::vector<MathSlotPtr> parts;
        if (!list || !list->is_array()) return parts;
        for (const auto& entry : *list) {
            // An unreadable entry becomes an empty slot instead of being left out, since in a grid
            // the position decides the cell.
            auto read = entry.is_object() ? slot(entry, depth + 1) : nullptr;
            if (!read) {
                // When slot() failed because the budget was spent, this fails as well, and the
                // whole list is given up.
                if (!take(1)) return std::nullopt;
                read = makeEmptySlot();
            }
            parts.push_back(std::move(read));
        }
        return parts;
    }

    bool pad(std::vector<MathSlotPtr>& parts, std::size_t wanted) {
        if (parts.size() >= wanted) return true;
        if (!take(wanted - parts.size())) return false;
        while (parts.size() < wanted) parts.push_back(makeEmptySlot());
        return true;
    }

    bool take(std::size_t count) {
        // Comparing with the remainder avoids a sum that could overflow; made_ never exceeds
        // kMaxReadSlots, so the subtraction cannot wrap. With 3 left, a request for 4 is refused
        // and the budget marked as spent, so later requests fail too.
        if (count > kMaxReadSlots - made_) {
            made_ = kMaxReadSlots;
            return false;
        }
        made_ += count;
        return true;
    }

    // Truncated toward zero with saturation: comparing before converting
    // keeps 1e300 from reaching an undefined double-to-int conversion.
    static int extentOf(const Json* value) {
        const auto number = value ? content::format::numberOf(*value) : std::nullopt;
        if (!number) return 1;
        const double truncated = std::trunc(*number);
        // 2.9 gives 2, while 0.5, 0 and negative numbers give 1, the same as a missing value, so a
        // grid has at least one cell.
        if (truncated < 1) return 1;
        if (truncated > kMaxGridExtent) return kMaxGridExtent;
        return static_cast<int>(truncated);
    }

    std::size_t made_ = 0;
};

}  // namespace

Json mathSlotToJson(const MathSlot& slot) {
    Json elements = Json::array();
    for (const auto& element : slot.elements) elements.push_back(mathElementToJson(element));
    Json map = Json::object();
    map["elements"] = std::move(elements);
    return map;
}

Json mathElementToJson(const MathFormulaElement& element) {
    if (const auto* text = std::get_if<MathTextElement>(&element)) {
        Json map = Json::object();
        map["type"] = "text";
        map["text"] = text->text;
        return map;
    }
    // Relies on the rule that a structured element in the variant is never null.
    return mathStructuredElementToJson(*std::get<MathStructuredElementPtr>(element));
}

Json mathStructuredElementToJson(const MathStructuredElement& element) {
    Json map = Json::object();
    const bool grid = element.isGrid();
    map["type"] = grid ? "grid" : "template";
    map["id"] = element.id;
    map["kind"] = protocol::enumWireName(element.kind);
    if (grid) {
        map["rows"] = static_cast<const MathGridElement&>(element).rows;
        map["cols"] = static_cast<const MathGridElement&>(element).cols;
    }
    map["slots"] = slotsToJson(element.slotList);
    return map;
}

// Each call has a reader of its own, so the slot budget covers one tree and starts afresh for the
// next.
MathSlotPtr mathSlotFromJson(const Json& map) { return TreeReader().slot(map, 0); }

std::optional<MathFormulaElement> mathElementFromJson(const Json& value) { return TreeReader().element(value, 0); }

}  // namespace content::formulas
