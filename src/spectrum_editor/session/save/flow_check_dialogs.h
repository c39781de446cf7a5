#pragma once

#include "spectrum_editor/session/flows/solution_flow_save_check.h"

#include <QStringList>

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>
#include <vector>

namespace app::dialogs {
class PageContext;
}

namespace editor {

// The two dialogs of the flow check before a commit, reached through this
// interface so that the save service stays free of widgets. The session's
// views register the real ones at start-up.
class FlowCheckDialogs {
public:
    virtual ~FlowCheckDialogs() = default;
    // True for "继续保存", false for "返回修改", none when dismissed otherwise.
    [[nodiscard]] virtual QCoro::Task<std::optional<bool>> confirmWarnings(app::dialogs::PageContext& page,
                                                                          QStringList warnings) = 0;
    // Ends when the author closes it.
    [[nodiscard]] virtual QCoro::Task<> showViolations(app::dialogs::PageContext& page,
                                                       std::vector<FlowFixRecord> records) = 0;
};

void registerFlowCheckDialogs(std::shared_ptr<FlowCheckDialogs> dialogs);
// Null when none is registered: the check then shows nothing, and warnings
// count as not confirmed (never as a success).
[[nodiscard]] std::shared_ptr<FlowCheckDialogs> flowCheckDialogs();

}  // namespace editor
