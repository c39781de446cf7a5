/*
 * Shared helpers for reading and rebuilding flow records. The readers hide absent optional lists
 * behind empty ones, the id helpers share one ordering by Uuid's operator<, and the flow is
 * rebuilt through a patch that names just the parts to replace.
 */
#include "solution_flow/model/flow_records.h"

#include <algorithm>

namespace solution_flow::model {

const Ledger& ledgerOf(const models::SolutionFlow& flow) {
    // Static, so that the returned reference outlives the call.
    static const Ledger empty;
    return flow.propositionLedger() ? *flow.propositionLedger() : empty;
}

const std::vector<Uuid>& propositionIdsOf(const models::SolutionSegment& segment) {
    static const std::vector<Uuid> empty;
    return segment.propositionIds() ? *segment.propositionIds() : empty;
}

const Stages& childStagesOf(const models::SolutionEvidenceStage& stage) {
    static const Stages empty;
    return stage.childStages() ? *stage.childStages() : empty;
}

std::optional<Uuid> parseUuidOrNone(const QString& text) {
    const QString trimmed = text.trimmed();
    // Admits the hyphenated form only: 32 bare digits or a 38-character braced id is turned away
    // before parsing.
    if (trimmed.size() != 36) return std::nullopt;
    try {
        return Uuid::parse(trimmed);
    } catch (...) {
        return std::nullopt;
    }
}

std::vector<Uuid> sortedUniqueIds(std::vector<Uuid> ids) {
    std::sort(ids.begin(), ids.end());
    // std::unique removes equal neighbours only, hence the sort before it.
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    return ids;
}

bool isSortedUnique(const std::vector<Uuid>& ids) {
    // Searches for a neighbouring pair that does not strictly ascend, so a repeated id fails like
    // a wrong order does. Lists of no or one id pass.
    return std::adjacent_find(ids.begin(), ids.end(), [](const Uuid& a, const Uuid& b) { return !(a < b); }) ==
           ids.end();
}

bool containsId(const std::vector<Uuid>& ids, const Uuid& id) {
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

Ledger sortedLedger(Ledger ledger) {
    std::stable_sort(ledger.begin(), ledger.end(),
                     [](const PropositionPtr& a, const PropositionPtr& b) { return a->id() < b->id(); });
    return ledger;
}

FlowPtr withParts(const FlowPtr& flow, FlowParts parts) {
    models::SolutionFlow::Patch patch;
    if (parts.segments) patch.segments = std::move(*parts.segments);
    if (parts.edges) patch.edges = std::move(*parts.edges);
    // Three outcomes: no ledger given leaves the patch member unset and the old ledger in place,
    // an empty one with dropEmptyLedger clears the field, and anything else is stored as given.
    if (parts.ledger) {
        if (parts.dropEmptyLedger && parts.ledger->empty())
            patch.propositionLedger = std::nullopt;
        else
            patch.propositionLedger = std::move(*parts.ledger);
    }
    return flow->copyWith(patch);
}

}  // namespace solution_flow::model
