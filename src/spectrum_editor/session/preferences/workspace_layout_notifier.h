#pragma once

#include "platform/state/notifier.h"
#include "spectrum_editor/session/helpers/workspace_layout.h"

#include <qcoro/qcorotask.h>

#include <vector>

namespace editor {

// One pane or two, and the split, kept in the preference store.
class WorkspaceLayoutNotifier : public platform::state::Notifier<WorkspaceLayoutState> {
public:
    // The default at once; the stored values follow (readPrefs).
    WorkspaceLayoutState build() override;
    // A stored value wins over one set before the read ended.
    QCoro::Task<> readPrefs();
    QCoro::Task<> setDual();
    // Single <-> dual, starting from the stored layout when one reads (the
    // older "triple" as dual), else the current one; stores the new layout
    // and gives it.
    QCoro::Task<WorkspaceLayout> toggleLayout();
    QCoro::Task<> setSplitRatios(std::vector<double> ratios);
};

extern const platform::state::NotifierProvider<WorkspaceLayoutNotifier> workspaceLayoutProvider;

}  // namespace editor
