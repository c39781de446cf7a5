#pragma once

#include "solution_flow/model/flow_records.h"

#include <unordered_set>

// The clue ledger's normal form, run before a flow is saved: clues that
// nothing uses are dropped, and a segment's introductions and a clue's
// linked segments are made to agree.
namespace solution_flow::model {

// Keeps unplaced drafts and clues that something references (an
// introduction or another clue's content embed counts; a clue's own links do
// not). Without a ledger every introduction goes. The same flow when nothing
// changed.
[[nodiscard]] FlowPtr pruneUnreferencedPropositions(const FlowPtr& flow);
// Links and introductions made to agree (with the conditions and embeds that
// a segment holds), every id list sorted and distinct, introductions of clues
// missing from the ledger dropped, placed drafts no longer drafts. The same
// flow when nothing changed.
[[nodiscard]] FlowPtr reconcilePropositionLinks(const FlowPtr& flow);
// The prune, then the reconciliation.
[[nodiscard]] FlowPtr normalizePropositionLedger(const FlowPtr& flow);

// The same, collecting references through a collector that lives for one
// call (the prune and the reconciliation of one flow share their segments).
class SegmentRefsCollector;
[[nodiscard]] FlowPtr pruneUnreferencedPropositions(const FlowPtr& flow, SegmentRefsCollector& collector);
[[nodiscard]] FlowPtr reconcilePropositionLinks(const FlowPtr& flow, SegmentRefsCollector& collector);

// Only the ids in `keep` survive in each segment's propositionIds: a list
// that lost ids is sorted and distinct, or absent when empty. The same list
// (flow) when no segment changed.
[[nodiscard]] Segments filterSegmentPropositionIds(const Segments& segments, const std::unordered_set<Uuid>& keep);
[[nodiscard]] FlowPtr filterFlowPropositionIds(const FlowPtr& flow, const std::unordered_set<Uuid>& keep);

}  // namespace solution_flow::model
