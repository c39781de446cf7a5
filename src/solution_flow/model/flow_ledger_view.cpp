/*
 * Filters a flow in two passes: the first collects the ledger clues that the reference index
 * reports as placed, the second removes from the segments every id outside that set. The given
 * flow is not modified; a new one is built only when a pass dropped something.
 */
#include "solution_flow/model/flow_ledger_view.h"

#include "solution_flow/model/proposition_refs.h"

#include <algorithm>
#include <unordered_set>

namespace solution_flow::model {

editor::FlowLedgerView normalizeFlowPropositionLedger(const FlowPtr& flow) {
    if (!flow) return {};
    const Ledger& ledger = ledgerOf(*flow);
    Ledger kept;
    std::unordered_set<Uuid> keptIds;
    bool keptWholeLedger = true;
    if (!ledger.empty()) {
        const PropositionRefIndex refs(*flow);
        for (const auto& clue : ledger) {
            if (refs.isPlaced(*clue)) {
                kept.push_back(clue);
                keptIds.insert(clue->id());
            } else {
                keptWholeLedger = false;
            }
        }
    }

    std::optional<Segments> segments;
    for (std::size_t i = 0; i < flow->segments().size(); ++i) {
        const auto& segment = flow->segments()[i];
        const auto& listed = propositionIdsOf(*segment);
        // An id that has no ledger clue at all is dropped as well, because keptIds is filled from
        // the ledger alone. An empty list passes this test and leaves its segment untouched.
        if (std::all_of(listed.begin(), listed.end(), [&](const Uuid& id) { return keptIds.contains(id); })) continue;
        std::vector<Uuid> remaining;
        std::copy_if(listed.begin(), listed.end(), std::back_inserter(remaining),
                     [&](const Uuid& id) { return keptIds.contains(id); });
        // The segment list is copied at the first change only; whether the optional is set also
        // tells the end of the function that a segment changed.
        if (!segments) segments = flow->segments();
        (*segments)[i] = segment->copyWith(
            {.propositionIds = remaining.empty() ? models::Replace<std::vector<Uuid>>(std::nullopt)
                                                 : models::Replace<std::vector<Uuid>>(std::move(remaining))});
    }
    if (!segments && keptWholeLedger) return {flow, ledger};
    FlowPtr shown = flow->copyWith(
        {.segments = segments ? *segments : flow->segments(),
         .propositionLedger = kept.empty() ? models::Replace<Ledger>(std::nullopt) : models::Replace<Ledger>(kept)});
    // The patch above took a copy of kept, which is why it can be moved out here.
    return {std::move(shown), std::move(kept)};
}

}  // namespace solution_flow::model
