#pragma once

#include "spectrum_editor/session/common/records.h"
#include "spectrum_editor/session/highlights/rollback_state.h"

#include <QString>

#include <qcoro/qcorotask.h>

#include <cstdint>
#include <functional>

class QWidget;

namespace platform::state {
class Container;
}

namespace workspace {

using platform::state::Container;

// The views of later issues that the workspace page places. Each shows a
// plain empty area until its owner registers it at start-up.
struct WorkspacePageSlots {
    // The node editor of the selected node in the wide layout's right pane
    // (the node panel and editor shell).
    std::function<QWidget*(Container& container)> nodeEditorPanel;
    // The save and sync bar; `compact` in the wide pane's corner (the node
    // panel and editor shell).
    std::function<QWidget*(Container& container, bool compact)> saveSyncBar;
    // The moderation failure banner (the node panel and editor shell).
    std::function<QWidget*(Container& container)> moderationBanner;
    // "打开回收站" in the toolbar (the workspace lists).
    std::function<QWidget*(Container& container)> recycleBinButton;
};
[[nodiscard]] WorkspacePageSlots& workspacePageSlots();

// What leaving asks last: whether media uploads of the spectrum are still
// running, and whether to leave anyway. Registered by the node edit page;
// with none registered no upload can run, so leaving is allowed.
using PendingUploadsLeaveCheck =
    std::function<QCoro::Task<bool>(QWidget* context, Container& container, std::int64_t spectrumId)>;
[[nodiscard]] PendingUploadsLeaveCheck& pendingUploadsLeaveCheck();

// A plain empty area for a slot nobody filled yet, named after it.
[[nodiscard]] QWidget* emptySlotArea(const QString& name);

}  // namespace workspace
