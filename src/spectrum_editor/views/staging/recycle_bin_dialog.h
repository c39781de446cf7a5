#pragma once

#include "spectrum_editor/views/staging/list_dialog_frame.h"
#include "spectrum_editor/views/staging/node_list_row_cache.h"

#include <qcoro/qcorotask.h>

namespace platform::state {
class Container;
class ProviderWatcher;
}  // namespace platform::state

namespace platform::ui {
class Button;
}

namespace mindmap::lists {
class NodeListView;
}

// The recycle bin (回收站): the trash of the spectrum in edit as branches,
// each restorable into the staging library or deletable for good. It
// follows the edit state and the rollback view, keeping the rows whose
// branch and looks did not change.
namespace workspace {

class RecycleBinDialog : public ListDialogFrame {
    Q_OBJECT

public:
    explicit RecycleBinDialog(platform::state::Container& container, QWidget* parent = nullptr);

    [[nodiscard]] mindmap::lists::NodeListView* list() const { return list_; }
    // "同步" while the edit state has loaded, else null.
    [[nodiscard]] platform::ui::Button* syncButton() const { return sync_; }

private:
    void rebuild();

    platform::state::ProviderWatcher* watcher_ = nullptr;
    NodeListRowCache rows_;
    QWidget* headerEnd_ = nullptr;
    mindmap::lists::NodeListView* list_ = nullptr;
    platform::ui::Button* sync_ = nullptr;
};

// "分支节点 " + n for a branch of n nodes; none below 2.
[[nodiscard]] std::optional<QString> recycleBranchLabel(int nodeCount);

// "打开回收站" of the workspace toolbar.
[[nodiscard]] QWidget* buildRecycleBinButton(platform::state::Container& container);

QCoro::Task<> showRecycleBinDialog(QWidget* context, platform::state::Container& container);

}  // namespace workspace
