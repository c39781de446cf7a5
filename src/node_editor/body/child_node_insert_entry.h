#pragma once

#include "app/dialogs/active_scope.h"
#include "node_editor/page/node_body_editor.h"

#include <memory>

namespace platform::richtext {
class RichTextController;
}

namespace node_editor::body {

// The toolbar's "引入子节点" of a body field: the dialog over the node's
// children for `controller` (the stem or the intro), the page's registry
// holding the field's scope while it is open. Starts it and returns.
void openChildNodeInsertDialog(QWidget* field, const NodeBodyEditorRequest& request,
                               std::shared_ptr<platform::richtext::RichTextController> controller,
                               app::dialogs::AppFocusScope scope);

}  // namespace node_editor::body
