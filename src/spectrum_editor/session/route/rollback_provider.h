#pragma once

#include "platform/state/notifier.h"
#include "spectrum_editor/session/highlights/node_sync_summary.h"
#include "spectrum_editor/session/highlights/rollback_state.h"

namespace platform::state {
class Ref;
}

namespace editor {

// The rollback view's three switches, in a provider of their own: what
// only asks whether the view shows (the list dialogs, the cards' sync
// looks, the commands) watches these and keeps no rebuild of the view's
// highlights alive on every edit. Set back when no one watches them.
class RollbackSwitchesNotifier : public platform::state::Notifier<RollbackSwitches> {
public:
    RollbackSwitches build() override { return {}; }
    void set(const RollbackSwitches& switches) { setState(switches); }
};

extern const platform::state::NotifierProvider<RollbackSwitchesNotifier> rollbackSwitchesProvider;

// Whether the rollback view shows, for a watch that needs nothing else.
[[nodiscard]] bool isRollbackModeOf(const RollbackSwitches& switches);

// The rollback view of the spectrum in edit: rebuilt from the load and the
// switches, and in the rollback view from the state on every change.
// Outside the rollback view the local-change highlights stay empty: nothing
// reads them there.
class RollbackNotifier : public platform::state::Notifier<RollbackState> {
public:
    RollbackState build() override;
    void toggleRollbackMode();
    void toggleSyncDiff();
    void toggleLocalChanges();
};

extern const platform::state::NotifierProvider<RollbackNotifier> rollbackProvider;

// The readiness answers the commands ask of the spectrum in edit. Without
// node edit sessions no draft is pending.
[[nodiscard]] bool stagingLibraryChangedNow(const platform::state::Ref& ref);
[[nodiscard]] NodeSyncSummary workspaceSyncSummaryNow(const platform::state::Ref& ref);
[[nodiscard]] bool saveCommandEnabledNow(const platform::state::Ref& ref);
[[nodiscard]] bool addRootCommandEnabledNow(const platform::state::Ref& ref);

}  // namespace editor
