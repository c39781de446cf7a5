#pragma once

#include "platform/ui/themed.h"
#include "spectrum_editor/session/node_actions/workspace_view_slots.h"

#include <QWidget>

#include <qcoro/qcorotask.h>

namespace platform::state {
class ProviderWatcher;
}

namespace platform::ui {
class Dialog;
}

// The confirmation before a node is deleted for good from the staging library
// or the recycle bin. A branch whose nodes nothing else reaches lists them
// and leads to the branch's usage page ("前往处理") instead of deleting.
namespace workspace {

class PermanentDeleteDialog : public platform::ui::Themed<QWidget> {
    Q_OBJECT

public:
    PermanentDeleteDialog(editor::Container& container, editor::NodePtr node, editor::PermanentDeleteSource source,
                          QWidget* parent = nullptr);

    // The dialog shown now: the branch form or the plain confirmation.
    [[nodiscard]] platform::ui::Dialog* dialog() const { return dialog_; }
    [[nodiscard]] bool showsBranchForm() const { return branchForm_; }

private:
    void rebuild();
    [[nodiscard]] platform::ui::Dialog* buildBranchForm(const std::vector<editor::NodePtr>& unreferenced);
    [[nodiscard]] platform::ui::Dialog* buildConfirmation();

    editor::NodePtr node_;
    editor::PermanentDeleteSource source_;
    platform::state::ProviderWatcher* watcher_;
    platform::ui::Dialog* dialog_ = nullptr;
    bool branchForm_ = false;
};

// The title of the branch form for `count` unreferenced nodes.
[[nodiscard]] QString unreferencedBranchTitle(int count, editor::PermanentDeleteSource source);

// True when the user confirmed the delete.
QCoro::Task<bool> confirmPermanentDelete(editor::PermanentDeleteConfirmRequest request);

}  // namespace workspace
