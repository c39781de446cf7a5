#pragma once

#include "spectrum_editor/session/node_actions/workspace_view_slots.h"

#include <QWidget>

#include <qcoro/qcorotask.h>

#include <optional>

// The two views of deleting a node from the map: the options sheet, and the
// dialog that refuses while problems still reference the node.
namespace workspace {

// "节点删除选项": the two options bound to the branch-delete notifier (the
// trash one only when the request allows it) and "移除节点".
[[nodiscard]] QWidget* buildBranchDeleteOptionsSheet(editor::BranchDeleteSheetRequest request);
QCoro::Task<> showBranchDeleteOptionsSheet(editor::BranchDeleteSheetRequest request);

// One listed reference: the node holding the referencing problem and the
// problem's place in its list.
struct NodeReferenceEntry {
    editor::NodePtr holder;
    int problemIndex = 0;
};
// The references the index can place, in order; the others are dropped.
[[nodiscard]] std::vector<NodeReferenceEntry> nodeReferenceEntries(const editor::MindMapIndex& index,
                                                                   const std::vector<editor::ContentRefPtr>& references);
// The problem's name, or "题目 " + (index + 1) without a usable one.
[[nodiscard]] QString referencedProblemLabel(const editor::models::ServerNode& holder, int problemIndex);

// "无法删除节点" with the references and "知道了"; Escape does not close it.
[[nodiscard]] QWidget* buildNodeReferencedElsewhereDialog(const editor::BlockingReferencesRequest& request);
QCoro::Task<> showNodeReferencedElsewhereDialog(editor::BlockingReferencesRequest request);

}  // namespace workspace
