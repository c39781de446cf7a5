/*
 * Derives the rollback view from the load, the switches and, while the view shows, the state in
 * edit. A toggle does not change the view itself: it takes the switches out of a toggled copy of
 * the current state and hands them to their own provider, which build watches, so the view is
 * built again. The command questions are answered from one-time reads, so they follow no later
 * change and a caller has to ask again.
 */
#include "spectrum_editor/session/route/rollback_provider.h"

#include "platform/state/ref.h"
#include "spectrum_editor/session/loading/edit_mindmap_init_notifier.h"
#include "spectrum_editor/session/route/editor_session_providers.h"
#include "spectrum_editor/session/route/route_inputs.h"

namespace editor {

namespace {

// Null while the value holds no state. The pointer is borrowed, so each caller keeps the
// AsyncValue in a local for as long as it uses the result.
const EditMindmapState* stateOf(const platform::state::AsyncValue<EditMindmapState>& value) {
    return value.valueOrNull();
}

}  // namespace

const platform::state::NotifierProvider<RollbackNotifier> rollbackProvider{QStringLiteral("rollbackProvider"),
                                                                           platform::state::kAutoDispose};

const platform::state::NotifierProvider<RollbackSwitchesNotifier> rollbackSwitchesProvider{
    QStringLiteral("rollbackSwitchesProvider"), platform::state::kAutoDispose};

bool isRollbackModeOf(const RollbackSwitches& switches) {
    return switches.isRollbackMode;
}

RollbackState RollbackNotifier::build() {
    const auto loaded = ref().watch(editMindmapInitProvider);
    const auto switches = ref().watch(rollbackSwitchesProvider);
    // Null until a load has given a record; computeRollbackState is called with it all the same
    // and has to accept that.
    const auto* record = loaded.valueOrNull() ? loaded.valueOrNull()->record.get() : nullptr;
    // Only the rollback view reads the local-change highlights, so only
    // there does the state in edit rebuild them: elsewhere every edit would
    // walk the whole map again for nothing.
    if (!switches.isRollbackMode) return computeRollbackState(record, nullptr, switches);
    const auto state = ref().watch(editMindmapProvider);
    return computeRollbackState(record, stateOf(state), switches);
}

// A toggle sets the switches; the view is built again from them.
void RollbackNotifier::toggleRollbackMode() {
    // The next build watches the state in edit, or stops watching it.
    ref().read(rollbackSwitchesProvider.notifier())->set(state().withRollbackModeToggled().switches());
}

void RollbackNotifier::toggleSyncDiff() {
    ref().read(rollbackSwitchesProvider.notifier())->set(state().withSyncDiffToggled().switches());
}

void RollbackNotifier::toggleLocalChanges() {
    ref().read(rollbackSwitchesProvider.notifier())->set(state().withLocalChangesToggled().switches());
}

bool stagingLibraryChangedNow(const platform::state::Ref& ref) {
    const auto value = ref.read(editMindmapProvider);
    const auto* state = stateOf(value);
    // The state comes first: without it the staging library is not read, whose provider cannot
    // build before the load has given a spectrum id.
    if (!state) return false;
    return stagingLibraryChanged(state, ref.read(pasteBoardProvider).nodeIds);
}

NodeSyncSummary workspaceSyncSummaryNow(const platform::state::Ref& ref) {
    const auto value = ref.read(editMindmapProvider);
    const auto* state = stateOf(value);
    if (!state) return {};
    return workspaceSyncSummary(*state, false, stagingLibraryChangedNow(ref));
}

bool saveCommandEnabledNow(const platform::state::Ref& ref) {
    const auto value = ref.read(editMindmapProvider);
    const auto* state = stateOf(value);
    // Without a state an empty list stands in, for the same reason.
    const std::vector<Uuid> staging = state ? ref.read(pasteBoardProvider).nodeIds : std::vector<Uuid>{};
    return saveCommandEnabled(ref.read(editorCapabilitiesProvider), state, ref.read(rollbackSwitchesProvider).isRollbackMode,
                              false, staging);
}

bool addRootCommandEnabledNow(const platform::state::Ref& ref) {
    const auto value = ref.read(editMindmapProvider);
    return addRootCommandEnabled(ref.read(editorCapabilitiesProvider), stateOf(value),
                                 ref.read(rollbackSwitchesProvider).isRollbackMode);
}

}  // namespace editor
