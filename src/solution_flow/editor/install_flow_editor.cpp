/*
 * Hooks the flow editor into the program through three registrations: the page opener, the toolbar
 * strip and the factory for the child manager sheet. It has to run before any of them is needed.
 */
#include "solution_flow/editor/install_flow_editor.h"

#include "solution_flow/editor/flow_canvas_toolbar.h"
#include "solution_flow/editor/solution_flow_editor_page.h"
#include "node_editor/children/child_node_manager_view.h"
#include "spectrum_editor/views/flow_panels/flow_panel_slots.h"

namespace solution_flow::flow_editor {

void installFlowEditor() {
    node_editor::actions::registerSolutionFlowEditorOpener(openSolutionFlowEditor);
    registerFlowCanvasToolbarStrip();
    // The child sheet's manager: the node's children with their actions.
    workspace::flowPanelSlots().childNodeManagerSheet = [](platform::state::Container& container,
                                                           workspace::ChildNodeManagerSheetRequest request) -> QWidget* {
        // No parent is passed here, so placing the new widget is left to the caller.
        return new node_editor::children::ChildNodeManagerView(container, std::move(request));
    };
}

}  // namespace solution_flow::flow_editor
