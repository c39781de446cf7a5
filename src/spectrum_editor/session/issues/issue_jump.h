#pragma once

#include "spectrum_editor/session/locate/issue_locate_target.h"
#include "spectrum_editor/session/node_actions/node_editor_route.h"

#include <QWidget>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

namespace platform::state {
class Container;
}

// The mind-map pane's jump from a reported issue to its node and problem.
namespace editor {

using platform::state::Container;

inline constexpr char16_t kIssueNodeNotFoundTitle[] = u"未找到违规位置所在节点";
inline constexpr char16_t kIssueNodeNotFoundText[] =
    u"该违规位置可能已被删除，或当前题谱版本尚未同步到最新状态。";

// Run by the mind-map pane after the frame in which a new pending target of
// its spectrum appeared. Nothing when the pane is gone, or when two panes
// show and the pane is wide (the node editor pane takes the target then);
// otherwise the jump for the pending target. `forgetSignature` runs when it
// ends, in every case, so the pane schedules the next target again.
QCoro::Task<> applyPendingWorkspaceAction(QWidget* pane, Container& container, std::function<void()> forgetSignature);

// Opens the node editor on the target's node and problem and completes when
// it closes, or at once when nothing opens: a target naming no node is
// cleared; one of another spectrum stays pending; one that resolves to
// nothing toasts "未找到违规位置所在节点" and is cleared. The problem index is
// clamped into the node's problems; the request id is the current time in
// microseconds.
QCoro::Task<> jumpToIssueTarget(QWidget* context, Container& container, EditMindmapState state,
                                IssueLocateTarget target);

// The editor's commit: written back while the node is still live, else the
// toast "无法保存该节点" while the context is shown.
QCoro::Task<> saveAfterIssueEdit(Container& container, NodeEditResult result, QPointer<QWidget> context);

// The node and problem index of a content id in the state, or none.
[[nodiscard]] std::optional<std::pair<NodePtr, int>> issueLocationFor(const EditMindmapState& state,
                                                                      const Uuid& problemContentId);

}  // namespace editor
