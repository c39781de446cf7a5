/*
 * Checks a seed's flows and folds a seed into a draft; the merge tests nothing itself, so the
 * check has to pass first, and it leaves the normalised flows in the seed for the merge.
 */
#include "spectrum_editor/session/children/node_seed_ops.h"

#include "app/dialogs/page_context.h"
#include "spectrum_editor/session/cloning/solution_flow_merge.h"
#include "spectrum_editor/session/flows/solution_flow_save_check.h"
#include "spectrum_editor/session/placement/node_placement_flows.h"

#include <algorithm>

namespace editor {

bool checkFlowsBeforeSave(NodeEditSeed& seed, const std::shared_ptr<app::dialogs::PageContext>& page) {
    if (seed.solutionFlows.empty()) return true;
    const auto check = SolutionFlowSaveCheck::build({}, seed.solutionFlows);
    if (check.isBlocking()) {
        // A missing or hidden page costs just the toast; the save is refused either way.
        if (page && page->isShown()) page->toast(QString::fromUtf16(kFlowMustFixToast) + check.mustFix.front());
        return false;
    }
    NodeEditSeed::setSolutionFlows(seed, check.flows);
    return true;
}

void applyNodeEditSeed(NodeEditSeed& draft, const NodeEditSeed& seed) {
    for (const auto& link : seed.pendingChildLinks)
        if (std::find(draft.pendingChildLinks.begin(), draft.pendingChildLinks.end(), link) ==
            draft.pendingChildLinks.end())
            draft.pendingChildLinks.push_back(link);
    // No flows in the seed means no change, not that the draft's flows are cleared.
    if (seed.solutionFlows.empty()) return;
    auto merged = mergeSolutionFlowsInto(FlowList(draft.solutionFlows), seed.solutionFlows);
    if (merged.changed) NodeEditSeed::setSolutionFlows(draft, merged.flows.vector());
}

}  // namespace editor
