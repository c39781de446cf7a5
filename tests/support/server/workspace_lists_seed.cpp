/*
 * Adds the nodes and lists that fill the staging library and the recycle bin, plus one content
 * reference, to a copy of an edit spectrum. Two problems already in the base are chosen by
 * holderAndStaged, and workspaceListSeedIds joins their ids with the fixed ones.
 * withWorkspaceListSeed uses those ids for the new nodes and for the lists that point at them, so
 * the two stay in step.
 */
#include "support/server/workspace_lists_seed.h"

#include "protocol/models/solution_flow.h"

#include <algorithm>

namespace testing_support {
namespace {

using namespace protocol::models;
using protocol::Uuid;

// Pads the number to twelve decimal digits for the last group of the id: 8 gives
// 5eed0000-0000-4000-8000-000000000008.
Uuid seedId(int n) { return Uuid::parse(QStringLiteral("5eed0000-0000-4000-8000-%1").arg(n, 12, 10, QLatin1Char('0'))); }

// The problem list is empty, so a seeded node can never be picked as the holder by
// holderAndStaged.
Ptr<ServerNode> seedNode(const Uuid& id, ServerNodeKind kind, const QString& title, std::vector<Uuid> children = {}) {
    return ServerNode::create({.id = id,
                               .childrenIds = std::move(children),
                               .title = title,
                               .kind = kind,
                               .tags = std::vector<QString>{QStringLiteral("物理")},
                               .problems = std::vector<Ptr<Problem>>{}});
}

// The first problem with stored content holds the referenced child; the next
// problem is the one staged while in the tree.
std::pair<Ptr<ServerNode>, Ptr<ServerNode>> holderAndStaged(const std::vector<Ptr<ServerNode>>& nodes) {
    // Needs a base with a problem node whose first problem has a content id, and one more problem
    // node beside it.
    const auto holder = std::find_if(nodes.begin(), nodes.end(), [](const Ptr<ServerNode>& node) {
        return node->kind() == ServerNodeKind::problem && !node->problems().empty() &&
               node->problems().front()->contentId();
    });
    // This search starts again from the front and skips only the holder. With P1 lacking a content
    // id and P2 having one, the holder is P2 and the staged node is P1.
    const auto staged = std::find_if(nodes.begin(), nodes.end(), [&holder](const Ptr<ServerNode>& node) {
        return node->kind() == ServerNodeKind::problem && node->id() != (*holder)->id();
    });
    return {*holder, *staged};
}

}  // namespace

// The base and the spectrum seeded from it give the same ids, because the added nodes go after the
// existing ones and both searches stop at the first match.
WorkspaceListSeedIds workspaceListSeedIds(const Ptr<EditSpectrum>& base) {
    const auto [holder, staged] = holderAndStaged(base->spectrum()->nodes());
    return {.referenced = seedId(1),
            .staged = seedId(2),
            .stagedChild = seedId(3),
            .trashTop = seedId(4),
            .trashFirst = seedId(5),
            .trashSecond = seedId(6),
            .trashSingle = seedId(7),
            .stagedInTree = staged->id(),
            .referencingHolder = holder->id()};
}

Ptr<EditSpectrum> withWorkspaceListSeed(const Ptr<EditSpectrum>& editSpectrum) {
    const auto& spectrum = editSpectrum->spectrum();
    const auto ids = workspaceListSeedIds(editSpectrum);
    std::vector<Ptr<ServerNode>> nodes = spectrum->nodes();
    Uuid contentId;
    // The referenced node becomes a child of the holder, and the holder's content id is kept for
    // the reference record below. Reading that id relies on the holder having been chosen for
    // having one.
    for (auto& node : nodes) {
        if (node->id() != ids.referencingHolder) continue;
        contentId = *node->problems().front()->contentId();
        std::vector<Uuid> children = node->childrenIds();
        children.push_back(ids.referenced);
        node = node->copyWith({.childrenIds = std::move(children)});
    }
    nodes.push_back(seedNode(ids.referenced, ServerNodeKind::problem, QStringLiteral("受力分析示意（被题目引用）")));
    // No child list gets this id; it is reached through the pasted list alone, and its own child
    // only through it.
    nodes.push_back(seedNode(ids.staged, ServerNodeKind::problem, QStringLiteral("斜面模型（仅在暂存库）"), {ids.stagedChild}));
    nodes.push_back(seedNode(ids.stagedChild, ServerNodeKind::problem, QStringLiteral("斜面模型·变式")));
    // The branch keeps its own child links, yet its children are also listed one by one among the
    // removed nodes below.
    nodes.push_back(seedNode(ids.trashTop, ServerNodeKind::section, QStringLiteral("旧版·抛体运动"),
                             {ids.trashFirst, ids.trashSecond}));
    nodes.push_back(seedNode(ids.trashFirst, ServerNodeKind::problem, QStringLiteral("旧版·平抛 例1")));
    nodes.push_back(seedNode(ids.trashSecond, ServerNodeKind::problem, QStringLiteral("旧版·斜抛 例1")));
    nodes.push_back(seedNode(ids.trashSingle, ServerNodeKind::problem, QStringLiteral("旧版·单摆周期")));
    // Existing references are kept and the new one is added after them. Its parent is the holder's
    // content id, not the holder's node id.
    auto references = editSpectrum->problemContentNodeRef();
    references.push_back(ProblemContentNodeRef::create(
        {.id = seedId(8), .refParentId = contentId, .refedNodeId = ids.referenced, .dirty = false}));
    // The pasted and removed lists replace whatever the base had, unlike the nodes and references,
    // which are extended.
    return editSpectrum->copyWith({.spectrum = spectrum->copyWith({.nodes = std::move(nodes)}),
                                   .pastedNodes = std::vector{ids.stagedInTree, ids.staged},
                                   .removedNodes = std::vector{ids.trashTop, ids.trashFirst, ids.trashSecond, ids.trashSingle},
                                   .problemContentNodeRef = std::move(references)});
}

}  // namespace testing_support
