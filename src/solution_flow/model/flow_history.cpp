/*
 * Keeps two stacks of structure changes, newest at the back, and computes what undoing or redoing
 * one gives. An undone entry moves to the redo stack paired with the flow as it stood before the
 * undo; a redone one moves back without it. The history never holds the live flow as such: the
 * caller passes it to each pop and gets a step back. Snapshot entries go through restoreSnapshot,
 * clue entries through functions that change the current flow.
 */
#include "solution_flow/model/flow_history.h"

#include "solution_flow/model/condition_text.h"
#include "solution_flow/model/proposition_history.h"
#include "solution_flow/model/proposition_removal.h"

#include <unordered_map>

namespace solution_flow::model {

void FlowStructureHistory::push(FlowHistoryEntry entry) {
    undoEntries_.push_back(std::move(entry));
    // The redo items hold flows that followed from the state before this change, so they no longer
    // apply.
    redoItems_.clear();
    // The size is cast to a signed type to match the limit, and the emptiness test ends the loop
    // should the limit be negative. With a limit of 2, a third push leaves the second and third
    // entries.
    while (static_cast<int>(undoEntries_.size()) > limit_ && !undoEntries_.empty())
        undoEntries_.erase(undoEntries_.begin());
}

std::optional<FlowHistoryStep> FlowStructureHistory::popUndo(const FlowPtr& current) {
    if (undoEntries_.empty()) return std::nullopt;
    FlowHistoryEntry entry = undoEntries_.back();
    undoEntries_.pop_back();
    // The current flow is kept because a snapshot entry knows only the state to go back to, not
    // the one a redo must bring back.
    redoItems_.push_back(FlowRedoItem{entry, current});
    return undoHistoryEntry(entry, current);
}

std::optional<FlowHistoryStep> FlowStructureHistory::popRedo(const FlowPtr& current) {
    if (redoItems_.empty()) return std::nullopt;
    FlowRedoItem item = redoItems_.back();
    redoItems_.pop_back();
    // Appended directly, since push() would empty the redo items that are still to come.
    undoEntries_.push_back(item.entry);
    return redoHistoryEntry(item.entry, item.flow, current);
}

void FlowStructureHistory::clear() {
    undoEntries_.clear();
    redoItems_.clear();
}

void FlowStructureHistory::replaceNewestEntry(FlowHistoryEntry entry) {
    if (!undoEntries_.empty()) undoEntries_.back() = std::move(entry);
}

void recordCreatedEmbedPlacements(FlowStructureHistory& history, const models::SolutionFlow& flow,
                                  const Uuid& clueId) {
    if (history.undoEntries().empty()) return;
    const auto* added = history.undoEntries().back().added();
    if (!added || added->propositionId != clueId || !added->captureEmbeds) return;
    // The pointer leads into the entry about to be replaced, so the record is copied first.
    PropositionAddedEntry captured = *added;
    captured.placements = collectPropositionEmbedPlacements(flow, clueId);
    history.replaceNewestEntry(std::move(captured));
}

FlowHistoryStep undoHistoryEntry(const FlowHistoryEntry& entry, const FlowPtr& current) {
    if (const auto* snapshot = entry.snapshot()) return {restoreSnapshot(current, snapshot->flow), {}};
    if (const auto* added = entry.added()) return removePropositionForHistory(added->propositionId, current);
    // The last case is dereferenced without a test: an entry has to be one of the three kinds, and
    // a further kind needs a branch here and in redoHistoryEntry.
    return restoreDeletedProposition(*entry.deleted(), current);
}

FlowHistoryStep redoHistoryEntry(const FlowHistoryEntry& entry, const FlowPtr& redoFlow, const FlowPtr& current) {
    if (entry.snapshot()) return {restoreSnapshot(current, redoFlow), {}};
    if (const auto* added = entry.added()) return reapplyPropositionAdded(*added, current);
    return removePropositionForHistory(entry.deleted()->propositionId, current);
}

FlowPtr restoreSnapshot(const FlowPtr& current, const FlowPtr& snapshot) {
    std::unordered_map<Uuid, const models::SolutionProposition*> currentClues;
    // These are plain pointers into the current flow, valid only while it lives. For a repeated id
    // the first clue counts.
    for (const auto& clue : ledgerOf(*current)) currentClues.try_emplace(clue->id(), clue.get());
    Ledger merged;
    for (const auto& clue : ledgerOf(*snapshot)) {
        const auto at = currentClues.find(clue->id());
        if (at == currentClues.end()) {
            merged.push_back(clue);
            continue;
        }
        const auto& now = *at->second;
        models::SolutionProposition::Patch patch;
        patch.text = now.text();
        if (now.contentDelta()) patch.contentDelta = *now.contentDelta();
        patch.isUnplacedDraft = replaceWith(now.isUnplacedDraft());
        merged.push_back(clue->copyWith(patch));
    }
    std::unordered_map<Uuid, const models::SolutionSegment*> currentSegments;
    for (const auto& segment : current->segments()) currentSegments.try_emplace(segment->id(), segment.get());
    Segments segments;
    for (const auto& segment : snapshot->segments()) {
        models::SolutionSegment::Patch patch;
        // If S1 was reworded and S2 deleted since the snapshot, S1 returns with its new texts and
        // S2 with those of the snapshot.
        if (const auto at = currentSegments.find(segment->id()); at != currentSegments.end()) {
            const auto& now = *at->second;
            patch.derivationDelta = replaceWith(now.derivationDelta());
            patch.outputDelta = replaceWith(now.outputDelta());
            patch.narrativeDelta = replaceWith(now.narrativeDelta());
            patch.todoCount = replaceWith(now.todoCount());
        }
        // Done for every segment, deleted ones included, and only once the merged ledger is
        // complete, because the condition text must show the clues' current wording.
        patch.currentConditionsDelta = replaceWith(conditionTextOfClaims(segment->matchClaims(), merged));
        segments.push_back(segment->copyWith(patch));
    }
    return withParts(snapshot, {.segments = std::move(segments), .ledger = std::move(merged), .dropEmptyLedger = true});
}

}  // namespace solution_flow::model
