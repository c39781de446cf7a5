#pragma once

#include <qcoro/qcorotask.h>

class QWidget;

namespace platform::state {
class Container;
}

namespace workspace {

// Leaving the workspace: with unsaved history (more than one snapshot) the
// author is asked first, with the errata text in the errata mode; then the
// running uploads are asked about; then the page pops, or "/" opens when
// nothing pops. Stops on a no, and once `page` is gone.
[[nodiscard]] QCoro::Task<> confirmLeaveWorkspace(QWidget* page, platform::state::Container& container);

// Pops the router page around `context` (past its pop guard); false when
// the router cannot pop or there is none.
bool popWorkspaceRoute(QWidget* context);

inline constexpr char kLeaveWorkspaceText[] =
    "您有节点尚未保存，确定要退出吗？退出后未保存节点将无法找回，建议您先同步题谱或复制未保存节点。";
inline constexpr char kLeaveErrataText[] =
    "您有修改尚未发布，确定要退出吗？退出后未发布的修改将无法找回，建议您先点击「发布勘误」按钮保存修改";

}  // namespace workspace
