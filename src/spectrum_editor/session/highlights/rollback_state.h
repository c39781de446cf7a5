#pragma once

#include "protocol/wire_enum.h"
#include "spectrum_editor/session/common/records.h"

#include <optional>
#include <unordered_map>
#include <vector>

namespace editor {

class EditMindmapState;

// How a node differs: bright from the last synchronisation (previous server
// version to the synchronised one), dark from local changes since then.
LORVAN_ENUM(NodeDiffStatus, unchanged, addedBright, addedDark, editedBright, editedDark, removedBright, removedDark)

using DiffHighlights = std::unordered_map<Uuid, NodeDiffStatus>;

// The rollback view's switches, kept across rebuilds of its state.
struct RollbackSwitches {
    bool isRollbackMode = false;
    bool showSyncDiff = true;
    bool showLocalChanges = true;

    friend bool operator==(const RollbackSwitches&, const RollbackSwitches&) = default;
};

struct RollbackState {
    bool isRollbackMode = false;
    bool showSyncDiff = true;
    bool showLocalChanges = true;
    std::optional<std::vector<NodePtr>> previousNodes;
    std::optional<std::vector<Uuid>> previousRootOrder;
    models::Ptr<models::SyncDiffSummary> syncDiff;
    // What the canvas colours: the bright map when shown, overlaid by the
    // dark map when shown.
    DiffHighlights highlights;
    DiffHighlights syncDiffHighlights;
    DiffHighlights localChangeHighlights;

    [[nodiscard]] RollbackSwitches switches() const { return {isRollbackMode, showSyncDiff, showLocalChanges}; }
    // The toolbar offers the rollback button only with a sync diff.
    [[nodiscard]] bool offersRollbackButton() const { return static_cast<bool>(syncDiff); }

    // The switches' toggles; the highlights are merged again from the two
    // stored maps.
    [[nodiscard]] RollbackState withRollbackModeToggled() const;
    [[nodiscard]] RollbackState withSyncDiffToggled() const;
    [[nodiscard]] RollbackState withLocalChangesToggled() const;

    friend bool operator==(const RollbackState&, const RollbackState&) = default;
};

[[nodiscard]] DiffHighlights mergeHighlights(const DiffHighlights& syncDiff, const DiffHighlights& localChanges,
                                             bool showSyncDiff, bool showLocalChanges);

// The rollback state of the loaded record (none while loading) and the
// current state (none while loading) under the given switches.
[[nodiscard]] RollbackState computeRollbackState(const models::EditSpectrum* loaded, const EditMindmapState* state,
                                                 const RollbackSwitches& switches);

}  // namespace editor
