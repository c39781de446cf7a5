#pragma once

#include "spectrum_editor/session/common/records.h"
#include "spectrum_editor/session/node_actions/node_editor_route.h"

#include <QPointer>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

namespace platform::state {
class Container;
}

// What the workspace views and the node editor shell hand to the session:
// taps on nodes, opening nodes for editing, the add-root sheet, the to-do
// jump and the quick actions' dialogs.
namespace editor {

using platform::state::Container;

inline constexpr char16_t kNodeSaveFailedTitle[] = u"无法保存该节点";
inline constexpr char16_t kNodeSaveFailedText[] =
    u"该节点可能已被删除或移入回收站，或当前题谱版本尚未同步到最新状态。";
// "无法保存该节点" with its explanation, while the context is shown.
void showNodeSaveFailedToast(QWidget* context);

// Writes a confirmed edit back through saveNodeEditSession and empties the
// session's seed; with `requireLive`, a node that has left the structure or
// gone to the trash meanwhile is not written and the failure toast shows.
QCoro::Task<> commitEditedNode(Container& container, NodeEditResult result, QPointer<QWidget> context,
                               bool requireLive);

// The node edit page for a node of the spectrum in edit at a problem;
// nothing while the spectrum is loading. The commit needs the node live
// unless `requireLive` is false ("node.edit").
QCoro::Task<> openNodeEditorForNode(QWidget* context, Container& container, NodePtr node, int problemIndex,
                                    bool requireLive = false, std::optional<IssueNavigationRequest> issue = {});

// The wide workspace shows the node in its right pane: two panes first,
// then the node selected and the target set (outside a hold).
QCoro::Task<> showNodeInRightPane(Container& container, NodePtr node, NodePtr parent);

// A tap on a node card: in the wide layout the node opens in the right pane
// (the two-pane layout first); otherwise the node panel sheet.
QCoro::Task<> onWorkspaceNodeTap(QWidget* context, Container& container, NodePtr node, NodePtr parent);

// "AddRootNodeBottomSheet": a new root, or an existing node among the roots.
QCoro::Task<> openAddRootNodeSheet(QWidget* context, Container& container);
// The add-node sheet under a parent ("node.addChild" and the node panel).
QCoro::Task<> openAddChildSheetFor(QWidget* context, Container& container, NodePtr parent);

QCoro::Task<> openPublishErrataDialog(QWidget* context, Container& container, std::int64_t spectrumProductId);
// "待办事项": closes the panel, commits the open editors' drafts, then the
// to-do list.
QCoro::Task<> openTodoList(QWidget* context, Container& container, std::function<void()> closePanel);

enum class TodoSourceKind { sectionBody, problemContent, flowDerivation, flowNarrative, flowOutput };
struct TodoJumpEntry {
    NodePtr node;
    std::optional<Uuid> problemContentId;
    TodoSourceKind sourceKind = TodoSourceKind::sectionBody;
    std::optional<int> problemIndex;
    QString embedId;
};
// A row of the to-do list: the content focus for a body or problem to-do
// (cleared for a flow's), the list closed, then the node opened.
QCoro::Task<> jumpToTodo(QWidget* context, Container& container, TodoJumpEntry entry, std::function<void()> closeDialog);

// A row of "无法删除节点": the referencing node opened at its problem.
QCoro::Task<> openReferencingNode(QWidget* context, Container& container, NodePtr node, int problemIndex,
                                  std::function<void()> closeDialog);
// A node of a branch preview, on the child-node editor page.
QCoro::Task<> openNodeFromBranchPreview(QWidget* context, Container& container, NodePtr node,
                                        std::shared_ptr<const MindMapIndex> index, std::int64_t spectrumId);
// The previewed node's "编辑" as the child node page's one header item;
// no item while nobody has registered it.
[[nodiscard]] std::function<std::vector<QWidget*>(Container&, const std::any&)> previewedNodeEditItems();
// A node's sync badge: the badge's arguments, or its fallback when it gives
// none or fails.
QCoro::Task<> openNodeFromSyncBadge(QWidget* context, Container& container,
                                    std::function<std::optional<PreviewContentArgs>()> argumentsOf,
                                    PreviewContentArgs fallback);

}  // namespace editor
