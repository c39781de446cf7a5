/*
 * Collects a branch from the mind-map index and picks the descendants that have no parent outside
 * it; the provider does this for the spectrum in edit.
 */
#include "spectrum_editor/views/workspace/logic/branch_usage.h"

#include "app/state/provider_catalogue.h"
#include "platform/state/make_family.h"
#include "spectrum_editor/session/index/mind_map_index.h"
#include "spectrum_editor/session/route/editor_session_providers.h"

#include <algorithm>
#include <unordered_set>

namespace workspace {

BranchUsage branchUsageOf(const editor::MindMapIndex& index, const editor::Uuid& nodeId) {
    BranchUsage usage;
    usage.root = index.node(nodeId);
    if (!usage.root) return usage;
    std::vector<editor::NodePtr> branch{usage.root};
    std::unordered_set<editor::Uuid> inBranch{nodeId};
    // The list is both queue and result. It grows during the loop, so it is walked by index:
    // push_back may invalidate iterators.
    for (std::size_t next = 0; next < branch.size(); ++next)
        for (const auto& child : index.childrenOf(*branch[next]))
            if (inBranch.insert(child->id()).second) branch.push_back(child);
    // Starts at 1 because the root itself is never reported. If A has only the root as parent and
    // B also has an outside parent X, A is listed and B is not. Only direct parents are tested, so
    // a child of B alone is listed too.
    for (std::size_t i = 1; i < branch.size(); ++i) {
        const auto& parents = index.parentsOf(*branch[i]);
        if (std::all_of(parents.begin(), parents.end(),
                        [&](const editor::NodePtr& parent) { return inBranch.contains(parent->id()); }))
            usage.exclusiveNodes.push_back(branch[i]);
    }
    usage.hasExclusiveNodes = !usage.exclusiveNodes.empty();
    return usage;
}

const platform::state::Family<editor::NodePtr, platform::state::Provider<BranchUsage>> branchUsageProvider =
    platform::state::family<editor::NodePtr>(
        QStringLiteral("branchUsageProvider"),
        [](platform::state::Ref& ref, const editor::NodePtr& node) {
            const auto state = ref.watch(editor::editMindmapProvider);
            // An error wins even when an earlier value is kept beside it.
            if (state.hasError()) std::rethrow_exception(state.error());
            return branchUsageOf(state.value().mindMapIndex(), node->id());
        },
        app::state::catalogueOptions("branchUsageProvider"));

}  // namespace workspace
