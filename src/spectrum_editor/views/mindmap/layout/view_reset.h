#pragma once

#include <utility>

namespace mindmap::layout {

// The one rule by which a view drops the state it kept for what it showed
// before: when what it shows now differs by value, `kept` becomes `fresh`. A
// learning problem view expands its stem again for a new node or problem, an
// answer panel collapses for a new problem, a learning screen drops what it
// kept for a previous access. Answers whether it reset.
template <class Shown, class Kept>
bool resetWhenShownChanges(const Shown& before, const Shown& now, Kept& kept, Kept fresh) {
    if (before == now) return false;
    kept = std::move(fresh);
    return true;
}

}  // namespace mindmap::layout
