#include "spectrum_editor/session/route/editor_session_scope.h"

#include "app/startup/quit_guards.h"
#include "app/state/client_provider.h"
#include "app/state/problem_id_mapping.h"
#include "spectrum_editor/session/lock/edit_lock_session.h"
#include "spectrum_editor/session/save/mindmap_save_service.h"
#include "platform/state/container.h"
#include "spectrum_editor/session/conflict/mindmap_version_conflict.h"
#include "spectrum_editor/session/lock/mindmap_lock_heartbeat.h"
#include "spectrum_editor/session/route/editor_session_providers.h"
#include "spectrum_editor/session/route/route_inputs.h"

namespace editor {

EditorSessionScope::EditorSessionScope(platform::state::Container& container,
                                       const app::router::MindmapEditArguments& arguments) {
    const auto keep = [&](const auto& provider) { kept_.push_back(container.listen(provider, [](const auto&) {})); };
    // Held before they are set, so that no input goes at the end of the event.
    keep(routeMindmapEditorModeProvider);
    keep(routeSpectrumIdProvider);
    keep(routeSpectrumProductIdProvider);
    keep(routePublishedSpectrumVersionProvider);
    keep(routeEditorSessionIdProvider);
    container.read(routeMindmapEditorModeProvider.notifier())->set(arguments.mode);
    container.read(routeSpectrumIdProvider.notifier())->set(arguments.spectrumId);
    container.read(routeSpectrumProductIdProvider.notifier())->set(arguments.spectrumProductId);
    container.read(routePublishedSpectrumVersionProvider.notifier())->set(arguments.spectrumVersion);
    container.read(routeEditorSessionIdProvider.notifier())->set(arguments.editorSessionId);
    keep(mindmapVersionConflictProvider);
    keep(mindmapLockHeartbeatProvider);
    keep(app::state::problemIdMappingProvider);
    kept_.push_back(container.listen(
        editMindmapSessionScopeProvider, [](bool) {}, platform::state::ErrorCallback([](std::exception_ptr) {})));
    // The staging library lives as long as the route: an addition made while
    // no view shows it must not go at the end of the event. Until the load
    // ends it cannot build, and tells nobody.
    kept_.push_back(container.listen(
        pasteBoardProvider, [](const PasteBoardState&) {}, platform::state::ErrorCallback([](std::exception_ptr) {})));
    // The open editors' drafts taken in, the save as when the program is
    // detached, then the release; the container outlives the window whose
    // close runs this.
    auto* client = container.read(app::state::clientProvider);
    const auto mode = arguments.mode;
    const auto spectrumId = arguments.spectrumId;
    quitGuard_ = app::startup::addQuitGuard([&container, client, mode, spectrumId]() -> QCoro::Task<> {
        if (container.isDisposed()) co_return;
        const auto service = container.read(mindmapSaveServiceProvider.notifier());
        // What the open editors hold is no less the author's work.
        co_await service->commitDraftsBeforeQuit();
        if (container.isDisposed()) co_return;
        co_await service->silentSaveLocalIfDirty(true);
        if (mode != app::MindmapEditorMode::editable || !spectrumId || container.isDisposed()) co_return;
        co_await releaseEditLock(*client, *spectrumId, container.read(editorSessionIdProvider));
    });
}

// The scope last: it holds the load, which the inputs feed.
EditorSessionScope::~EditorSessionScope() {
    app::startup::removeQuitGuard(quitGuard_);
    for (auto it = kept_.rbegin(); it != kept_.rend(); ++it) it->close();
}

}  // namespace editor
