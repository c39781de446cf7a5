#pragma once

#include "solution_flow/model/flow_history_entries.h"
#include "solution_flow/model/flow_records.h"

#include <optional>
#include <vector>

// The flow editor's structure history (结构撤销): structure operations record
// a snapshot of the whole flow, clue additions and deletions a record of the
// clue. Typing inside a field is its editor's own history, not this one.
namespace solution_flow::model {

class FlowStructureHistory {
public:
    struct Options {
        int limit = 50;
    };
    FlowStructureHistory() = default;
    explicit FlowStructureHistory(Options options) : limit_(options.limit) {}

    // Appends the entry, empties the redo list and drops the oldest entry
    // past the limit.
    void push(FlowHistoryEntry entry);
    // The newest entry reverted against the current flow; it moves to the
    // redo list with that flow. None when there is nothing to undo.
    [[nodiscard]] std::optional<FlowHistoryStep> popUndo(const FlowPtr& current);
    // The newest redo item re-applied against its flow and the current one;
    // its entry goes back on the undo list (no trimming, the redo list kept).
    [[nodiscard]] std::optional<FlowHistoryStep> popRedo(const FlowPtr& current);
    void clear();

    [[nodiscard]] bool canUndo() const { return !undoEntries_.empty(); }
    [[nodiscard]] bool canRedo() const { return !redoItems_.empty(); }
    [[nodiscard]] int limit() const { return limit_; }
    [[nodiscard]] const std::vector<FlowHistoryEntry>& undoEntries() const { return undoEntries_; }
    [[nodiscard]] const std::vector<FlowRedoItem>& redoItems() const { return redoItems_; }

    // Replaces the newest undo entry (the placements of a clue are captured
    // once its embed went in); nothing when the list is empty.
    void replaceNewestEntry(FlowHistoryEntry entry);

private:
    int limit_ = 50;
    std::vector<FlowHistoryEntry> undoEntries_;
    std::vector<FlowRedoItem> redoItems_;
};

// When the newest entry is the addition of this clue that captures embeds,
// it takes the clue's embed placements in the flow; otherwise nothing (an
// entry pushed in between keeps them empty).
void recordCreatedEmbedPlacements(FlowStructureHistory& history, const models::SolutionFlow& flow, const Uuid& clueId);

// Undo: a snapshot is restored from the entry's flow; an added clue is
// removed; a deleted clue is restored.
[[nodiscard]] FlowHistoryStep undoHistoryEntry(const FlowHistoryEntry& entry, const FlowPtr& current);
// Redo: a snapshot is restored from the flow of its redo item; an added clue
// is added again; a deleted clue is removed again.
[[nodiscard]] FlowHistoryStep redoHistoryEntry(const FlowHistoryEntry& entry, const FlowPtr& redoFlow,
                                               const FlowPtr& current);

// A structure undo: the snapshot's structure (segments, edges, refs, the
// clues it held with their links) with the current texts of the segments and
// clues that still exist, condition texts rebuilt from the snapshot's claims.
// A clue keeps the unplaced-draft flag it has now (else the snapshot's), so
// the undo does not turn drafts into clues that the next prune deletes.
[[nodiscard]] FlowPtr restoreSnapshot(const FlowPtr& current, const FlowPtr& snapshot);

}  // namespace solution_flow::model
