/*
 * Finds each place that cites a clue, records those places for undo, and produces the flow without
 * the clue. Collection and removal are separate passes over segments, their claims' stage trees
 * and the other clues' contents, and neither changes the flow it is given. The deletion record has
 * to be built from the flow as it was before removal, since it looks the clue up in the ledger.
 * Evidence items that name the clue are recorded whole, while embeds in texts are recorded as
 * placements. The queries at the end leave introductions out.
 */
#include "solution_flow/model/proposition_removal.h"

#include "content/format/stored_json.h"
#include "platform/core/failure.h"
#include "solution_flow/model/condition_text.h"
#include "solution_flow/model/evidence_items.h"
#include "solution_flow/model/proposition_embed_normalization.h"
#include "solution_flow/model/stored_delta.h"

namespace solution_flow::model {

namespace format = content::format;
using Field = PropositionRefFieldKind;

namespace {

// Where a scanned text sits, copied into each placement found there. The claim, stage and evidence
// positions stay empty except for premise texts.
struct PlacementOwner {
    PropositionEmbedOwnerKind kind;
    QString id;
    Field field;
    std::optional<int> claimIndex;
    std::optional<std::vector<int>> stagePath;
    std::optional<int> evidenceIndex;
};

// Scans one stored text and appends a placement per matching embed. Positions refer to the text
// with its embeds still in: for the ops "ab", embed, "cd", embed the op indexes are 1 and 3 and
// the anchor texts "ab" and "abcd".
void collectEmbedPlacementsInDelta(const std::optional<QString>& text, const QString& clueId,
                                   const PlacementOwner& owner, std::vector<PropositionEmbedPlacement>& out) {
    // A text that cannot be read as ops yields no placements.
    const auto read = readStoredDeltaOps(text);
    if (!read) return;
    qint64 offset = 0;
    QString anchor;
    for (std::size_t j = 0; j < read->ops.size(); ++j) {
        const Json& op = read->ops[j];
        const Json* insert = op.is_object() ? format::member(op, "insert") : nullptr;
        if (insert && insert->is_object() && embedMatchesProposition(*insert, clueId)) {
            // The whole op is copied so that keys beside "insert" survive. An insert that is not
            // exactly one "proposition" key is replaced by its direct form.
            Json embedOp = op;
            if (!(insert->size() == 1 && insert->contains("proposition")))
                embedOp["insert"] = directPropositionEmbed(*insert);
            out.push_back(PropositionEmbedPlacement{.ownerKind = owner.kind,
                                                    .ownerId = owner.id,
                                                    .fieldKind = owner.field,
                                                    .opIndex = static_cast<qint64>(j),
                                                    .offset = offset,
                                                    .anchorText = anchor,
                                                    .embedOp = std::move(embedOp),
                                                    .sourceText = text.value_or(QString()),
                                                    .claimIndex = owner.claimIndex,
                                                    .stagePath = owner.stagePath,
                                                    .evidenceIndex = owner.evidenceIndex});
        }
        if (insert && insert->is_string())
            if (const auto piece = format::textOf(*insert); piece && !piece->isEmpty()) anchor += *piece;
        // Runs for each op, the matched embed included, and only after the placement is stored, so
        // a placement's offset covers just the ops before it.
        offset = saturatingAdd(offset, deltaOpLength(op));
    }
}

// Walks one stage and then its children depth first. The path grows by one child index per level:
// {0, 1} is the second child of the claim's first stage.
void collectStagePlacements(const models::SolutionEvidenceStage& stage, const std::vector<int>& path,
                            const Uuid& clueId, const QString& clueText, const QString& segmentId, int claimIndex,
                            std::vector<PropositionEmbedPlacement>& out) {
    int index = 0;
    for (const auto& item : stage.evidences()) {
        // An item that names the clue comes back whole from its evidence
        // record; placing into its premise as well would cite it twice.
        if (item->propositionId() != clueId)
            collectEmbedPlacementsInDelta(item->premiseDelta(), clueText,
                                          {PropositionEmbedOwnerKind::segment, segmentId, Field::premiseDelta,
                                           claimIndex, path, index},
                                          out);
        // Skipped items are counted too, so the stored index is the item's position in the full
        // evidence list.
        ++index;
    }
    int child = 0;
    for (const auto& childStage : childStagesOf(stage)) {
        auto childPath = path;
        childPath.push_back(child++);
        collectStagePlacements(*childStage, childPath, clueId, clueText, segmentId, claimIndex, out);
    }
}

// Builds one patch for all edits to a segment and returns the same pointer when nothing changed,
// so untouched segments stay shared. The remaining ledger must already lack the clue, because
// evidence texts are refreshed against it.
SegmentPtr removeFromSegment(const SegmentPtr& segment, const Uuid& clueId, const QSet<QString>& ids,
                             const Ledger& remaining) {
    models::SolutionSegment::Patch patch;
    bool changed = false;
    // Only a text that differs after stripping enters the patch, so a segment without embeds is
    // not copied. The dereference relies on a differing result being present.
    const auto strip = [&](const std::optional<QString>& text, models::Replace<QString>& into) {
        auto stripped = stripPropositionEmbeds(text, ids);
        if (stripped == text) return;
        into = *stripped;
        changed = true;
    };
    strip(segment->currentConditionsDelta(), patch.currentConditionsDelta);
    strip(segment->derivationDelta(), patch.derivationDelta);
    strip(segment->outputDelta(), patch.outputDelta);
    strip(segment->narrativeDelta(), patch.narrativeDelta);
    // Only a segment that introduces the clue has its list rewritten. Removing b from [b] clears
    // the list instead of storing an empty one.
    if (const auto& introduced = propositionIdsOf(*segment); containsId(introduced, clueId)) {
        std::vector<Uuid> others;
        for (const auto& id : introduced)
            if (id != clueId) others.push_back(id);
        others = sortedUniqueIds(std::move(others));
        if (others.empty())
            patch.propositionIds = std::nullopt;
        else
            patch.propositionIds = std::move(others);
        changed = true;
    }
    // An empty result means that no premise lost an embed. Items whose premise is unchanged are
    // handed back as they were.
    const auto stripped = mapClaimsItems(segment->matchClaims(), [&](const EvidencePtr& item) {
        const auto premise = stripPropositionEmbeds(item->premiseDelta(), ids);
        return premise != item->premiseDelta() ? item->copyWith({.premiseDelta = *premise}) : item;
    });
    const bool claimsChanged = stripped.has_value();
    // The refresh starts from the stripped claims, so that premise edits and refreshed clue texts
    // end up in the same claims value.
    Claims claims = stripped ? *stripped : segment->matchClaims();
    if (auto refreshed = refreshEvidenceClueTexts(claims, remaining)) {
        // Overrides the stripped condition text set above with one rebuilt from the refreshed
        // claims, so this step has to come after the strip calls. Without a refresh, the stripped
        // text stands.
        patch.currentConditionsDelta = replaceWith(conditionTextOfClaims(*refreshed, remaining));
        patch.matchClaims = std::move(*refreshed);
        changed = true;
    } else if (claimsChanged) {
        patch.matchClaims = std::move(claims);
        changed = true;
    }
    return changed ? segment->copyWith(patch) : segment;
}

// Follows the same walk and path scheme as collectStagePlacements but takes exactly the items that
// one skips, so an item is recorded either whole or by its premise embeds, not both.
void collectEvidenceRecords(const models::SolutionEvidenceStage& stage, const std::vector<int>& path,
                            const Uuid& clueId, const Uuid& segmentId, int claimIndex,
                            std::vector<EvidencePropositionRecord>& out) {
    int index = 0;
    for (const auto& item : stage.evidences()) {
        if (item->propositionId() == clueId) out.push_back({segmentId, claimIndex, path, index, item});
        ++index;
    }
    int child = 0;
    for (const auto& childStage : childStagesOf(stage)) {
        auto childPath = path;
        childPath.push_back(child++);
        collectEvidenceRecords(*childStage, childPath, clueId, segmentId, claimIndex, out);
    }
}

}  // namespace

std::vector<PropositionEmbedPlacement> collectPropositionEmbedPlacements(const models::SolutionFlow& flow,
                                                                         const Uuid& clueId) {
    std::vector<PropositionEmbedPlacement> out;
    const QString clueText = clueId.toString();
    const auto segmentKind = PropositionEmbedOwnerKind::segment;
    for (const auto& segment : flow.segments()) {
        const QString owner = segment->id().toString();
        collectEmbedPlacementsInDelta(segment->derivationDelta(), clueText, {.kind = segmentKind, .id = owner, .field = Field::derivation}, out);
        collectEmbedPlacementsInDelta(segment->outputDelta(), clueText, {.kind = segmentKind, .id = owner, .field = Field::output}, out);
        collectEmbedPlacementsInDelta(segment->narrativeDelta(), clueText, {.kind = segmentKind, .id = owner, .field = Field::narrative}, out);
        collectEmbedPlacementsInDelta(segment->currentConditionsDelta(), clueText,
                                      {.kind = segmentKind, .id = owner, .field = Field::currentConditions}, out);
        int claimIndex = 0;
        for (const auto& claim : segment->matchClaims()) {
            // Top stages have a path of one element, so the second stage of a claim starts at {1}.
            // The index restarts for each claim.
            int stageIndex = 0;
            for (const auto& stage : claim->stages())
                collectStagePlacements(*stage, {stageIndex++}, clueId, clueText, owner, claimIndex, out);
            ++claimIndex;
        }
    }
    // The clue's own content is passed over because the deletion record already holds the clue
    // itself.
    for (const auto& clue : ledgerOf(flow))
        if (clue->id() != clueId)
            collectEmbedPlacementsInDelta(clue->contentDelta(), clueText,
                                          {.kind = PropositionEmbedOwnerKind::ledger, .id = clue->id().toString(), .field = Field::ledgerContent},
                                          out);
    return out;
}

FlowPtr removePropositionFromFlow(const FlowPtr& flow, const Uuid& clueId) {
    // The ledger decides whether there is anything to do: a clue missing from it leaves the flow
    // as it is, even if some text still embeds its id.
    const auto& ledger = ledgerOf(*flow);
    if (!std::any_of(ledger.begin(), ledger.end(), [&](const PropositionPtr& clue) { return clue->id() == clueId; }))
        return flow;
    const QSet<QString> ids{clueId.toString()};
    // Built in full before the segments are touched, since each segment's evidence and condition
    // texts are refreshed from it. Clues whose content had no such embed keep their pointer.
    Ledger remaining;
    for (const auto& clue : ledger) {
        if (clue->id() == clueId) continue;
        const auto content = stripPropositionEmbeds(clue->contentDelta(), ids);
        remaining.push_back(content == clue->contentDelta() ? clue : clue->copyWith({.contentDelta = *content}));
    }
    Segments segments;
    segments.reserve(flow->segments().size());
    for (const auto& segment : flow->segments()) segments.push_back(removeFromSegment(segment, clueId, ids, remaining));
    return withParts(flow, {.segments = std::move(segments), .ledger = std::move(remaining), .dropEmptyLedger = true});
}

// Gathers introductions, evidence records and embed placements in the coordinates of the given
// flow. Calling it on the result of removePropositionFromFlow would throw, as the clue is gone
// from that ledger.
PropositionDeletedEntry buildPropositionDeletedEntry(const models::SolutionFlow& flow, const Uuid& clueId) {
    PropositionPtr clue;
    for (const auto& candidate : ledgerOf(flow))
        if (candidate->id() == clueId) {
            clue = candidate;
            break;
        }
    if (!clue) throw platform::StateError(QStringLiteral("ledger 中找不到线索 ") + clueId.toString());
    PropositionDeletedEntry entry{.propositionId = clueId, .proposition = clue};
    for (const auto& segment : flow.segments()) {
        // Keyed by segment id, so a segment that lists the clue twice still gives one entry.
        if (containsId(propositionIdsOf(*segment), clueId)) entry.introducingSegmentIds[segment->id()] = true;
        int claimIndex = 0;
        for (const auto& claim : segment->matchClaims()) {
            int stageIndex = 0;
            for (const auto& stage : claim->stages())
                collectEvidenceRecords(*stage, {stageIndex++}, clueId, segment->id(), claimIndex, entry.evidenceRecords);
            ++claimIndex;
        }
    }
    entry.placements = collectPropositionEmbedPlacements(flow, clueId);
    return entry;
}

// Keeps the collection order of findPropositionRefs, dropping the references whose source is
// linkMeta.
std::vector<PropositionRef> propositionRefsBeyondLinks(const models::SolutionFlow& flow, const Uuid& clueId) {
    std::vector<PropositionRef> refs;
    for (auto& ref : findPropositionRefs(flow, clueId))
        if (ref.source != PropositionRefSourceType::linkMeta) refs.push_back(std::move(ref));
    return refs;
}

// Builds the full list just to test it for emptiness, so a caller that needs the references too
// should call propositionRefsBeyondLinks once.
bool hasRefsBeyondLinks(const models::SolutionFlow& flow, const Uuid& clueId) {
    return !propositionRefsBeyondLinks(flow, clueId).empty();
}

}  // namespace solution_flow::model
