#pragma once

namespace solution_flow::flow_editor {

// The flow editor page joins the program: it becomes the node editors'
// page opener and gives the editor canvas its toolbar row.
void installFlowEditor();

}  // namespace solution_flow::flow_editor
