// The guard on sharing: edits, undos and redos on a large spectrum build no
// node but the ones the caller edits.
#include "allocation_counter.h"

#include "../edit_session_harness.h"
#include "../fixtures.h"

#include <gtest/gtest.h>

#include <unordered_set>

namespace editor {
namespace {

using namespace testing;

// The size of the block make_shared allocates for a node (nodes with empty
// lists and text allocate nothing else).
std::size_t nodeBlockSize() {
    startCountingAllocations();
    const auto probe = models::ServerNode::create(
        {.childrenIds = std::vector<Uuid>{}, .title = QString(), .problems = std::vector<ProblemPtr>{}});
    const auto count = stopCountingAllocations();
    EXPECT_EQ(count.allocations, 1u);
    return count.lastSize;
}

TEST(NodeConstructionGuard, FiftyEditsUndosAndRedosOn20000NodesBuildOnlyTheEditedNodes) {
    constexpr int kNodes = 20000;
    constexpr int kEdits = 50;
    std::vector<NodePtr> nodes;
    nodes.reserve(kNodes);
    for (int i = 0; i < kNodes; ++i) {
        std::vector<Uuid> children;
        for (int c = 6 * i + 1; c <= 6 * i + 6 && c < kNodes; ++c) children.push_back(id(c));
        nodes.push_back(nodeWithChildren(i, children));
    }
    EditSession session(editSpectrum(spectrum(nodes, ids({0}))));
    auto& notifier = session.notifier();
    std::unordered_set<const models::ServerNode*> initial;
    for (const auto& node : nodes) initial.insert(node.get());

    const std::size_t blockSize = nodeBlockSize();
    startCountingAllocations(blockSize);
    for (int i = 0; i < kEdits; ++i) {
        const auto& node = nodes[static_cast<std::size_t>(i * 397)];
        notifier.upsertNode(node->copyWith({.title = QStringLiteral("edit %1").arg(i)}), std::nullopt);
    }
    for (int i = 0; i < kEdits; ++i) notifier.undo();
    for (int i = 0; i < kEdits; ++i) notifier.redo();
    const auto count = stopCountingAllocations();

    EXPECT_LE(count.ofWatchedSize, static_cast<std::size_t>(kEdits));
    // Every node any step holds is one of the loaded nodes or an edited one.
    std::unordered_set<const models::ServerNode*> held;
    for (const auto& snapshot : notifier.history()->snapshots())
        for (const auto& node : snapshot->nodes()) held.insert(node.get());
    std::size_t added = 0;
    for (const auto* node : held) added += initial.contains(node) ? 0 : 1;
    EXPECT_EQ(added, static_cast<std::size_t>(kEdits));
    EXPECT_EQ(notifier.history()->snapshots().size(), static_cast<std::size_t>(kEdits) + 1);
}

}  // namespace
}  // namespace editor
