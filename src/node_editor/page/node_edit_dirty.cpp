/*
 * Keeps a fingerprint per node as the baseline its editor is compared with, and separately runs a
 * timer per node that commits the node's session once its changes pause. setBaseline has to come
 * first: until then recompute does nothing and isDirtyAgainst answers false. The two notifiers
 * don't call each other, so the page decides when a change also schedules a commit.
 */
#include "node_editor/page/node_edit_dirty.h"

#include "app/state/provider_catalogue.h"
#include "platform/async/unawaited.h"
#include "platform/state/make_family.h"
#include "spectrum_editor/session/save/mindmap_save_service.h"

namespace node_editor {

void NodeEditorSessionDirtyNotifier::setBaseline(NodeEditFingerprint fingerprint) {
    baseline_ = std::move(fingerprint);
    setState({.tracking = true, .dirty = false});
}

void NodeEditorSessionDirtyNotifier::recompute(const NodeEditFingerprint& current) {
    if (!baseline_) return;
    const bool dirty = !(current == *baseline_);
    if (dirty != state().dirty) setState({.tracking = state().tracking, .dirty = dirty});
}

// Leaves the state alone, so a caller can judge a fresh fingerprint before the recompute that
// publishes it has run.
bool NodeEditorSessionDirtyNotifier::isDirtyAgainst(const NodeEditFingerprint& current) const {
    if (!state().tracking || !baseline_) return false;
    return !(current == *baseline_);
}

const platform::state::Family<Uuid, platform::state::NotifierProvider<NodeEditorSessionDirtyNotifier>>
    nodeEditorSessionDirtyProvider = platform::state::notifierFamily<NodeEditorSessionDirtyNotifier>(
        QStringLiteral("nodeEditorSessionDirtyProvider"), app::state::catalogueOptions("nodeEditorSessionDirtyProvider"));

int PendingDraftToHistoryBridge::build() { return 0; }

// Changes at 0 ms and 300 ms lead to one commit, at 700 ms, because the second call restarts the
// first one's timer.
void PendingDraftToHistoryBridge::schedule(const Uuid& nodeId) {
    auto& timer = timers_[nodeId.toString()];
    if (!timer) timer = std::make_unique<platform::async::OneShotTimer>();
    // A fired timer stays in the map, inactive: a change during the commit
    // starts it again.
    timer->start(kDelay, [this, nodeId] {
        // The service is looked up when the timer fires, not when the change was scheduled.
        auto service = ref().read(editor::mindmapSaveServiceProvider.notifier());
        platform::async::startDetached(service->commitNodeSessionSerialized(nodeId),
                                       QStringLiteral("PendingDraftToHistoryBridge.commit"));
    });
}

void PendingDraftToHistoryBridge::cancel(const Uuid& nodeId) { timers_.erase(nodeId.toString()); }

bool PendingDraftToHistoryBridge::isScheduled(const Uuid& nodeId) const {
    // An entry alone proves nothing, since fired timers keep theirs; the timer must also be
    // active.
    const auto found = timers_.find(nodeId.toString());
    return found != timers_.end() && found->second->isActive();
}

const platform::state::NotifierProvider<PendingDraftToHistoryBridge> pendingDraftToHistoryBridgeProvider{
    QStringLiteral("pendingDraftToHistoryBridgeProvider"), app::state::catalogueOptions("pendingDraftToHistoryBridgeProvider")};

}  // namespace node_editor
