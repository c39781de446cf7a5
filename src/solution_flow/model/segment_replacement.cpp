/*
 * Puts an edited segment into a flow and keeps the links between segments and clues in step with
 * what its text now embeds. The ids embedded before and after the edit are compared as multisets;
 * gains are linked, losses unlinked, and a lost clue without remaining references is reported.
 * Flows are not changed in place: each step yields a new flow, or the one it was given, and the
 * next step must work on that result. Separate comparisons tell a text edit from one that touches
 * only the match claims.
 */
#include "solution_flow/model/segment_replacement.h"

#include "content/format/stored_json.h"
#include "solution_flow/model/proposition_edits.h"
#include "solution_flow/model/proposition_refs.h"

#include <algorithm>

namespace solution_flow::model {

namespace {

// Keeps the first occurrence of each id, so the order of the input survives.
std::vector<Uuid> distinct(const std::vector<Uuid>& ids) {
    std::vector<Uuid> out;
    for (const auto& id : ids)
        if (!containsId(out, id)) out.push_back(id);
    return out;
}

}  // namespace

// References of other source kinds, such as conditions, are collected too but dropped here, so
// they never cause a link or an unlink.
std::vector<Uuid> embedCitedPropositionIds(const models::SolutionSegment& segment) {
    std::vector<PropositionRef> refs;
    collectSegmentPropositionRefs(segment, refs);
    std::vector<Uuid> ids;
    for (const auto& ref : refs)
        if (ref.source == PropositionRefSourceType::segmentEmbedRef ||
            ref.source == PropositionRefSourceType::premiseEmbedRef)
            ids.push_back(ref.propId);
    return ids;
}

// Each id of b erases at most one match, the first one left: a = [x, x, y] and b = [x, z] give [x,
// y]. An id found only in b has no effect.
std::vector<Uuid> multisetDifference(const std::vector<Uuid>& a, const std::vector<Uuid>& b) {
    std::vector<Uuid> left = a;
    for (const auto& id : b)
        if (const auto at = std::find(left.begin(), left.end(), id); at != left.end()) left.erase(at);
    return left;
}

bool segmentStillCitesProposition(const models::SolutionSegment& segment, const Uuid& clueId) {
    return containsId(embedCitedPropositionIds(segment), clueId);
}

FlowPtr unlinkPropositionFromSegment(const FlowPtr& flow, const Uuid& clueId, const Uuid& segmentId) {
    const auto& segments = flow->segments();
    const auto& ledger = ledgerOf(*flow);
    // Both ends must exist before anything is rebuilt; otherwise the caller gets back the very
    // same pointer.
    if (std::none_of(segments.begin(), segments.end(), [&](const SegmentPtr& s) { return s->id() == segmentId; }) ||
        std::none_of(ledger.begin(), ledger.end(), [&](const PropositionPtr& c) { return c->id() == clueId; }))
        return flow;
    Ledger newLedger;
    for (const auto& clue : ledger) {
        if (clue->id() != clueId) {
            newLedger.push_back(clue);
            continue;
        }
        std::vector<Uuid> ids;
        for (const auto& id : clue->linkedSegmentIds())
            if (id != segmentId) ids.push_back(id);
        newLedger.push_back(clue->copyWith({.linkedSegmentIds = sortedUniqueIds(std::move(ids))}));
    }
    Segments newSegments;
    for (const auto& segment : segments) {
        const auto& introduced = propositionIdsOf(*segment);
        // Segments that need no change are shared with the old flow instead of being copied.
        if (segment->id() != segmentId || !containsId(introduced, clueId)) {
            newSegments.push_back(segment);
            continue;
        }
        std::vector<Uuid> ids;
        for (const auto& id : introduced)
            if (id != clueId) ids.push_back(id);
        newSegments.push_back(ids.empty() ? segment->copyWith({.propositionIds = std::nullopt})
                                          : segment->copyWith({.propositionIds = sortedUniqueIds(std::move(ids))}));
    }
    return withParts(flow, {.segments = std::move(newSegments), .ledger = std::move(newLedger)});
}

// The segment is swapped in first, because the link changes and the reference count that follow
// must see its new content.
SegmentReplacement replaceSegmentInFlow(const FlowPtr& flow, const SegmentPtr& old, const SegmentPtr& replacement) {
    Segments segments;
    bool replaced = false;
    for (const auto& segment : flow->segments()) {
        // The match goes by the replacement's id; the id of old plays no part.
        const bool match = segment->id() == replacement->id();
        replaced |= match;
        segments.push_back(match ? replacement : segment);
    }
    FlowPtr result = replaced ? withParts(flow, {.segments = std::move(segments)}) : flow;
    // Without an earlier segment there is nothing to compare with, so links stay as they are and
    // no orphan is reported.
    if (!old) return {result, {}};

    const auto oldIds = embedCitedPropositionIds(*old);
    const auto newIds = embedCitedPropositionIds(*replacement);
    // Repeats count here: going from [x, y] to [x, x, z] gives added = [x, z] and removed = [y].
    const auto added = distinct(multisetDifference(newIds, oldIds));
    const auto removed = distinct(multisetDifference(oldIds, newIds));
    for (const auto& id : added) {
        // Read again on every pass, since linking may have replaced result. An id that the ledger
        // does not list is skipped.
        const auto& ledger = ledgerOf(*result);
        if (result->propositionLedger() &&
            std::any_of(ledger.begin(), ledger.end(), [&](const PropositionPtr& c) { return c->id() == id; }))
            result = linkPropositionToSegment(result, id, replacement->id());
    }
    // Going from [x, x] to [x] puts x in removed although one citation is left, so the link must
    // stay.
    for (const auto& id : removed)
        if (!containsId(newIds, id)) result = unlinkPropositionFromSegment(result, id, replacement->id());
    std::vector<Uuid> orphans;
    if (!removed.empty()) {
        // Unlinking touches introductions only, which no count includes, so
        // one look at the references serves every removed clue.
        const PropositionRefIndex refs(*result);
        for (const auto& id : removed) {
            const auto counts = refs.counts(id);
            // A condition that still refers to the clue keeps it from being an orphan, even when
            // no text embeds it.
            if (counts.embedRefs == 0 && counts.conditionRefs == 0) orphans.push_back(id);
        }
    }
    return {result, orphans};
}

bool segmentsDiffer(const models::SolutionSegment* old, const models::SolutionSegment& replacement) {
    if (!old) return true;
    return old->derivationDelta() != replacement.derivationDelta() || old->outputDelta() != replacement.outputDelta() ||
           old->narrativeDelta() != replacement.narrativeDelta() || old->todoCount() != replacement.todoCount() ||
           old->propositionIds() != replacement.propositionIds();
}

// Claims are compared as serialized text, so their order matters; an empty list becomes an empty
// JSON array.
QString claimsText(const Claims& claims) {
    Json list = Json::array();
    for (const auto& claim : claims) list.push_back(claim->toJson());
    return content::format::encodeJsonText(list);
}

// The null test must come first because old is dereferenced after it. If claims and text both
// changed, segmentsDiffer is true and the answer is false.
bool replacementRecordsSnapshot(const models::SolutionSegment* old, const models::SolutionSegment& replacement) {
    return old && claimsText(old->matchClaims()) != claimsText(replacement.matchClaims()) &&
           !segmentsDiffer(old, replacement);
}

}  // namespace solution_flow::model
