/*
 * Builds a copy of an edit spectrum with extra nodes under fixed ids and fills the lists that
 * refer to them. Two existing problems anchor the seed: one gains a referenced child, the other is
 * also listed as staged. The input must therefore hold a problem with stored content and at least
 * one other problem.
 */
#include "workspace_lists_seed.h"

#include "protocol/models/solution_flow.h"
#include "protocol/uuid.h"

#include <algorithm>

namespace {

using namespace protocol::models;
using protocol::Uuid;

// Fixed ids, so that every start shows the same nodes.
Uuid seedId(int n) { return Uuid::parse(QStringLiteral("5eed0000-0000-4000-8000-%1").arg(n, 12, 10, QLatin1Char('0'))); }

Ptr<ServerNode> seedNode(const Uuid& id, ServerNodeKind kind, const QString& title, std::vector<Uuid> children = {}) {
    return ServerNode::create({.id = id,
                               .childrenIds = std::move(children),
                               .title = title,
                               .kind = kind,
                               .tags = std::vector<QString>{QStringLiteral("物理")},
                               .problems = std::vector<Ptr<Problem>>{}});
}

}  // namespace

Ptr<EditSpectrum> withWorkspaceListSeed(const Ptr<EditSpectrum>& editSpectrum) {
    const auto& spectrum = editSpectrum->spectrum();
    // A copy of the list, so replacing the holder and appending nodes below leaves the input's own
    // list unchanged.
    std::vector<Ptr<ServerNode>> nodes = spectrum->nodes();
    // The first problem with stored content holds the referenced child.
    const auto holder = std::find_if(nodes.begin(), nodes.end(), [](const Ptr<ServerNode>& node) {
        return node->kind() == ServerNodeKind::problem && !node->problems().empty() &&
               node->problems().front()->contentId();
    });
    // Takes the first problem other than the holder, which may come before it: for section,
    // problem A without content, problem B with content, the holder is B and this finds A.
    const auto inTree = std::find_if(nodes.begin(), nodes.end(), [&holder](const Ptr<ServerNode>& node) {
        return node->kind() == ServerNodeKind::problem && node->id() != (*holder)->id();
    });
    const Uuid referenced = seedId(1), staged = seedId(2), stagedChild = seedId(3), trashTop = seedId(4),
               trashFirst = seedId(5), trashSecond = seedId(6), trashSingle = seedId(7);
    const Uuid contentId = *(*holder)->problems().front()->contentId();
    std::vector<Uuid> holderChildren = (*holder)->childrenIds();
    holderChildren.push_back(referenced);
    *holder = (*holder)->copyWith({.childrenIds = std::move(holderChildren)});
    // Read the id before the first push_back, which may reallocate the vector and invalidate both
    // holder and inTree.
    const Uuid stagedInTree = (*inTree)->id();
    nodes.push_back(seedNode(referenced, ServerNodeKind::problem, QStringLiteral("受力分析示意（被题目引用）")));
    // No node lists this one as a child, so only pastedNodes below leads to it; its own child is
    // reached through childrenIds.
    nodes.push_back(seedNode(staged, ServerNodeKind::problem, QStringLiteral("斜面模型（仅在暂存库）"), {stagedChild}));
    nodes.push_back(seedNode(stagedChild, ServerNodeKind::problem, QStringLiteral("斜面模型·变式")));
    nodes.push_back(seedNode(trashTop, ServerNodeKind::section, QStringLiteral("旧版·抛体运动"), {trashFirst, trashSecond}));
    nodes.push_back(seedNode(trashFirst, ServerNodeKind::problem, QStringLiteral("旧版·平抛 例1")));
    nodes.push_back(seedNode(trashSecond, ServerNodeKind::problem, QStringLiteral("旧版·斜抛 例1")));
    nodes.push_back(seedNode(trashSingle, ServerNodeKind::problem, QStringLiteral("旧版·单摆周期")));
    auto references = editSpectrum->problemContentNodeRef();
    references.push_back(
        ProblemContentNodeRef::create({.id = seedId(8), .refParentId = contentId, .refedNodeId = referenced, .dirty = false}));
    // Staged and removed lists replace those of the input, while references extend the existing
    // ones. The trashed branch lists its section and both children, but stagedChild is not listed
    // as staged.
    return editSpectrum->copyWith({.spectrum = spectrum->copyWith({.nodes = std::move(nodes)}),
                                   .pastedNodes = std::vector{stagedInTree, staged},
                                   .removedNodes = std::vector{trashTop, trashFirst, trashSecond, trashSingle},
                                   .problemContentNodeRef = std::move(references)});
}
