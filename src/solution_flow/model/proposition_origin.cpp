/*
 * Decides which segment a clue comes from by trying ever weaker evidence: the stored origin, a
 * stem analysis segment that introduces it, its earliest use or introduction, and finally bare
 * links. The resolver ranks the segments and indexes the references once at construction, and each
 * lookup then reads only those tables. Segments outside the flow have no rank and are never chosen
 * by it.
 */
#include "solution_flow/model/proposition_origin.h"

#include "spectrum_editor/session/flows/solution_flow_head.h"

#include <algorithm>

namespace solution_flow::model {

using Source = PropositionRefSourceType;
using Field = PropositionRefFieldKind;

namespace {

// Larger than any real rank, so a reference without a known segment sorts last.
constexpr int kUnranked = 1 << 30;

// Match claims and premises tie on purpose of the order: between them the stage path and evidence
// index decide.
int fieldRank(Field field) {
    switch (field) {
    case Field::matchClaim:
    case Field::premiseDelta: return 0;
    case Field::derivation: return 1;
    case Field::output: return 2;
    case Field::narrative: return 3;
    case Field::linkMeta: return 4;
    case Field::currentConditions: return 5;
    case Field::ledgerContent: return 6;
    }
    return 7;
}

int compareInts(int a, int b) { return a < b ? -1 : (a > b ? 1 : 0); }

}  // namespace

// Segments of one step are brought together, with steps in order of first appearance: step keys a,
// b, a come out as a, a, b.
Segments orderedFlowSegments(const models::SolutionFlow& flow) {
    std::unordered_map<QString, std::size_t> groupOf;
    std::vector<Segments> groups;
    for (const auto& segment : flow.segments()) {
        const auto [at, added] = groupOf.try_emplace(segmentStepKey(*segment), groups.size());
        if (added) groups.emplace_back();
        groups[at->second].push_back(segment);
    }
    Segments ordered;
    for (auto& group : groups)
        for (auto& segment : group) ordered.push_back(std::move(segment));
    return ordered;
}

PropositionOriginResolver::PropositionOriginResolver(const models::SolutionFlow& flow)
    : flow_(flow), refs_(flow), head_(editor::solutionFlowHeadOrder(flow)) {
    int rank = 0;
    // A repeated id keeps its first rank. The counter still advances, which leaves a gap but does
    // not disturb the order.
    for (const auto& segment : orderedFlowSegments(flow)) ranks_.try_emplace(segment->id(), rank++);
    // Bare pointers are stored, so the flow's clue records must outlive the resolver.
    for (const auto& clue : ledgerOf(flow)) ledger_.try_emplace(clue->id(), clue.get());
}

int PropositionOriginResolver::rankOf(const std::optional<Uuid>& segmentId) const {
    if (!segmentId) return kUnranked;
    const auto at = ranks_.find(*segmentId);
    return at == ranks_.end() ? kUnranked : at->second;
}

// Compares by segment rank, field, stage path, evidence index and step key, going on only while
// the earlier ones tie.
int PropositionOriginResolver::compareOriginCandidates(const PropositionRef& a, const PropositionRef& b) const {
    if (const int c = compareInts(rankOf(a.segId), rankOf(b.segId))) return c;
    if (const int c = compareInts(fieldRank(a.field), fieldRank(b.field))) return c;
    const auto& pathA = a.stagePath ? *a.stagePath : std::vector<int>{};
    const auto& pathB = b.stagePath ? *b.stagePath : std::vector<int>{};
    for (std::size_t i = 0; i < std::max(pathA.size(), pathB.size()); ++i) {
        // A missing step counts as -1, so path {1} comes before {1, 0}, and an absent path before
        // any path with valid indices.
        const int x = i < pathA.size() ? pathA[i] : -1;
        const int y = i < pathB.size() ? pathB[i] : -1;
        if (const int c = compareInts(x, y)) return c;
    }
    if (const int c = compareInts(a.evidenceIndex.value_or(-1), b.evidenceIndex.value_or(-1))) return c;
    return a.stepKey.compare(b.stepKey);
}

std::optional<Uuid> PropositionOriginResolver::originOf(const Uuid& clueId) const {
    const auto entryAt = ledger_.find(clueId);
    const models::SolutionProposition* entry = entryAt == ledger_.end() ? nullptr : entryAt->second;
    // A stored origin wins only while its segment is still in the flow.
    if (entry && entry->originSegmentId() && ranks_.contains(*entry->originSegmentId())) return entry->originSegmentId();

    const auto refs = refs_.refsOf(clueId);
    // Goes through the segments in flow order, not by rank. A stem analysis segment that also
    // embeds the clue is not settled here and competes as a use below.
    for (const auto& segment : flow_.segments()) {
        if (!editor::isStemAnalysisSegment(flow_, *segment, head_)) continue;
        bool introduces = containsId(propositionIdsOf(*segment), clueId);
        bool embeds = false;
        for (const auto& ref : refs) {
            if (ref.segId != segment->id()) continue;
            introduces = introduces || ref.source == Source::linkMeta;
            embeds = embeds || ref.source == Source::segmentEmbedRef || ref.source == Source::premiseEmbedRef;
        }
        if (introduces && !embeds) return segment->id();
    }

    // These point into `refs`, which stays unchanged until the function returns.
    std::vector<const PropositionRef*> uses;
    std::vector<const PropositionRef*> introductions;
    for (const auto& ref : refs) {
        if (!ref.segId) continue;
        if (ref.source == Source::conditionRef || ref.source == Source::segmentEmbedRef ||
            ref.source == Source::premiseEmbedRef)
            uses.push_back(&ref);
        else if (ref.source == Source::linkMeta)
            introductions.push_back(&ref);
    }
    // Introductions are considered only when there is no use at all.
    auto& candidates = uses.empty() ? introductions : uses;
    std::stable_sort(candidates.begin(), candidates.end(), [&](const PropositionRef* a, const PropositionRef* b) {
        return compareOriginCandidates(*a, *b) < 0;
    });
    // Unranked segments sort last, so if the first candidate has no rank, none of them has.
    for (const auto* ref : candidates)
        if (ranks_.contains(*ref->segId)) return ref->segId;

    // With no candidate left, the clue's links and the segments' lists are pooled and the lowest
    // rank wins.
    std::vector<Uuid> linked;
    if (entry)
        for (const auto& id : entry->linkedSegmentIds())
            if (ranks_.contains(id)) linked.push_back(id);
    for (const auto& segment : flow_.segments())
        if (containsId(propositionIdsOf(*segment), clueId)) linked.push_back(segment->id());
    if (linked.empty()) return std::nullopt;
    return *std::min_element(linked.begin(), linked.end(),
                             [&](const Uuid& a, const Uuid& b) { return rankOf(a) < rankOf(b); });
}

// Builds a whole resolver for one answer; for several clues of a flow, one shared resolver saves
// repeating that work. The fallback is returned as given, without checking that the flow has it.
std::optional<Uuid> propositionOriginSegmentId(const models::SolutionFlow& flow, const models::SolutionProposition& clue,
                                               const std::optional<Uuid>& fallback) {
    if (auto origin = PropositionOriginResolver(flow).originOf(clue.id())) return origin;
    return fallback;
}

}  // namespace solution_flow::model
