#include "solution_flow/editor/install_flow_editor.h"

#include "solution_flow/editor/flow_canvas_toolbar.h"
#include "solution_flow/editor/solution_flow_editor_page.h"

namespace solution_flow::flow_editor {

void installFlowEditor() {
    node_editor::actions::registerSolutionFlowEditorOpener(openSolutionFlowEditor);
    registerFlowCanvasToolbarStrip();
}

}  // namespace solution_flow::flow_editor
