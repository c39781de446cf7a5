/*
 * Walks a flow's segments and ledger to list the places that refer to a clue, and answers lookups
 * and counts on that list. A segment yields its introductions, then the condition links and
 * premise embeds of its match claims, then the embeds in its own text fields; embeds in ledger
 * content follow after all the segments. SegmentRefsCollector can keep each segment's list for
 * reuse across flows, and PropositionRefIndex maps each clue to its positions in a finished list.
 * The free functions that answer for one clue build a new index per call, so many questions about
 * one flow call for a shared index.
 */
#include "solution_flow/model/proposition_refs.h"

#include "solution_flow/model/delta_text_cache.h"
#include "solution_flow/model/stored_delta.h"

#include <QHash>

namespace solution_flow::model {

namespace {

using SegmentsById = std::unordered_map<Uuid, const models::SolutionSegment*>;

// If an id occurs twice, the first segment wins. The map holds bare pointers, so the flow must
// outlive it.
SegmentsById segmentsById(const models::SolutionFlow& flow) {
    SegmentsById byId;
    byId.reserve(flow.segments().size());
    for (const auto& segment : flow.segments()) byId.try_emplace(segment->id(), segment.get());
    return byId;
}

// What all embeds of one text have in common. Segment texts set segId, ledger content sets
// hostPropId instead, and only premises carry a stage path and an evidence index.
struct RefOwner {
    std::optional<Uuid> segId;
    QString stepKey;
    std::optional<std::vector<int>> stagePath;
    std::optional<int> evidenceIndex;
    std::optional<Uuid> hostPropId;
};

// Numbers the embeds across the whole text, not per clue: ids A, B, A get occurrences 0, 1, 2, so
// the second A carries 2. Null or empty text adds nothing.
void addDeltaPropositionRefs(const std::optional<QString>& text, PropositionRefFieldKind field,
                             PropositionRefSourceType source, const RefOwner& owner,
                             std::vector<PropositionRef>& out, DeltaTextCache& texts) {
    if (!text || text->isEmpty()) return;
    int occurrence = 0;
    for (const auto& id : texts.propositionIds(text))
        out.push_back(PropositionRef{.propId = id,
                                     .stepKey = owner.stepKey,
                                     .segId = owner.segId,
                                     .field = field,
                                     .source = source,
                                     .stagePath = owner.stagePath,
                                     .evidenceIndex = owner.evidenceIndex,
                                     .hostPropId = owner.hostPropId,
                                     .deltaOcc = occurrence++});
}

// Tries the origin segment, then the linked segments in their order, then the first segment of the
// flow. An id that is not in the flow is passed over and the search goes on. The key is empty only
// when the flow has no segments.
QString ownerKeyOf(const models::SolutionFlow& flow, const models::SolutionProposition& clue,
                   const SegmentsById& byId) {
    if (clue.originSegmentId())
        if (const auto at = byId.find(*clue.originSegmentId()); at != byId.end()) return segmentStepKey(*at->second);
    for (const auto& linked : clue.linkedSegmentIds())
        if (const auto at = byId.find(linked); at != byId.end()) return segmentStepKey(*at->second);
    if (!flow.segments().empty()) return segmentStepKey(*flow.segments().front());
    return {};
}

// Appends the references, then drops unwanted ones in place without touching entries that were in
// the list before the call.
void collectLedgerRefs(const models::SolutionFlow& flow, const models::SolutionProposition& clue,
                       const SegmentsById& byId, std::vector<PropositionRef>& out, DeltaTextCache& texts) {
    const std::size_t first = out.size();
    addDeltaPropositionRefs(clue.contentDelta(), PropositionRefFieldKind::ledgerContent,
                            PropositionRefSourceType::ledgerEmbedRef,
                            RefOwner{.stepKey = ownerKeyOf(flow, clue, byId), .hostPropId = clue.id()}, out, texts);
    // A clue's content never counts as a reference to itself.
    std::size_t kept = first;
    // With first at 4 and new ids self, A, B, entry A moves to 4 and B to 5, and the list is cut
    // to 6. Both keep the occurrence numbers 1 and 2, so they still tell the place in the full
    // text.
    for (std::size_t i = first; i < out.size(); ++i)
        if (out[i].propId != clue.id()) out[kept++] = std::move(out[i]);
    out.resize(kept);
}

QString idOrNull(const std::optional<Uuid>& id) { return id ? id->toString() : QStringLiteral("null"); }

}  // namespace

QString PropositionRef::toString() const {
    return QStringLiteral("PropositionRef(propId=") + propId.toString() + QStringLiteral(", stepKey=") + stepKey +
           QStringLiteral(", segId=") + idOrNull(segId) + QStringLiteral(", hostPropId=") + idOrNull(hostPropId) +
           QStringLiteral(", field=") + protocol::enumText(field) + QStringLiteral(", source=") +
           protocol::enumText(source) + QStringLiteral(", deltaOcc=") +
           (deltaOcc ? QString::number(*deltaOcc) : QStringLiteral("null")) + QLatin1Char(')');
}

// The two sources left out, introductions and conditions, name a clue by id and not from within a
// text. PropositionRefIndex::counts relies on this split.
bool isEmbedSource(PropositionRefSourceType source) {
    return source == PropositionRefSourceType::segmentEmbedRef || source == PropositionRefSourceType::ledgerEmbedRef ||
           source == PropositionRefSourceType::premiseEmbedRef;
}

// Trimming puts segments whose keys differ only in outer blanks into one step. A segment with a
// missing or blank key falls back to its own id and so forms a step by itself.
QString segmentStepKey(const models::SolutionSegment& segment) {
    if (segment.stepKey()) {
        QString trimmed = segment.stepKey()->trimmed();
        if (!trimmed.isEmpty()) return trimmed;
    }
    return segment.id().toString();
}

// Builds the segment map anew on each call. Loops over the ledger use ownerKeyOf with one shared
// map instead.
QString ledgerPropositionOwnerKey(const models::SolutionFlow& flow, const models::SolutionProposition& clue) {
    return ownerKeyOf(flow, clue, segmentsById(flow));
}

// Names the stored field without any indexes, so all evidence items share one path; stagePath and
// evidenceIndex tell them apart.
QString propositionRefFieldPath(PropositionRefFieldKind field) {
    switch (field) {
    case PropositionRefFieldKind::linkMeta: return QStringLiteral("propositionIds");
    case PropositionRefFieldKind::matchClaim: return QStringLiteral("matchClaims.stages.evidences.propositionId");
    case PropositionRefFieldKind::derivation: return QStringLiteral("derivationDelta");
    case PropositionRefFieldKind::output: return QStringLiteral("outputDelta");
    case PropositionRefFieldKind::narrative: return QStringLiteral("narrativeDelta");
    case PropositionRefFieldKind::currentConditions: return QStringLiteral("currentConditionsDelta");
    case PropositionRefFieldKind::ledgerContent: return QStringLiteral("propositionLedger.contentDelta");
    case PropositionRefFieldKind::premiseDelta: return QStringLiteral("matchClaims.stages.evidences.premiseDelta");
    }
    return {};
}

// Goes through a stage's own evidence first, then its child stages, depth first. The path lists
// child indexes from the top stage down: the third child of stage {1} gets {1, 2}.
void collectStagePropositionRefs(const models::SolutionEvidenceStage& stage, std::vector<PropositionRef>& out,
                                 const std::vector<int>& stagePath, const Uuid& segmentId, const QString& stepKey,
                                 DeltaTextCache& texts) {
    int index = 0;
    for (const auto& evidence : stage.evidences()) {
        const RefOwner owner{.segId = segmentId, .stepKey = stepKey, .stagePath = stagePath, .evidenceIndex = index};
        // The condition link and the premise embeds of one evidence item carry the same segment,
        // path and index. evidenceReferenceKey depends on that to pair them.
        if (evidence->propositionId())
            out.push_back(PropositionRef{.propId = *evidence->propositionId(),
                                         .stepKey = stepKey,
                                         .segId = segmentId,
                                         .field = PropositionRefFieldKind::matchClaim,
                                         .source = PropositionRefSourceType::conditionRef,
                                         .stagePath = stagePath,
                                         .evidenceIndex = index});
        addDeltaPropositionRefs(evidence->premiseDelta(), PropositionRefFieldKind::premiseDelta,
                                PropositionRefSourceType::premiseEmbedRef, owner, out, texts);
        // Advances for evidence without any clue too, so the index is the item's position in the
        // stage's list.
        ++index;
    }
    int child = 0;
    for (const auto& childStage : childStagesOf(stage)) {
        // Each child gets its own copy of the path, so an index added for one sibling does not
        // show up in the next.
        std::vector<int> path = stagePath;
        path.push_back(child++);
        collectStagePropositionRefs(*childStage, out, path, segmentId, stepKey, texts);
    }
}

// Adds to the list without clearing it. The result depends on the segment alone and not on its
// flow, which is what allows SegmentRefsCollector to reuse it.
void collectSegmentPropositionRefs(const models::SolutionSegment& segment, std::vector<PropositionRef>& out,
                                   DeltaTextCache& texts) {
    const QString stepKey = segmentStepKey(segment);
    for (const auto& id : propositionIdsOf(segment))
        out.push_back(PropositionRef{.propId = id,
                                     .stepKey = stepKey,
                                     .segId = segment.id(),
                                     .field = PropositionRefFieldKind::linkMeta,
                                     .source = PropositionRefSourceType::linkMeta});
    for (const auto& claim : segment.matchClaims()) {
        int index = 0;
        // The path starts with the stage's index within its own claim.
        for (const auto& stage : claim->stages())
            collectStagePropositionRefs(*stage, out, {index++}, segment.id(), stepKey, texts);
    }
    const RefOwner owner{.segId = segment.id(), .stepKey = stepKey};
    const auto source = PropositionRefSourceType::segmentEmbedRef;
    addDeltaPropositionRefs(segment.derivationDelta(), PropositionRefFieldKind::derivation, source, owner, out, texts);
    addDeltaPropositionRefs(segment.outputDelta(), PropositionRefFieldKind::output, source, owner, out, texts);
    addDeltaPropositionRefs(segment.narrativeDelta(), PropositionRefFieldKind::narrative, source, owner, out, texts);
    addDeltaPropositionRefs(segment.currentConditionsDelta(), PropositionRefFieldKind::currentConditions, source,
                            owner, out, texts);
}

// The cache lasts for this call only; code that visits many segments should pass a shared one.
void collectSegmentPropositionRefs(const models::SolutionSegment& segment, std::vector<PropositionRef>& out) {
    DeltaTextCache texts;
    collectSegmentPropositionRefs(segment, out, texts);
}

// Embeds of the clue in its own content are left out here as well.
void collectLedgerPropositionRefs(const models::SolutionFlow& flow, const models::SolutionProposition& clue,
                                  std::vector<PropositionRef>& out) {
    DeltaTextCache texts;
    collectLedgerRefs(flow, clue, segmentsById(flow), out, texts);
}

// Copies the kept lists into the result, so the collector can go on to further flows.
std::vector<PropositionRef> SegmentRefsCollector::collect(const models::SolutionFlow& flow) { return gather(flow, false); }

// Moves the kept lists into the result, leaving moved-from references behind, so it has to be the
// last call on a collector.
std::vector<PropositionRef> SegmentRefsCollector::take(const models::SolutionFlow& flow) { return gather(flow, true); }

// Groups segments by step in the order each step first appears, then adds up their references.
// Segments of steps A, B, A are visited as A, A, B.
std::vector<PropositionRef> SegmentRefsCollector::gather(const models::SolutionFlow& flow, bool move) {
    std::vector<PropositionRef> out;
    // Segments of one step are visited together even where other segments
    // lie between them.
    std::pmr::unordered_map<QString, int> groupOf(&arena_);
    std::pmr::vector<std::pmr::vector<const models::SolutionSegment*>> groups(&arena_);
    for (const auto& segment : flow.segments()) {
        // The map stores an index into groups rather than a pointer, because adding a group can
        // relocate the others.
        const auto [at, added] = groupOf.try_emplace(segmentStepKey(*segment), static_cast<int>(groups.size()));
        if (added) groups.emplace_back();
        groups[static_cast<std::size_t>(at->second)].push_back(segment.get());
    }
    // The only flow the collector sees has nothing to share: its segments'
    // references go straight into the list.
    const bool direct = move && bySegment_.empty();
    for (const auto& group : groups)
        for (const auto* segment : group) {
            if (direct) {
                collectSegmentPropositionRefs(*segment, out, texts_);
                continue;
            }
            // Keyed by the segment's address, so a segment object shared by several flows is read
            // once. Segments must therefore stay alive and unchanged for as long as the collector
            // is in use.
            auto [at, added] = bySegment_.try_emplace(segment);
            if (added) collectSegmentPropositionRefs(*segment, at->second, texts_);
            if (move)
                out.insert(out.end(), std::make_move_iterator(at->second.begin()), std::make_move_iterator(at->second.end()));
            else
                out.insert(out.end(), at->second.begin(), at->second.end());
        }
    if (const auto& ledger = ledgerOf(flow); !ledger.empty()) {
        // Ledger references are gathered afresh for each flow, because their step key depends on
        // which segments that flow has.
        const auto byId = segmentsById(flow);
        for (const auto& clue : ledger) collectLedgerRefs(flow, *clue, byId, out, texts_);
    }
    return out;
}

// A new collector has no kept lists, so take writes straight into the result.
std::vector<PropositionRef> collectPropositionRefs(const models::SolutionFlow& flow, DeltaTextCache& texts) {
    return SegmentRefsCollector(texts).take(flow);
}

std::vector<PropositionRef> collectPropositionRefs(const models::SolutionFlow& flow) {
    DeltaTextCache texts;
    return collectPropositionRefs(flow, texts);
}

PropositionRefIndex::PropositionRefIndex(const models::SolutionFlow& flow) : refs_(collectPropositionRefs(flow)) {
    index(flow);
}

PropositionRefIndex::PropositionRefIndex(const models::SolutionFlow& flow, DeltaTextCache& texts)
    : refs_(collectPropositionRefs(flow, texts)) {
    index(flow);
}

// Uses the given list as it is, without walking the flow for references. The list should belong to
// this flow, since isPlaced checks its segment ids against the flow's segments.
PropositionRefIndex::PropositionRefIndex(const models::SolutionFlow& flow, std::vector<PropositionRef> refs)
    : refs_(std::move(refs)) {
    index(flow);
}

// Stores positions in refs_ rather than pointers, and each clue's positions ascend in the order of
// collection. refs_ must not be reordered afterwards. Segment ids are taken from the flow, so
// segments without references are known too.
void PropositionRefIndex::index(const models::SolutionFlow& flow) {
    byClue_.reserve(refs_.size());
    segmentIds_.reserve(flow.segments().size());
    for (std::size_t i = 0; i < refs_.size(); ++i) byClue_[refs_[i].propId].push_back(i);
    for (const auto& segment : flow.segments()) segmentIds_.insert(segment->id());
}

// The shared empty list allows a reference to be returned for an unknown clue. Otherwise the
// result belongs to the index and is valid only as long as it is.
const std::vector<std::size_t>& PropositionRefIndex::positionsOf(const Uuid& clueId) const {
    static const std::vector<std::size_t> none;
    const auto at = byClue_.find(clueId);
    return at == byClue_.end() ? none : at->second;
}

std::vector<PropositionRef> PropositionRefIndex::refsOf(const Uuid& clueId) const {
    std::vector<PropositionRef> refs;
    for (const auto position : positionsOf(clueId)) refs.push_back(refs_[position]);
    return refs;
}

// Introductions fall into neither number, so a clue with two introductions and one premise embed
// has one embed and no conditions.
PropositionRefCounts PropositionRefIndex::counts(const Uuid& clueId) const {
    PropositionRefCounts counts;
    for (const auto position : positionsOf(clueId)) {
        const auto source = refs_[position].source;
        if (source == PropositionRefSourceType::conditionRef)
            ++counts.conditionRefs;
        else if (isEmbedSource(source))
            ++counts.embedRefs;
    }
    return counts;
}

// A clue is placed when a segment of the flow is linked to it or refers to it. Links to segments
// that are not in the flow do not count.
bool PropositionRefIndex::isPlaced(const models::SolutionProposition& clue) const {
    for (const auto& linked : clue.linkedSegmentIds())
        if (segmentIds_.contains(linked)) return true;
    // An introduction is a linkMeta reference from its segment, so the
    // references answer for the segments' lists too.
    for (const auto position : positionsOf(clue.id())) {
        const auto& ref = refs_[position];
        // An embed in another clue's content is not a place in the flow, so it does not count
        // here.
        if (ref.source != PropositionRefSourceType::ledgerEmbedRef && ref.segId && segmentIds_.contains(*ref.segId))
            return true;
    }
    return false;
}

// Gathers the references of the whole flow to answer for one clue.
std::vector<PropositionRef> findPropositionRefs(const models::SolutionFlow& flow, const Uuid& clueId) {
    return PropositionRefIndex(flow).refsOf(clueId);
}

bool hasPropositionRefs(const models::SolutionFlow& flow, const Uuid& clueId) {
    return PropositionRefIndex(flow).hasRefs(clueId);
}

PropositionRefCounts countPropositionRefs(const models::SolutionFlow& flow, const Uuid& clueId) {
    return PropositionRefIndex(flow).counts(clueId);
}

bool isPropositionPlaced(const models::SolutionFlow& flow, const models::SolutionProposition& clue) {
    return PropositionRefIndex(flow).isPlaced(clue);
}

// The result is either canonical delta JSON or trimmed plain text, and nothing in it says which.
// Content takes precedence over text; with neither there is no value.
std::optional<QString> propositionDisplayText(const models::SolutionProposition& clue) {
    if (auto content = nonBlankCanonicalDeltaJson(clue.contentDelta())) return content;
    QString text = clue.text().trimmed();
    if (text.isEmpty()) return std::nullopt;
    return text;
}

bool propositionHasText(const models::SolutionProposition& clue) {
    const auto text = propositionDisplayText(clue);
    return text && !text->isEmpty();
}

// Asks the cache about the content instead of building its canonical JSON. Either the content or
// the trimmed text is enough.
bool propositionHasText(const models::SolutionProposition& clue, DeltaTextCache& texts) {
    return texts.showsText(clue.contentDelta()) || !clue.text().trimmed().isEmpty();
}

// Null, arrays and plain values all give none; an object is returned as a copy, even when it is
// empty.
std::optional<Json> asJsonMapOrNull(const Json& value) {
    if (!value.is_object()) return std::nullopt;
    return value;
}

}  // namespace solution_flow::model
