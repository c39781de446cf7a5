/*
 * Opens a child node's page from a flow preview, with an edit button in its header. The arguments
 * for parent and child are built from one reading of the edit state, so both describe the same
 * structure.
 */
#include "spectrum_editor/views/flow_panels/flow_child_node_page.h"

#include "platform/state/container.h"
#include "spectrum_editor/session/node_actions/node_editor_route.h"
#include "spectrum_editor/session/route/editor_session_providers.h"
#include "spectrum_editor/session/state/edit_mindmap_state.h"
#include "spectrum_editor/views/flow_panels/child_node_editor_view.h"

namespace workspace {

QCoro::Task<> openFlowChildNodePage(QWidget* context, platform::state::Container& container, std::int64_t spectrumId,
                                    editor::NodePtr parent, editor::NodePtr child) {
    if (!context || !parent || !child) co_return;
    const auto value = container.read(editor::editMindmapProvider);
    const auto* state = value.valueOrNull();
    // The provider has no value yet, so there is no structure to build arguments from.
    if (!state) co_return;
    const auto host = editor::buildPreviewContentArgs(*state, spectrumId, parent);
    const auto args = editor::buildPreviewContentArgs(*state, spectrumId, child);
    editor::NodeEditorRoute route{.args = args};
    // Captures copies, because the header may be built after this function's locals have changed
    // or gone. No argsOf is given, so the button opens its editor with nodeArgs.
    route.headerItems = [host, args](platform::state::Container&, const std::any&) -> std::vector<QWidget*> {
        return {new ChildNodeEditorView(
            {.host = host, .nodeId = args.node->id(), .nodeArgs = args, .built = {.node = args.node, .index = args.index}})};
    };
    co_await editor::pushChildNodeEditorPage(context, std::move(route));
}

}  // namespace workspace
