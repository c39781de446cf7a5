#pragma once

#include "platform/state/async_value.h"
#include "spectrum_editor/session/route/editor_session_providers.h"
#include "spectrum_editor/session/state/edit_mindmap_state.h"

#include <array>
#include <cstddef>

// What the mind-map pane draws of the spectrum in edit, as a record of
// hashes: a new edit state whose record is equal does not rebuild the pane.
// Tags, history and flags are left out; removed nodes, former parents and
// flows are in.
namespace workspace {

struct EditStateFingerprint {
    // Spectrum id, version, root order, changed ids (sorted), removed ids,
    // former parents, nodes without tags, content references, violation
    // markers, flows.
    using Hashes = std::array<std::size_t, 10>;

    // Carried for the view; equality looks at the hashes alone.
    editor::EditMindmapState state;
    Hashes hashes;

    // One pass over the state.
    [[nodiscard]] static EditStateFingerprint of(const editor::EditMindmapState& state);

    friend bool operator==(const EditStateFingerprint& a, const EditStateFingerprint& b) {
        return a.hashes == b.hashes;
    }
};

// Loading stays loading unless earlier data or an error is kept through it,
// which then counts; an error stays the same error.
[[nodiscard]] platform::state::AsyncValue<EditStateFingerprint> toEditStateFingerprint(
    const platform::state::AsyncValue<editor::EditMindmapState>& state);

// What the mind-map pane watches of the spectrum in edit: its watchers hear
// of a new state only when the fingerprint changes.
[[nodiscard]] inline auto editStateFingerprintSelection() { return editor::editMindmapProvider.select(toEditStateFingerprint); }

}  // namespace workspace
