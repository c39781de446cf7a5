#pragma once

#include "spectrum_editor/session/common/records.h"
#include "spectrum_editor/views/staging/list_dialog_frame.h"

#include <qcoro/qcorotask.h>

#include <memory>
#include <vector>

namespace platform::state {
class Container;
class ProviderWatcher;
}
namespace mindmap::lists {
class PasteBoardListView;
}

namespace library::staging {

// "暂存库" as a picker: the staged nodes that still exist, in the staging
// library's order, with their sync looks; a tap closes the dialog with that
// node.
class PasteBoardPicker : public workspace::ListDialogFrame {
    Q_OBJECT

public:
    // A tap stores the node in `chosen`, then closes the dialog.
    PasteBoardPicker(platform::state::Container& container, std::shared_ptr<editor::NodePtr> chosen,
                     QWidget* parent = nullptr);

    [[nodiscard]] mindmap::lists::PasteBoardListView* list() const { return list_; }
    [[nodiscard]] const std::vector<editor::NodePtr>& nodes() const { return nodes_; }

private:
    void present();

    std::shared_ptr<editor::NodePtr> chosen_;
    platform::state::ProviderWatcher* watcher_ = nullptr;
    mindmap::lists::PasteBoardListView* list_ = nullptr;
    std::vector<editor::NodePtr> nodes_;
};

// The picker as a modal dialog: the chosen node, or none.
QCoro::Task<editor::NodePtr> buildPasteBoardPage(QWidget* context, platform::state::Container& container);

}  // namespace library::staging
