/*
 * Replays or reverses what one clue did to a flow, by copying only the records that change. A step
 * first puts the clue back in the ledger, then mends the segments that introduce it or hold its
 * evidence, and places the embeds last, because they go into texts the earlier parts may have just
 * restored. "Nothing changed" is signalled by returning the same pointer, and the helpers rely on
 * that at each level. Editor updates are gathered on the way in a vector that the caller passes
 * down.
 */
#include "solution_flow/model/proposition_history.h"

#include "platform/json/json.h"
#include "solution_flow/model/condition_text.h"
#include "solution_flow/model/proposition_refs.h"
#include "solution_flow/model/proposition_removal.h"

#include <algorithm>
#include <functional>

namespace solution_flow::model {

using Field = PropositionRefFieldKind;

namespace {

// Compares ids, not pointers, so a clue that was edited since the entry was recorded still counts
// as present.
bool hasClue(const Ledger& ledger, const Uuid& id) {
    return std::any_of(ledger.begin(), ledger.end(), [&](const PropositionPtr& clue) { return clue->id() == id; });
}

// The clue appended and the ledger sorted, unless a clue of that id is
// there: that one stays as it is and nothing is re-sorted.
FlowPtr withClueBack(const FlowPtr& flow, const PropositionPtr& clue) {
    const auto& ledger = ledgerOf(*flow);
    if (hasClue(ledger, clue->id())) return flow;
    Ledger restored = ledger;
    restored.push_back(clue);
    return withParts(flow, {.ledger = sortedLedger(std::move(restored))});
}

// Returns the same pointer when the id is already listed, which mapSegments reads as no change.
// Only a list that gains the id is sorted.
SegmentPtr withIntroduction(const SegmentPtr& segment, const Uuid& clueId) {
    const auto& ids = propositionIdsOf(*segment);
    if (containsId(ids, clueId)) return segment;
    auto more = ids;
    more.push_back(clueId);
    return segment->copyWith({.propositionIds = sortedUniqueIds(std::move(more))});
}

// Change is detected by pointer, so `map` has to hand back its argument for a segment it leaves
// alone. A copy with equal content would count as a change and produce a new flow.
FlowPtr mapSegments(const FlowPtr& flow, const std::function<SegmentPtr(const SegmentPtr&)>& map) {
    Segments segments;
    bool changed = false;
    for (const auto& segment : flow->segments()) {
        auto mapped = map(segment);
        // Compared before the move on the next line, which empties `mapped`; afterwards each
        // segment would look changed.
        changed |= mapped != segment;
        segments.push_back(std::move(mapped));
    }
    return changed ? withParts(flow, {.segments = std::move(segments)}) : flow;
}

// The stages with the item at `path` / `evidenceIndex` replaced by what
// `replace` makes of it; none when an index is out of range or `replace`
// gives none.
std::optional<Stages> replaceItemAt(const Stages& level, const std::vector<int>& path, std::size_t depth,
                                    int evidenceIndex,
                                    const std::function<std::optional<EvidencePtr>(const EvidencePtr&)>& replace) {
    // Needs a path that is not empty; replaceClaimItem checks that before the first call. With
    // path {1, 0} and evidence index 2, depth 0 picks stage 1, depth 1 picks its child 0, and item
    // 2 of that child is replaced.
    const int at = path[depth];
    if (at < 0 || at >= static_cast<int>(level.size())) return std::nullopt;
    const StagePtr& stage = level[static_cast<std::size_t>(at)];
    StagePtr rebuilt;
    if (depth + 1 == path.size()) {
        const auto& items = stage->evidences();
        if (evidenceIndex < 0 || evidenceIndex >= static_cast<int>(items.size())) return std::nullopt;
        auto item = replace(items[static_cast<std::size_t>(evidenceIndex)]);
        // A refusal travels up through each level as none, so no stage is copied for it.
        if (!item) return std::nullopt;
        auto newItems = items;
        newItems[static_cast<std::size_t>(evidenceIndex)] = std::move(*item);
        rebuilt = stage->copyWith({.evidences = std::move(newItems)});
    } else {
        auto children = replaceItemAt(childStagesOf(*stage), path, depth + 1, evidenceIndex, replace);
        if (!children) return std::nullopt;
        rebuilt = stage->copyWith({.childStages = std::move(*children)});
    }
    // Only the stages along the path are rebuilt. Their siblings stay the same shared records.
    Stages out = level;
    out[static_cast<std::size_t>(at)] = std::move(rebuilt);
    return out;
}

// Gives none, not the unchanged claims, when the place does not exist or `replace` declines, so
// callers can keep their own record untouched.
std::optional<Claims> replaceClaimItem(const Claims& claims, int claimIndex, const std::vector<int>& path,
                                       int evidenceIndex,
                                       const std::function<std::optional<EvidencePtr>(const EvidencePtr&)>& replace) {
    if (claimIndex < 0 || claimIndex >= static_cast<int>(claims.size()) || path.empty()) return std::nullopt;
    const auto& claim = claims[static_cast<std::size_t>(claimIndex)];
    auto stages = replaceItemAt(claim->stages(), path, 0, evidenceIndex, replace);
    if (!stages) return std::nullopt;
    Claims out = claims;
    out[static_cast<std::size_t>(claimIndex)] = claim->copyWith({.stages = std::move(*stages)});
    return out;
}

// Points into the segment, so the result is usable only while that record lives. The cases must
// match those of withSegmentField: a kind handled only here would report an insert to the editor
// while the segment stayed as it was.
const std::optional<QString>* segmentField(const models::SolutionSegment& segment, Field field) {
    switch (field) {
    case Field::derivation: return &segment.derivationDelta();
    case Field::output: return &segment.outputDelta();
    case Field::narrative: return &segment.narrativeDelta();
    case Field::currentConditions: return &segment.currentConditionsDelta();
    default: return nullptr;
    }
}

SegmentPtr withSegmentField(const SegmentPtr& segment, Field field, const QString& text) {
    switch (field) {
    case Field::derivation: return segment->copyWith({.derivationDelta = text});
    case Field::output: return segment->copyWith({.outputDelta = text});
    case Field::narrative: return segment->copyWith({.narrativeDelta = text});
    case Field::currentConditions: return segment->copyWith({.currentConditionsDelta = text});
    default: return segment;
    }
}

// Shared by placing and removing, so that both report the same fields. Changes to condition,
// premise and clue content texts come without an editor update.
bool givesEditorUpdate(Field field) {
    return field == Field::derivation || field == Field::output || field == Field::narrative;
}

// Returns the given segment itself when the embed finds no place or leaves the text as it was, and
// then adds no update.
SegmentPtr placeIntoSegment(const SegmentPtr& segment, const PropositionEmbedPlacement& placement,
                            std::vector<EditorEmbedUpdate>& updates) {
    if (placement.fieldKind == Field::premiseDelta) {
        // A premise text is found by claim, stage path and evidence item together, so a placement
        // lacking one of them is ignored.
        if (!placement.claimIndex || !placement.stagePath || !placement.evidenceIndex) return segment;
        auto claims = replaceClaimItem(
            segment->matchClaims(), *placement.claimIndex, *placement.stagePath, *placement.evidenceIndex,
            [&](const EvidencePtr& item) -> std::optional<EvidencePtr> {
                const auto placed = placeRecordedEmbed(item->premiseDelta(), placement);
                // Treating an unaltered text as a refusal keeps the claims, and with them the
                // segment pointer, unchanged.
                if (!placed || placed->text == item->premiseDelta()) return std::nullopt;
                return item->copyWith({.premiseDelta = placed->text});
            });
        return claims ? segment->copyWith({.matchClaims = std::move(*claims)}) : segment;
    }
    const auto* field = segmentField(*segment, placement.fieldKind);
    if (!field) return segment;
    const auto placed = placeRecordedEmbed(*field, placement);
    if (!placed || placed->text == *field) return segment;
    // Reached only once the text has really changed. The offset is the one found in the present
    // text by placeRecordedEmbed, so an open editor inserts at the same spot as the flow.
    if (givesEditorUpdate(placement.fieldKind))
        updates.push_back(PropositionEmbedInsertUpdate{segment->id(), placement.fieldKind, placement.embedOp,
                                                       placed->offset});
    return withSegmentField(segment, placement.fieldKind, placed->text);
}

}  // namespace

// None means that the owner id cannot be parsed or the owner is gone. An owner that is there but
// whose text stays the same gives the incoming flow instead.
std::optional<FlowPtr> applyEmbedPlacement(const FlowPtr& flow, const PropositionEmbedPlacement& placement,
                                           std::vector<EditorEmbedUpdate>& updates) {
    const auto owner = parseUuidOrNone(placement.ownerId);
    if (!owner) return std::nullopt;
    if (placement.ownerKind == PropositionEmbedOwnerKind::segment) {
        const auto& segments = flow->segments();
        // Checked separately because mapSegments returns the same flow for a missing segment,
        // which could not be told apart from a text that did not change.
        if (std::none_of(segments.begin(), segments.end(), [&](const SegmentPtr& s) { return s->id() == *owner; }))
            return std::nullopt;
        return mapSegments(flow, [&](const SegmentPtr& segment) {
            return segment->id() == *owner ? placeIntoSegment(segment, placement, updates) : segment;
        });
    }
    // An owner kind other than segment is looked up among the clues.
    const auto& ledger = ledgerOf(*flow);
    if (!hasClue(ledger, *owner)) return std::nullopt;
    Ledger placedLedger;
    bool changed = false;
    for (const auto& clue : ledger) {
        if (clue->id() == *owner) {
            const auto placed = placeRecordedEmbed(clue->contentDelta(), placement);
            if (placed && placed->text != clue->contentDelta()) {
                placedLedger.push_back(clue->copyWith({.contentDelta = placed->text}));
                changed = true;
                // Skips the push below, which would otherwise list the clue a second time in its
                // old form.
                continue;
            }
        }
        placedLedger.push_back(clue);
    }
    return changed ? withParts(flow, {.ledger = std::move(placedLedger)}) : flow;
}

FlowPtr applyEmbedPlacements(const FlowPtr& flow, const std::vector<PropositionEmbedPlacement>& placements,
                             std::vector<EditorEmbedUpdate>& updates) {
    std::vector<QString> keys;
    // Holds pointers into `placements`, which must stay unmodified until the groups are applied.
    // Groups run in the order in which their keys first appear.
    std::vector<std::vector<const PropositionEmbedPlacement*>> groups;
    for (const auto& placement : placements) {
        // The key names no claim, path or evidence index, so all premise texts of one segment
        // share a group. Descending order still holds for each of those texts by itself.
        const QString key = protocol::enumName(placement.ownerKind) + QLatin1Char(':') + placement.ownerId +
                            QLatin1Char(':') + protocol::enumName(placement.fieldKind);
        const auto at = std::find(keys.begin(), keys.end(), key);
        if (at == keys.end()) {
            keys.push_back(key);
            groups.push_back({&placement});
        } else {
            groups[static_cast<std::size_t>(at - keys.begin())].push_back(&placement);
        }
    }
    FlowPtr result = flow;
    for (auto& group : groups) {
        // Op indices recorded as 1, 4, 4 are applied as 4, 4, 1. The stable sort keeps the two
        // equal ones in their recorded order.
        std::stable_sort(group.begin(), group.end(), [](const auto* a, const auto* b) { return a->opIndex > b->opIndex; });
        // A placement whose owner is gone is passed over and the rest still go in.
        for (const auto* placement : group)
            if (auto placed = applyEmbedPlacement(result, *placement, updates)) result = std::move(*placed);
    }
    return result;
}

// An entry without a segment only brings back the clue and its embeds. A clue that is still in the
// ledger keeps its present content but can gain the link below.
FlowHistoryStep reapplyPropositionAdded(const PropositionAddedEntry& entry, const FlowPtr& flow) {
    FlowPtr result = withClueBack(flow, entry.proposition);
    if (entry.segmentId) {
        const Uuid segmentId = *entry.segmentId;
        result = mapSegments(result, [&](const SegmentPtr& segment) {
            return segment->id() == segmentId ? withIntroduction(segment, entry.propositionId) : segment;
        });
        // Mirrored whether or not the segment still exists.
        Ledger ledger;
        bool changed = false;
        for (const auto& clue : ledgerOf(*result)) {
            // The link is added only where it is missing, so repeating the step creates neither
            // duplicates nor a new ledger.
            if (clue->id() == entry.propositionId && !containsId(clue->linkedSegmentIds(), segmentId)) {
                auto ids = clue->linkedSegmentIds();
                ids.push_back(segmentId);
                ledger.push_back(clue->copyWith({.linkedSegmentIds = sortedUniqueIds(std::move(ids))}));
                changed = true;
            } else {
                ledger.push_back(clue);
            }
        }
        if (changed) result = withParts(result, {.ledger = std::move(ledger)});
    }
    FlowHistoryStep step;
    // Placements are ignored unless the entry was set to capture embeds.
    if (entry.captureEmbeds && !entry.placements.empty())
        result = applyEmbedPlacements(result, entry.placements, step.editorUpdates);
    step.flow = std::move(result);
    return step;
}

FlowHistoryStep removePropositionForHistory(const Uuid& propositionId, const FlowPtr& flow) {
    FlowHistoryStep step;
    // References are read from the flow before the removal, since afterwards there would be none
    // left to report.
    for (const auto& ref : findPropositionRefs(*flow, propositionId)) {
        // These name the clue without being an embed in a text, so no editor has anything to take
        // out.
        if (ref.source == PropositionRefSourceType::conditionRef || ref.source == PropositionRefSourceType::linkMeta)
            continue;
        if (!givesEditorUpdate(ref.field) || !ref.segId) continue;
        step.editorUpdates.push_back(PropositionEmbedRemovalUpdate{*ref.segId, ref.field, propositionId});
    }
    step.flow = removePropositionFromFlow(flow, propositionId);
    return step;
}

FlowHistoryStep restoreDeletedProposition(const PropositionDeletedEntry& entry, const FlowPtr& flow) {
    FlowPtr result = withClueBack(flow, entry.proposition);
    // Taken after the clue is back, so that condition texts can be built with it. The reference
    // may point into the flow that `result` holds now; it is read only inside the lambda, which is
    // done before `result` is assigned anew.
    const Ledger& ledger = ledgerOf(*result);
    result = mapSegments(result, [&](const SegmentPtr& segment) {
        SegmentPtr restored = segment;
        // A segment recorded with false is treated like one that was not recorded.
        if (const auto at = entry.introducingSegmentIds.find(segment->id());
            at != entry.introducingSegmentIds.end() && at->second)
            restored = withIntroduction(restored, entry.propositionId);
        Claims claims = restored->matchClaims();
        bool applied = false;
        for (const auto& record : entry.evidenceRecords) {
            if (record.segmentId != segment->id()) continue;
            // Later records see the claims as earlier ones left them; a
            // record whose place is gone is skipped.
            auto replaced = replaceClaimItem(claims, record.claimIndex, record.stagePath, record.evidenceIndex,
                                             [&](const EvidencePtr&) -> std::optional<EvidencePtr> {
                                                 return record.evidenceItem;
                                             });
            if (!replaced) continue;
            claims = std::move(*replaced);
            applied = true;
        }
        // Without a restored evidence item the segment keeps its present condition text; only the
        // introduction may have changed.
        if (!applied) return restored;
        models::SolutionSegment::Patch patch;
        // Derived from the restored claims, so it has to be computed before they are moved into
        // the patch on the next line.
        patch.currentConditionsDelta = replaceWith(conditionTextOfClaims(claims, ledger));
        patch.matchClaims = std::move(claims);
        return restored->copyWith(patch);
    });
    FlowHistoryStep step;
    // Comes after the evidence items: a premise embed placed earlier would be lost when its item
    // was replaced.
    step.flow = applyEmbedPlacements(result, entry.placements, step.editorUpdates);
    return step;
}

FlowPtr flowJsonRoundTrip(const FlowPtr& flow) {
    return models::SolutionFlow::fromJson(platform::json::parse(flow->toJsonText()));
}

}  // namespace solution_flow::model
