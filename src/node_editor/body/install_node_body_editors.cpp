/*
 * Registers the factory that chooses a node's body editor by its kind class: the problem class
 * gets the problem editor, and everything else falls through to the section editor.
 */
#include "node_editor/body/install_node_body_editors.h"

#include "node_editor/body/problem_node_editor.h"
#include "node_editor/body/section_node_editor.h"
#include "node_editor/page/node_edit_page.h"

namespace node_editor::body {

void installNodeBodyEditors() {
    registerNodeBodyEditorFactory([](const NodeBodyEditorRequest& request, QWidget* parent) -> NodeBodyEditor* {
        if (kindClassOf(request.content.node) == NodeKindClass::problem) return new ProblemNodeEditor(request, parent);
        return new SectionNodeEditor(request, parent);
    });
}

}  // namespace node_editor::body
