#pragma once

#include "platform/state/async_value.h"
#include "spectrum_editor/session/route/editor_session_providers.h"
#include "spectrum_editor/session/common/id_set.h"
#include "spectrum_editor/session/common/node_list.h"
#include "spectrum_editor/session/common/records.h"
#include "spectrum_editor/session/common/shared_list.h"
#include "spectrum_editor/session/state/edit_mindmap_state.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <utility>

// What the workspace page, its panes and its save and sync status show of
// the spectrum in edit. Equal exactly when the hash record is: it covers the
// history and the flags and the nodes with their tags, but not removed
// nodes, former parents or flows.
namespace workspace {

class MindmapWorkspaceViewModel {
public:
    // Spectrum id, version, history length, can undo, can redo, syncing,
    // unsaved changes, saved, saved and synced, baseline synced, root order,
    // changed ids (sorted), pending ids (sorted), pasted ids, nodes with
    // tags, content references, violation markers.
    using Hashes = std::array<std::size_t, 17>;

    // One pass over the state.
    [[nodiscard]] static MindmapWorkspaceViewModel of(const editor::EditMindmapState& state);

    [[nodiscard]] std::optional<std::int64_t> spectrumId() const;
    [[nodiscard]] int historyLength() const { return state_.historyLength(); }
    [[nodiscard]] bool syncing() const { return state_.isSyncing(); }
    [[nodiscard]] const editor::SharedList<editor::MarkerPtr>& violationMarkers() const {
        return state_.violationMarkers();
    }
    [[nodiscard]] const editor::NodeList& nodes() const { return state_.snapshot().nodes(); }
    [[nodiscard]] const editor::IdSet& changedNodeIds() const { return state_.snapshot().changedNodeIds(); }
    [[nodiscard]] const editor::IdSet& pendingNodeIds() const { return state_.snapshot().pendingNodeIds(); }
    [[nodiscard]] bool hasUnsavedChanges() const { return state_.hasUnsavedChanges(); }
    [[nodiscard]] bool saved() const { return state_.isSavedLocally(); }
    [[nodiscard]] bool savedAndSynced() const { return state_.isSynced(); }
    [[nodiscard]] const editor::SharedList<editor::Uuid>& pastedNodeIds() const { return state_.pastedNodeIds(); }

    [[nodiscard]] editor::NodePtr findNode(const editor::Uuid& id) const { return state_.findNode(id); }
    // The node holding a problem content and the problem's place; none when
    // the lookup fails in any way (an index that does not build included).
    [[nodiscard]] std::optional<std::pair<editor::NodePtr, int>> findProblemSlot(const editor::Uuid& contentId) const;

    [[nodiscard]] const Hashes& hashes() const { return hashes_; }

    friend bool operator==(const MindmapWorkspaceViewModel& a, const MindmapWorkspaceViewModel& b) {
        return a.hashes_ == b.hashes_;
    }

private:
    MindmapWorkspaceViewModel(editor::EditMindmapState state, Hashes hashes)
        : state_(std::move(state)), hashes_(hashes) {}

    editor::EditMindmapState state_;
    Hashes hashes_;
};

// An error without data stays that error while loading; loading gives
// loading unless data or an error are kept through a reload, which then
// count; an error gives the error; data gives a new view model.
[[nodiscard]] platform::state::AsyncValue<MindmapWorkspaceViewModel> toWorkspaceViewModel(
    const platform::state::AsyncValue<editor::EditMindmapState>& state);

// What the workspace page watches of the spectrum in edit: its watchers hear
// of a new state only when the view model changes.
[[nodiscard]] inline auto workspaceViewModelSelection() { return editor::editMindmapProvider.select(toWorkspaceViewModel); }

}  // namespace workspace
