/*
 * Holds the one registered implementation of the preview updates and passes it the node as the
 * edit state now has it.
 */
#include "spectrum_editor/session/node_sessions/preview_content_updates.h"

#include "platform/state/container.h"
#include "spectrum_editor/session/history/edit_mindmap_notifier.h"
#include "spectrum_editor/session/route/editor_session_providers.h"
#include "spectrum_editor/session/state/edit_mindmap_state.h"

namespace editor {

namespace {

std::shared_ptr<PreviewContentUpdates>& registered() {
    // Built on first use, so a registration made during static initialisation elsewhere finds it
    // ready.
    static std::shared_ptr<PreviewContentUpdates> updates;
    return updates;
}

}  // namespace

void registerPreviewContentUpdates(std::shared_ptr<PreviewContentUpdates> updates) { registered() = std::move(updates); }

// The pointer does not own: registering another object can destroy the one it points to.
PreviewContentUpdates* previewContentUpdates() { return registered().get(); }

void refreshPreviewsOfNode(platform::state::Container& container, const Uuid& nodeId) {
    auto* updates = previewContentUpdates();
    if (!updates || container.isDisposed()) return;
    const auto state = container.read(editMindmapProvider.notifier())->currentState();
    if (!state) return;
    // A node that the state no longer has reloads nothing.
    if (auto node = state->findNode(nodeId)) updates->reloadPreviewsOf(container, std::move(node));
}

}  // namespace editor
