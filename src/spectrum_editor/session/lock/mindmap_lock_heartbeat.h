/*
 * Holds the state of the edit lock's heartbeat for the workspace, starting at idle, in a provider
 * that is disposed automatically.
 */
#pragma once

#include "platform/state/notifier.h"
#include "protocol/wire_enum.h"

namespace editor {

// A tick publishes checking first, then healthy or one of the three failures.
LORVAN_ENUM(MindmapLockHeartbeatState, idle, checking, healthy, conflict, networkError, unknownError)

// The outcome of the last lock renewal, which the workspace shows.
class MindmapLockHeartbeatNotifier : public platform::state::Notifier<MindmapLockHeartbeatState> {
public:
    MindmapLockHeartbeatState build() override { return MindmapLockHeartbeatState::idle; }
    void set(MindmapLockHeartbeatState next) { setState(next); }
};

inline const platform::state::NotifierProvider<MindmapLockHeartbeatNotifier> mindmapLockHeartbeatProvider{
    QStringLiteral("mindmapLockHeartbeatProvider"), platform::state::kAutoDispose};

}  // namespace editor
