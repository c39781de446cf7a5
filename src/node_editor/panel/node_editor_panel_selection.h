#pragma once

#include "platform/state/async_value.h"
#include "spectrum_editor/session/common/id_set.h"
#include "spectrum_editor/session/route/editor_session_providers.h"
#include "spectrum_editor/session/state/edit_mindmap_state.h"

#include <QString>

#include <cstddef>
#include <cstdint>
#include <optional>

// What the node panel watches of the spectrum in edit. Each projection
// carries the state it was made from and a fingerprint record; two are
// equal exactly when their records are, so the panel hears of a new edit
// state only when something it shows changed. Typing changes only the
// node's session, never these records: the panel is not rebuilt for it.
// Node and problem hashes are remembered per record, so a projection after
// a one-node edit hashes that node and looks the others up.
namespace node_editor {

// The spectrum's identity, its version and its structure: whether the pool
// has to rebind and where a locate target can go.
struct NodeEditorPanelIdentitySelection {
    struct Fingerprint {
        std::optional<std::int64_t> spectrumId;
        std::optional<std::int64_t> version;
        std::size_t rootOrder = 0;
        bool hasRootOrder = false;
        std::size_t nodes = 0;
        friend bool operator==(const Fingerprint&, const Fingerprint&) = default;
    };

    editor::EditMindmapState state;
    Fingerprint fingerprint;

    [[nodiscard]] static NodeEditorPanelIdentitySelection of(const editor::EditMindmapState& state);
    [[nodiscard]] std::optional<std::int64_t> spectrumVersion() const { return fingerprint.version; }

    friend bool operator==(const NodeEditorPanelIdentitySelection& a, const NodeEditorPanelIdentitySelection& b) {
        return a.fingerprint == b.fingerprint;
    }
};

// Everything an entry's editor input and warnings are made of: nodes,
// changed and removed ids, flows, content references, markers and the
// session's status flags.
struct NodeEditorPanelSelection {
    struct Fingerprint {
        std::optional<std::int64_t> spectrumId;
        std::optional<std::int64_t> version;
        bool syncing = false;
        bool unsavedChanges = false;
        std::size_t rootOrder = 0;
        std::size_t nodes = 0;
        std::size_t changedIds = 0;
        std::size_t removedIds = 0;
        std::size_t flows = 0;
        std::size_t contentRefs = 0;
        std::size_t markers = 0;
        friend bool operator==(const Fingerprint&, const Fingerprint&) = default;
        // The record as text, the last part of a preview-argument key.
        [[nodiscard]] QString text() const;
    };

    editor::EditMindmapState state;
    Fingerprint fingerprint;

    [[nodiscard]] static NodeEditorPanelSelection of(const editor::EditMindmapState& state);
    [[nodiscard]] std::optional<std::int64_t> spectrumId() const { return fingerprint.spectrumId; }

    friend bool operator==(const NodeEditorPanelSelection& a, const NodeEditorPanelSelection& b) {
        return a.fingerprint == b.fingerprint;
    }
};

// Whether any node has a pending draft, and which (as a hash of the sorted
// ids): the first keystroke of a node changes it, the next ones do not.
struct PendingDraftIdsDigest {
    bool any = false;
    std::size_t idsHash = 0;

    [[nodiscard]] static PendingDraftIdsDigest of(const editor::IdSet& ids);
    friend bool operator==(const PendingDraftIdsDigest&, const PendingDraftIdsDigest&) = default;
};

[[nodiscard]] platform::state::AsyncValue<NodeEditorPanelIdentitySelection> toNodeEditorPanelIdentitySelection(
    const platform::state::AsyncValue<editor::EditMindmapState>& state);
[[nodiscard]] platform::state::AsyncValue<NodeEditorPanelSelection> toNodeEditorPanelSelection(
    const platform::state::AsyncValue<editor::EditMindmapState>& state);

[[nodiscard]] inline auto nodeEditorPanelIdentitySelection() {
    return editor::editMindmapProvider.select(toNodeEditorPanelIdentitySelection);
}
[[nodiscard]] inline auto nodeEditorPanelSelection() {
    return editor::editMindmapProvider.select(toNodeEditorPanelSelection);
}

}  // namespace node_editor
