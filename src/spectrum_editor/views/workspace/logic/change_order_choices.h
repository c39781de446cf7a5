#pragma once

#include "spectrum_editor/views/workspace/logic/sibling_order.h"

#include <QString>

#include <optional>
#include <vector>

// What the change-order select of a node shows and which choice it acts on.
namespace workspace {

struct ChangeOrderOption {
    int value = 0;
    QString label;
    // The node's own place: drawn bold.
    bool current = false;
};

struct ChangeOrderChoices {
    QString hint;
    std::vector<ChangeOrderOption> options;
};

// None when there is nothing to reorder: an only child, or a node without a
// place.
[[nodiscard]] std::optional<ChangeOrderChoices> changeOrderChoices(const SiblingPosition& position);

// The index to move to, or none for a value that would not move the node
// (none chosen, its own place, out of range, or a node without a place).
[[nodiscard]] std::optional<int> orderChangeTarget(const SiblingPosition& position, std::optional<int> value);

}  // namespace workspace
