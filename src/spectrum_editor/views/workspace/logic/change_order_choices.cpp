/*
 * Turns a node's zero-based place among its siblings into one-based labels, and checks the chosen
 * value before a move.
 */
#include "spectrum_editor/views/workspace/logic/change_order_choices.h"

namespace workspace {

namespace {

// A negative index stands for a node without a place.
bool canReorder(const SiblingPosition& position) { return position.index >= 0 && position.count > 1; }

}  // namespace

// Index 2 of 5 gives the hint number 3 and the labels 1 to 5, with the mark on 3; the option
// values stay 0 to 4.
std::optional<ChangeOrderChoices> changeOrderChoices(const SiblingPosition& position) {
    if (!canReorder(position)) return std::nullopt;
    ChangeOrderChoices choices;
    choices.hint = QStringLiteral("更改排序（当前 %1）").arg(position.index + 1);
    for (int i = 0; i < position.count; ++i) {
        const bool current = i == position.index;
        const QString number = QString::number(i + 1);
        choices.options.push_back({i, current ? number + QStringLiteral(" (当前)") : number, current});
    }
    return choices;
}

// For index 1 of 3, the values 0 and 2 are returned, while 1, 3 and -1 give none.
std::optional<int> orderChangeTarget(const SiblingPosition& position, std::optional<int> value) {
    if (!value || !canReorder(position)) return std::nullopt;
    if (*value == position.index || *value < 0 || *value >= position.count) return std::nullopt;
    return value;
}

}  // namespace workspace
