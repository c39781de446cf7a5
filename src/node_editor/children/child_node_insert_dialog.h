#pragma once

#include "app/dialogs/active_scope.h"
#include "spectrum_editor/session/node_actions/node_editor_route.h"

#include <QString>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>

namespace content::editor {
class NodeEditorRegistry;
}
namespace platform::richtext {
class RichTextController;
}
namespace platform::state {
class Container;
}

namespace node_editor::children {

// What the body editors' "引入子节点" opens the dialog with.
struct ChildNodeInsertRequest {
    QWidget* context = nullptr;
    platform::state::Container* container = nullptr;
    // The body text the children are introduced into, at its caret.
    std::shared_ptr<platform::richtext::RichTextController> controller;
    editor::PreviewContentArgs args;
    std::shared_ptr<const editor::MindMapIndex> index;
    // The node as it is edited (the manager reads its open session's draft).
    editor::NodePtr node;
    // The floating toolbar's registry, read again when the dialog closes
    // (none once it has gone); the editor's scope and page key in it.
    std::function<content::editor::NodeEditorRegistry*()> registry;
    app::dialogs::AppFocusScope scope = app::dialogs::AppFocusScope::contentEditor;
    QString editorNodeKey;
    // Before anything else (the editor makes itself the active one), after
    // the registry was told (the editor keeps its toolbar up), and once the
    // dialog has gone, also after a failure.
    std::function<void()> beforeOpen;
    std::function<void()> onStart;
    std::function<void()> afterClose;
};

inline const QString kChildNodeInsertHint = QStringLiteral("选择子节点插入到当前光标位置，可在此维护可引入子节点");

// The dialog "引入子节点": the hint above the node's child-node manager,
// which introduces children at the body's caret, and "关闭". While it is open
// the editor keeps its scope: the registry holds a pending focus for it,
// released when the dialog closes unless a newer one took its place. The
// dialog closes with the editor that opened it. Ends once the dialog has
// closed; a failure passes on after the clean-up.
QCoro::Task<> showChildNodeInsertDialog(ChildNodeInsertRequest request);

}  // namespace node_editor::children
