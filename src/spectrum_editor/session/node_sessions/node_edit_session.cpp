/*
 * Changes seeds in place, so that whoever shares one sees the change, and hands out session
 * serials.
 */
#include "spectrum_editor/session/node_sessions/node_edit_session.h"

#include <atomic>

namespace editor {

void NodeEditSeed::setSolutionFlows(NodeEditSeed& seed, std::vector<FlowPtr> flows) {
    seed.solutionFlows.clear();
    seed.solutionFlows.insert(seed.solutionFlows.end(), flows.begin(), flows.end());
}

void NodeEditSeed::clear(NodeEditSeed& seed) {
    seed.option.reset();
    seed.extra.reset();
    seed.pendingChildLinks.clear();
    seed.solutionFlows.clear();
}

qint64 nextNodeEditSessionSerial() {
    // Atomic, so that no two calls get the same number: the first gives 1, the next 2.
    static std::atomic<qint64> next{1};
    return next++;
}

// The option and extra alone do not make a seed pending.
bool seedHasPendingDraft(const NodeEditSeed& seed) {
    return !seed.pendingChildLinks.empty() || !seed.solutionFlows.empty();
}

}  // namespace editor
