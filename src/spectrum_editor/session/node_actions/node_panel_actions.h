#pragma once

#include "spectrum_editor/session/node_actions/node_editor_route.h"

#include <QPointer>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <functional>

namespace platform::state {
class Container;
}

// The actions of the selected node's panel.
namespace editor {

using platform::state::Container;

// "编辑节点": the node edit page; back to the editor page after it closes.
QCoro::Task<> openNodeEditorPageFromPanel(QWidget* panelContext, Container& container, NodePtr node);

// Where the kind menu puts a node: the add sheet's callback.
using NodePlacement = std::function<QCoro::Task<>(NodePtr node, int position)>;
// "新增题型" / "新增精讲" / "新增导学节点": a new node of the kind placed, saved
// locally, then opened for editing; back to the editor page afterwards. A
// prepared node (the menu's other entry) is only placed and saved.
QCoro::Task<> addNodeOfKindAndEdit(QWidget* context, Container& container, NodePlacement place, int position,
                                   models::ServerNodeKind kind, NodePtr prepared = nullptr);

// "删除节点分支".
QCoro::Task<> deleteBranchFromPanel(QWidget* panelContext, Container& container, NodePtr node, NodePtr parent);

// The commit of the node editor in the workspace's right pane: the node
// written back (when still live), selected, and the pane in edit mode.
QCoro::Task<> commitNodeEditAndSelect(Container& container, NodeEditResult result, QPointer<QWidget> context);

}  // namespace editor
