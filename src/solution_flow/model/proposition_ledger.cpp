/*
 * Brings ledger and segments into agreement in two steps: pruning drops unused clues and stray
 * introductions, then reconciling merges what segments and clues each say about the other. Both
 * read references through one collector, which lets them share that work within a call. Unchanged
 * records keep their pointers, and an unchanged flow comes back as itself.
 */
#include "solution_flow/model/proposition_ledger.h"

#include "solution_flow/model/delta_text_cache.h"
#include "solution_flow/model/proposition_refs.h"

#include <algorithm>
#include <unordered_map>

namespace solution_flow::model {

namespace {

bool sameIds(const std::vector<Uuid>& a, const std::vector<Uuid>& b) { return a == b; }

}  // namespace

Segments filterSegmentPropositionIds(const Segments& segments, const std::unordered_set<Uuid>& keep) {
    Segments out;
    bool changed = false;
    for (std::size_t i = 0; i < segments.size(); ++i) {
        const auto& segment = segments[i];
        const auto& ids = propositionIdsOf(*segment);
        SegmentPtr result = segment;
        if (!ids.empty()) {
            std::vector<Uuid> survivors;
            for (const auto& id : ids)
                if (keep.contains(id)) survivors.push_back(id);
            // Survivors are a subset in the same order, so equal sizes mean that nothing was lost.
            // Such a list stays as it is, even if it is unsorted.
            if (survivors.size() != ids.size()) {
                survivors = sortedUniqueIds(std::move(survivors));
                result = survivors.empty() ? segment->copyWith({.propositionIds = std::nullopt})
                                           : segment->copyWith({.propositionIds = std::move(survivors)});
            }
        }
        // The output is started only at the first change. If segment 3 is the first to lose an id,
        // segments 0 to 2 are copied over here, and 3 and later ones are appended below.
        if (result != segment && !changed) {
            changed = true;
            out.assign(segments.begin(), segments.begin() + static_cast<std::ptrdiff_t>(i));
        }
        if (changed) out.push_back(std::move(result));
    }
    return changed ? out : segments;
}

FlowPtr filterFlowPropositionIds(const FlowPtr& flow, const std::unordered_set<Uuid>& keep) {
    auto segments = filterSegmentPropositionIds(flow->segments(), keep);
    // The filter returns a new vector in any case, so its elements are compared by pointer to see
    // whether a segment was rebuilt.
    if (segments.size() == flow->segments().size() &&
        std::equal(segments.begin(), segments.end(), flow->segments().begin()))
        return flow;
    return withParts(flow, {.segments = std::move(segments)});
}

FlowPtr pruneUnreferencedPropositions(const FlowPtr& flow, SegmentRefsCollector& collector) {
    const auto& ledger = ledgerOf(*flow);
    // The empty keep set strips every introduction, and no references need collecting.
    if (ledger.empty()) return filterFlowPropositionIds(flow, {});
    // Counted once, on the incoming flow: a clue embedded only in a clue that this pass drops
    // still counts as referenced and stays.
    const PropositionRefIndex refs(*flow, collector.collect(*flow));
    Ledger survivors;
    std::unordered_set<Uuid> kept;
    for (const auto& clue : ledger) {
        if (clue->isUnplacedDraft().value_or(false) || refs.hasRefs(clue->id())) {
            survivors.push_back(clue);
            kept.insert(clue->id());
        }
    }
    FlowPtr pruned = survivors.size() == ledger.size() ? flow : withParts(flow, {.ledger = std::move(survivors)});
    // Runs even if no clue was dropped, because segments may introduce ids that the ledger never
    // held.
    return filterFlowPropositionIds(pruned, kept);
}

// Takes the union of both sides. If segment S introduces clue A while clue B links to S, then A
// gains the link to S and S gains the introduction of B.
FlowPtr reconcilePropositionLinks(const FlowPtr& flow, SegmentRefsCollector& collector) {
    const auto& segments = flow->segments();
    const auto& ledger = ledgerOf(*flow);

    // For a repeated segment id the first segment is used, whereas a repeated clue id keeps all
    // its positions, so each such clue receives the links.
    std::unordered_map<Uuid, std::size_t> segmentAt;
    for (std::size_t i = 0; i < segments.size(); ++i) segmentAt.try_emplace(segments[i]->id(), i);
    std::unordered_map<Uuid, std::vector<std::size_t>> cluesAt;
    for (std::size_t i = 0; i < ledger.size(); ++i) cluesAt[ledger[i]->id()].push_back(i);

    // Working lists; everything is sorted and made distinct at the end, so
    // the steps only append.
    std::vector<std::vector<Uuid>> links(ledger.size());
    std::vector<std::vector<Uuid>> intros(segments.size());
    // Links to segments that are no longer in the flow are left out here, which removes them from
    // the clue.
    for (std::size_t i = 0; i < ledger.size(); ++i)
        for (const auto& id : ledger[i]->linkedSegmentIds())
            if (segmentAt.contains(id)) links[i].push_back(id);
    for (std::size_t i = 0; i < segments.size(); ++i) intros[i] = propositionIdsOf(*segments[i]);

    // An id without a clue in the ledger is ignored; its introduction is filtered out further
    // down.
    const auto link = [&](const Uuid& clueId, const Uuid& segmentId) {
        if (const auto at = cluesAt.find(clueId); at != cluesAt.end())
            for (const auto index : at->second) links[index].push_back(segmentId);
    };
    // Introductions become links.
    for (std::size_t i = 0; i < segments.size(); ++i)
        for (const auto& id : propositionIdsOf(*segments[i])) link(id, segments[i]->id());
    // Links become introductions.
    for (std::size_t i = 0; i < ledger.size(); ++i)
        for (const auto& id : links[i])
            if (const auto at = segmentAt.find(id); at != segmentAt.end()) intros[at->second].push_back(ledger[i]->id());
    // A segment that names a ledger clue in a condition or embeds it is
    // linked to it both ways.
    for (const auto& ref : collector.take(*flow)) {
        // Introductions were already merged above, so only actual uses are of interest.
        if (ref.source != PropositionRefSourceType::conditionRef &&
            ref.source != PropositionRefSourceType::segmentEmbedRef &&
            ref.source != PropositionRefSourceType::premiseEmbedRef)
            continue;
        if (!ref.segId || !cluesAt.contains(ref.propId)) continue;
        const auto at = segmentAt.find(*ref.segId);
        if (at == segmentAt.end()) continue;
        // Both sides are written here because the loops that carry one side over to the other have
        // already run.
        intros[at->second].push_back(ref.propId);
        link(ref.propId, *ref.segId);
    }

    // Introductions of clues missing from the ledger go; placed drafts stop
    // being drafts.
    std::unordered_set<Uuid> listed;
    Segments newSegments;
    newSegments.reserve(segments.size());
    bool segmentsChanged = false;
    for (std::size_t i = 0; i < segments.size(); ++i) {
        const auto& segment = segments[i];
        std::vector<Uuid> ids;
        for (const auto& id : intros[i])
            if (cluesAt.contains(id)) ids.push_back(id);
        ids = sortedUniqueIds(std::move(ids));
        for (const auto& id : ids) listed.insert(id);
        const auto& before = segment->propositionIds();
        SegmentPtr result = segment;
        // A list that is present but empty is left alone, so it does not count as a change.
        if (ids.empty()) {
            if (before && !before->empty()) result = segment->copyWith({.propositionIds = std::nullopt});
        } else if (!before || !sameIds(*before, ids)) {
            result = segment->copyWith({.propositionIds = std::move(ids)});
        }
        segmentsChanged |= result != segment;
        newSegments.push_back(std::move(result));
    }
    Ledger newLedger;
    newLedger.reserve(ledger.size());
    bool ledgerChanged = false;
    for (std::size_t i = 0; i < ledger.size(); ++i) {
        const auto& clue = ledger[i];
        auto ids = sortedUniqueIds(std::move(links[i]));
        // Being introduced is enough to count as placed. `listed` is complete by now because the
        // segment loop ran first.
        const bool placed = !ids.empty() || listed.contains(clue->id());
        const bool clearsDraft = clue->isUnplacedDraft().value_or(false) && placed;
        PropositionPtr result = clue;
        if (!sameIds(clue->linkedSegmentIds(), ids) || clearsDraft) {
            models::SolutionProposition::Patch patch;
            patch.linkedSegmentIds = std::move(ids);
            // Set only when the draft flag has to go, so that other clues keep their flag as it
            // was.
            if (clearsDraft) patch.isUnplacedDraft = false;
            result = clue->copyWith(patch);
        }
        ledgerChanged |= result != clue;
        newLedger.push_back(std::move(result));
    }
    if (!segmentsChanged && !ledgerChanged) return flow;
    // Only the half that changed is handed over.
    FlowParts parts;
    if (segmentsChanged) parts.segments = std::move(newSegments);
    if (ledgerChanged) parts.ledger = std::move(newLedger);
    return withParts(flow, std::move(parts));
}

// Cache and collector last for this one call, so nothing is remembered between flows.
FlowPtr pruneUnreferencedPropositions(const FlowPtr& flow) {
    DeltaTextCache texts;
    SegmentRefsCollector collector(texts);
    return pruneUnreferencedPropositions(flow, collector);
}

FlowPtr reconcilePropositionLinks(const FlowPtr& flow) {
    DeltaTextCache texts;
    SegmentRefsCollector collector(texts);
    return reconcilePropositionLinks(flow, collector);
}

FlowPtr normalizePropositionLedger(const FlowPtr& flow) {
    // Pruning changes no text and keeps every segment it does not filter,
    // so both steps read the same texts and most segments' references once.
    DeltaTextCache texts;
    SegmentRefsCollector collector(texts);
    // The prune has to come first. Reconciling turns a clue's own links into introductions, which
    // count as references, so a clue held only by its links would no longer be dropped.
    return reconcilePropositionLinks(pruneUnreferencedPropositions(flow, collector), collector);
}

}  // namespace solution_flow::model
