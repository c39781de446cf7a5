#pragma once

#include "solution_flow/model/flow_records.h"
#include "solution_flow/model/proposition_block_embed.h"
#include "solution_flow/model/proposition_refs.h"

#include <map>
#include <memory>
#include <variant>
#include <vector>

// The entries of the flow editor's structure history and the result of
// applying one. Entries are immutable values over shared records: the
// records cannot change after they were recorded, so nothing is copied when
// an entry is pushed, popped or moved between the lists.
namespace solution_flow::model {

// The whole flow before a structure operation.
struct FlowSnapshotEntry {
    FlowPtr flow;
};

// A clue was added. `proposition` keeps every field of the clue as added,
// its unplaced-draft flag included, so that redoing an addition from the
// clue overlay brings back a draft and not an unreferenced clue that the
// next prune would drop.
struct PropositionAddedEntry {
    Uuid propositionId;
    std::optional<Uuid> segmentId;  // the introducing segment
    bool captureEmbeds = false;     // placements are recorded after the embed went in
    PropositionPtr proposition;
    std::vector<PropositionEmbedPlacement> placements;
};

// One evidence item that named a deleted clue.
struct EvidencePropositionRecord {
    Uuid segmentId;
    int claimIndex = 0;
    std::vector<int> stagePath;  // outermost first
    int evidenceIndex = 0;
    EvidencePtr evidenceItem;
};

// A clue was deleted, with every place it appeared.
struct PropositionDeletedEntry {
    Uuid propositionId;
    PropositionPtr proposition;
    std::map<Uuid, bool> introducingSegmentIds;
    std::vector<EvidencePropositionRecord> evidenceRecords;
    std::vector<PropositionEmbedPlacement> placements;
};

// One of the three kinds; copies share the entry.
class FlowHistoryEntry {
public:
    using Value = std::variant<FlowSnapshotEntry, PropositionAddedEntry, PropositionDeletedEntry>;

    FlowHistoryEntry(FlowSnapshotEntry entry) : value_(std::make_shared<const Value>(std::move(entry))) {}
    FlowHistoryEntry(PropositionAddedEntry entry) : value_(std::make_shared<const Value>(std::move(entry))) {}
    FlowHistoryEntry(PropositionDeletedEntry entry) : value_(std::make_shared<const Value>(std::move(entry))) {}

    [[nodiscard]] const Value& value() const { return *value_; }
    [[nodiscard]] const FlowSnapshotEntry* snapshot() const { return std::get_if<FlowSnapshotEntry>(value_.get()); }
    [[nodiscard]] const PropositionAddedEntry* added() const { return std::get_if<PropositionAddedEntry>(value_.get()); }
    [[nodiscard]] const PropositionDeletedEntry* deleted() const {
        return std::get_if<PropositionDeletedEntry>(value_.get());
    }
    // The very same entry object.
    [[nodiscard]] bool isSameEntry(const FlowHistoryEntry& other) const { return value_ == other.value_; }

private:
    std::shared_ptr<const Value> value_;
};

// An open editor of a segment field (derivation, output or narrative) must
// insert this embed at this offset ...
struct PropositionEmbedInsertUpdate {
    Uuid segmentId;
    PropositionRefFieldKind fieldKind = PropositionRefFieldKind::derivation;
    Json embedOp;
    qint64 offset = 0;
    friend bool operator==(const PropositionEmbedInsertUpdate&, const PropositionEmbedInsertUpdate&) = default;
};
// ... or remove every embed of this clue.
struct PropositionEmbedRemovalUpdate {
    Uuid segmentId;
    PropositionRefFieldKind fieldKind = PropositionRefFieldKind::derivation;
    Uuid propositionId;
    friend bool operator==(const PropositionEmbedRemovalUpdate&, const PropositionEmbedRemovalUpdate&) = default;
};
using EditorEmbedUpdate = std::variant<PropositionEmbedInsertUpdate, PropositionEmbedRemovalUpdate>;

// What undoing or redoing one entry gives.
struct FlowHistoryStep {
    FlowPtr flow;
    std::vector<EditorEmbedUpdate> editorUpdates;
};

// An undone entry with the flow as it was just before the undo.
struct FlowRedoItem {
    FlowHistoryEntry entry;
    FlowPtr flow;
};

}  // namespace solution_flow::model
