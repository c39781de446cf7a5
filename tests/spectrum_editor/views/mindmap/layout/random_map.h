#pragma once

// A map over a seeded random tree (tests/support/random_tree.h), for the
// property tests, the large-map guard and the benchmark.

#include "spectrum_editor/views/mindmap/layout/memory_tree.h"
#include "spectrum_editor/views/mindmap/layout/mindmap_layout.h"
#include "support/random_tree.h"

#include <QHash>

namespace mindmap::layout::testing {

struct RandomMap {
    MemoryTree tree;
    QHash<QString, QSizeF> cards;  // as a measuring cache would hold them
    int measurements = 0;
    LayoutInputs inputs;

    // Every order number measures the same, so that a subtree laid out alone
    // as a root (numbered 1) keeps its label's width.
    RandomMap(std::uint64_t seed, const testing_support::RandomTreeOptions& options, bool numbers = true) {
        const auto random = testing_support::makeRandomTree(seed, options);
        for (const auto& node : random.nodes) {
            const auto kind = node.kind == testing_support::RandomNodeKind::directory ? NodeKind::directory
                              : node.kind == testing_support::RandomNodeKind::section ? NodeKind::section
                                                                                      : NodeKind::problem;
            tree.addNode(node.id, kind, node.children);
            cards.insert(node.id, node.card);
        }
        tree.setRootIds(random.roots);
        inputs.tree = &tree;
        inputs.showOrderNumbers = numbers;
        inputs.connectorColor = Argb{0x99737373u};
        inputs.orderNumberSize = [](int) { return QSizeF(12, 14); };
        inputs.cardSize = [this](const NodePlace& place, int) {
            ++measurements;
            return cards.value(place.nodeId());
        };
    }
    RandomMap(const RandomMap&) = delete;
    RandomMap& operator=(const RandomMap&) = delete;
};

}  // namespace mindmap::layout::testing
