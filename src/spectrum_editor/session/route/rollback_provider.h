#pragma once

#include "platform/state/notifier.h"
#include "spectrum_editor/session/highlights/node_sync_summary.h"
#include "spectrum_editor/session/highlights/rollback_state.h"

namespace platform::state {
class Ref;
}

namespace editor {

// The rollback view of the spectrum in edit: rebuilt from the load, and in
// the rollback view from the state on every change, the three switches
// carried from one build to the next (and set back when the provider goes).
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
