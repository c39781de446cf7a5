#pragma once

#include "spectrum_editor/session/common/records.h"

#include <deque>
#include <unordered_set>
#include <vector>

// The graph walks of the edit model, written with explicit queues and stacks
// so that node lists from the server or a cache file (a chain of 100,000
// nodes, a cycle) never exhaust the call stack.
namespace editor {

// What the walks read from the ranges their `childrenOf` gives: ids, or
// nodes by their id.
[[nodiscard]] inline const Uuid& walkIdOf(const Uuid& id) { return id; }
[[nodiscard]] inline Uuid walkIdOf(const NodePtr& node) { return node->id(); }

// Breadth-first from `start`, each id taken once, `start` first. `childrenOf`
// gives the child ids of an id (any range of Uuid); `take` is called with
// each id taken and returns false to stop the walk.
template <class ChildrenOf, class Take>
void walkBreadthFirst(const protocol::Uuid& start, ChildrenOf&& childrenOf, Take&& take) {
    std::unordered_set<protocol::Uuid> seen{start};
    std::deque<protocol::Uuid> queue{start};
    while (!queue.empty()) {
        const protocol::Uuid id = queue.front();
        queue.pop_front();
        if (!take(id)) return;
        for (const auto& child : childrenOf(id))
            if (const Uuid childId = walkIdOf(child); seen.insert(childId).second) queue.push_back(childId);
    }
}

// Depth-first from each start in order, in the order a recursive walk would
// take: an id is taken once, before its children, and its children in their
// order. `childrenOf` may return nullptr for an id it does not know (the id
// is then not taken); `skip` leaves an id out together with what only it
// leads to.
template <class ChildrenOf, class Skip, class Take>
void walkDepthFirst(const std::vector<protocol::Uuid>& starts, ChildrenOf&& childrenOf, Skip&& skip, Take&& take) {
    std::unordered_set<protocol::Uuid> visited;
    struct Frame {
        const std::vector<protocol::Uuid>* children;
        std::size_t next;
    };
    std::vector<Frame> stack;
    const auto enter = [&](const protocol::Uuid& id) {
        if (skip(id) || visited.contains(id)) return;
        const std::vector<protocol::Uuid>* children = childrenOf(id);
        if (!children) return;
        visited.insert(id);
        take(id);
        stack.push_back({children, 0});
    };
    for (const auto& start : starts) {
        enter(start);
        while (!stack.empty()) {
            Frame& top = stack.back();
            if (top.next == top.children->size()) {
                stack.pop_back();
                continue;
            }
            const protocol::Uuid child = (*top.children)[top.next++];
            enter(child);
        }
    }
}

}  // namespace editor
