#pragma once

#include "node_editor/page/node_edit_fingerprint.h"
#include "platform/async/timer.h"
#include "platform/state/family.h"
#include "platform/state/notifier.h"

#include <map>
#include <memory>
#include <optional>

namespace node_editor {

using protocol::Uuid;

struct NodeEditorSessionDirtyState {
    // A baseline was taken.
    bool tracking = false;
    // The current fingerprint differs from the baseline.
    bool dirty = false;
    friend bool operator==(const NodeEditorSessionDirtyState&, const NodeEditorSessionDirtyState&) = default;
};

// Whether a node's editor holds changes since it was opened or last
// confirmed, per node id; gone with its last watcher.
class NodeEditorSessionDirtyNotifier : public platform::state::FamilyNotifier<NodeEditorSessionDirtyState, Uuid> {
public:
    NodeEditorSessionDirtyState build() override { return {}; }

    void setBaseline(NodeEditFingerprint fingerprint);
    // Nothing without a baseline; the state changes only when `dirty` does.
    void recompute(const NodeEditFingerprint& current);
    [[nodiscard]] bool isDirtyAgainst(const NodeEditFingerprint& current) const;
    [[nodiscard]] bool hasBaseline() const { return baseline_.has_value(); }

private:
    std::optional<NodeEditFingerprint> baseline_;
};

extern const platform::state::Family<Uuid, platform::state::NotifierProvider<NodeEditorSessionDirtyNotifier>>
    nodeEditorSessionDirtyProvider;

// Commits the open session of a node whose draft is already pending in the
// mind map, 400 ms after its last change: one timer per node, replaced by
// each change, never two.
class PendingDraftToHistoryBridge : public platform::state::Notifier<int> {
public:
    static constexpr std::chrono::milliseconds kDelay{400};

    int build() override;
    // A timer goes with the bridge (and its notifier), never firing after it.
    void schedule(const Uuid& nodeId);
    void cancel(const Uuid& nodeId);
    [[nodiscard]] bool isScheduled(const Uuid& nodeId) const;

private:
    std::map<QString, std::unique_ptr<platform::async::OneShotTimer>> timers_;
};

extern const platform::state::NotifierProvider<PendingDraftToHistoryBridge> pendingDraftToHistoryBridgeProvider;

}  // namespace node_editor
