#pragma once

#include "platform/state/notifier.h"
#include "spectrum_editor/session/locate/issue_locate_target.h"

#include <optional>

namespace editor {

// The issue target waiting for the workspace: the issue lists set it, the
// mind-map pane (one pane or a narrow window) or the node editor pane (two
// wide panes) take it and clear it once handled or rejected. Kept for the
// run; none at start.
class IssueLocateTargetNotifier final : public platform::state::Notifier<std::optional<IssueLocateTarget>> {
public:
    std::optional<IssueLocateTarget> build() override { return std::nullopt; }
    void set(IssueLocateTarget target) { setState(std::move(target)); }
    void clear() { setState(std::nullopt); }
};

extern const platform::state::NotifierProvider<IssueLocateTargetNotifier> issueLocateTargetProvider;

}  // namespace editor
