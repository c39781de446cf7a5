/*
 * Connects the node editors to the workspace by filling its registration points with callbacks.
 * Each callback gets the container at the time of the call and reads its providers from there, so
 * nothing here is bound to one container. The page callback translates the workspace's route into
 * the page's inputs, and the save travels back through the commit function that the route carried.
 * It has to run before the workspace opens a node page.
 */
#include "node_editor/page/install_node_editor.h"

#include "content/editor/editor_overlay_toolbar.h"
#include "node_editor/actions/solution_flow_draft_bridge.h"
#include "node_editor/content/preview_content_provider.h"
#include "node_editor/content/snapshot_hydration.h"
#include "node_editor/guides/user_guide_controller.h"
#include "node_editor/page/node_body_editor.h"
#include "node_editor/page/node_edit_page_scaffold.h"
#include "node_editor/page/node_editor_overlay_panel.h"
#include "platform/state/container.h"
#include "spectrum_editor/session/children/child_node_manager.h"
#include "spectrum_editor/session/node_actions/workspace_view_slots.h"
#include "spectrum_editor/session/restore/snapshot_content_source.h"

namespace node_editor {

namespace {

// What the workspace asked for, as the page's inputs: the opener's commit
// gets the edited node with the seed's flows and empties the seed after.
NodeEditPageInputs inputsOf(const editor::NodeEditorRoute& route) {
    NodeEditPageInputs inputs;
    inputs.args = std::make_shared<const PreviewContentArgs>(route.args);
    inputs.closeOnConfirm = route.flag;
    inputs.locateRequest = route.issue;
    // The pointer form of any_cast gives null for another type instead of throwing, so a route
    // without a new-child request leaves the seed and the context node at their defaults.
    if (const auto* request = std::any_cast<editor::NewChildNodeRequest>(&route.extra)) {
        inputs.seed = request->seed;
        inputs.contextNode = request->parent;
    }
    // Copied because the save runs long after the route reference has gone.
    const auto commit = route.onCommit;
    inputs.onSave = [commit](NodePtr node, std::shared_ptr<editor::NodeEditSeed> seed) -> QCoro::Task<> {
        // A route without a commit function makes saving a no-op.
        if (!commit) co_return;
        // The seed must not be null here. clearSeed holds a share of it, so the opener can still
        // empty it after this coroutine has ended; clearing it any earlier would lose flows and
        // links the commit still needs.
        co_await commit({.node = std::move(node),
                         .solutionFlows = seed->solutionFlows,
                         .pendingChildLinks = seed->pendingChildLinks,
                         .clearSeed = [seed] { editor::NodeEditSeed::clear(*seed); }});
    };
    return inputs;
}

}  // namespace

void installNodeEditor() {
    registerNodeEditorOverlayPanel();
    editor::workspaceViewSlots().nodeEditPage = [](platform::state::Container& container,
                                                   const editor::NodeEditorRoute& route) -> QWidget* {
        // Each opening builds a new page; what the workspace receives is the toolbar host around
        // it, not the page itself.
        auto* frame = new NodeEditPageScaffold(container, inputsOf(route));
        return new content::editor::EditorOverlayToolbar(container, frame, true);
    };
    editor::registerSnapshotContentSource(std::make_shared<SnapshotHydration>());
    editor::registerPreviewContentUpdates(makePreviewContentUpdates());
    // A save first writes what the flow editor still holds into the drafts.
    registerFlowDraftFlusher([](platform::state::Container& container) -> QCoro::Task<> {
        co_await container.read(actions::solutionFlowDraftBridgeProvider)->flushAll();
    });
    // Both callbacks go to the same controller, so a guide marked here already counts as completed
    // when it is asked for next, before the server has answered.
    editor::userGuideStatus() = {
        .isGuideDone = [](platform::state::Container& container, QString guideId) -> QCoro::Task<bool> {
            co_return co_await container.read(userGuideControllerProvider.notifier())->resolveGuideCompleted(guideId);
        },
        .markGuideCompleted = [](platform::state::Container& container, QString guideId) -> QCoro::Task<> {
            co_await container.read(userGuideControllerProvider.notifier())->markGuideCompleted(guideId);
        }};
}

}  // namespace node_editor
