/*
 * Opens the dialog that inserts child nodes for a body field, filling its inputs from the field's
 * editor request and finding the page's editor registry through the widget tree.
 */
#include "node_editor/body/child_node_insert_entry.h"

#include "node_editor/children/child_node_insert_dialog.h"
#include "node_editor/page/node_edit_page.h"
#include "node_editor/page/node_edit_viewport.h"
#include "platform/async/unawaited.h"

#include <QPointer>

namespace node_editor::body {

namespace {

content::editor::NodeEditorRegistry* registryAbove(const QWidget* view) {
    // The search starts at the parent, and the nearest page decides: if it has no viewport the
    // result is null, and pages further up are not tried.
    for (auto* at = view ? view->parentWidget() : nullptr; at; at = at->parentWidget())
        if (auto* page = qobject_cast<NodeEditPage*>(at)) return page->viewport() ? page->viewport()->registry() : nullptr;
    return nullptr;
}

}  // namespace

void openChildNodeInsertDialog(QWidget* field, const NodeBodyEditorRequest& request,
                               std::shared_ptr<platform::richtext::RichTextController> controller,
                               app::dialogs::AppFocusScope scope) {
    // args is dereferenced below, so an incomplete request ends here without a dialog.
    if (!field || !request.container || !request.args || !request.content.node || !controller) return;
    // The registry is looked up when the dialog asks for it, perhaps after the field is gone; the
    // pointer is then null and so is the registry.
    QPointer<QWidget> view(field);
    platform::async::startDetached(
        children::showChildNodeInsertDialog(
            {.context = field,
             .container = request.container,
             .controller = std::move(controller),
             .args = *request.args,
             .index = request.args->index,
             .node = request.content.node,
             .registry = [view] { return registryAbove(view); },
             .scope = scope,
             .editorNodeKey = request.editorNodeKey,
             .beforeOpen = {},
             .onStart = {},
             .afterClose = {}}),
        QStringLiteral("引入子节点"));
}

}  // namespace node_editor::body
