#pragma once

#include "app/router/mindmap_editor_mode.h"
#include "spectrum_editor/session/common/records.h"
#include "spectrum_editor/session/highlights/node_sync_summary.h"

#include <QString>

#include <cstddef>
#include <cstdint>
#include <optional>

namespace editor {
class EditMindmapState;
}

// Whether a node of the map is synced, saved but not synced, or holds an
// unsaved draft, measured against the spectrum as last loaded or synced.
namespace workspace {

// The JSON text of the node's kind, title, intro and problems: what decides
// whether it equals its baseline. Ids, child lists, ps, tags, to-do counts
// and intro media are left out.
[[nodiscard]] QString nodeContentFingerprint(const editor::models::ServerNode& node);

// The node of that id among the spectrum's nodes as last loaded or synced.
[[nodiscard]] editor::NodePtr baselineNodeOf(const editor::EditMindmapState& state, const editor::Uuid& id);

// Judged on the state's current record of the node: pending, new, with a
// problem never stored, or changed with another fingerprint than its
// baseline. A change reverted by hand does not differ.
[[nodiscard]] bool nodeDiffersFromBaseline(const editor::EditMindmapState& state, const editor::NodePtr& node);

// A text that changes whenever an input of the node's sync state changes;
// none without a state.
[[nodiscard]] std::optional<QString> nodeSyncSignature(const editor::EditMindmapState* state, const editor::Uuid& id);

// What a provider watches for every node shown, in place of the text of
// nodeSyncSignature, whose fingerprints would copy every node's content on
// every edit: the flags, the node's record and the baseline's spectrum
// record. Records never change, so every input of the text changes with one
// of them; a new record with the same content only costs one card a
// recomputation, whose equal value then reaches nobody. It holds the node's
// record, so its address stays its own while the key is kept.
struct NodeSyncSignatureKey {
    bool changed = false;
    bool pending = false;
    // Set only for a node the state lacks.
    std::optional<std::size_t> missingWithBaselineCount;
    editor::NodePtr node;
    // The baseline's spectrum record (0 without one): the baseline node of
    // an id changes only with it, so no lookup of the baseline is needed.
    std::uint64_t baselineSerial = 0;
    friend bool operator==(const NodeSyncSignatureKey&, const NodeSyncSignatureKey&) = default;
};

[[nodiscard]] std::optional<NodeSyncSignatureKey> nodeSyncSignatureKey(const editor::EditMindmapState* state,
                                                                       const editor::Uuid& id);

// Whether the edit state belongs to the route: with a route spectrum id the
// state's spectrum has that id; in the errata mode without one any loaded
// state with a spectrum id will do.
[[nodiscard]] bool nodeSyncReady(app::MindmapEditorMode mode, std::optional<std::int64_t> routeSpectrumId,
                                 const editor::EditMindmapState* state);

struct AuthorNodeSyncInputs {
    bool ready = false;
    bool rollback = false;
    // The node's open edit session holds changes not yet in the map.
    bool hasPendingDraft = false;
    const editor::EditMindmapState* state = nullptr;
    editor::NodePtr node;
};

// None while it cannot be told; every node is synced in the rollback view.
[[nodiscard]] std::optional<editor::NodeSyncVisualState> authorNodeSyncVisualState(const AuthorNodeSyncInputs& in);

}  // namespace workspace
