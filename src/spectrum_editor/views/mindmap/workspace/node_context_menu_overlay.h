#pragma once

#include "spectrum_editor/session/context_menu/context_menu_commands.h"

#include <QPointer>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <memory>

namespace editor {
struct NodeContextMenuRequest;
}
namespace platform::async {
class Completion;
}
namespace platform::ui {
class PopoverMenu;
}

namespace workspace {

// The node menu at the pointer: a 1 × 1 box in the page's overlay layer with
// the kit's popover menu hanging from its top-left corner. Entries follow
// the node command registry: "编辑节点", "增加子级", "增加父级", the staging
// submenu "加入暂存库" (editable mode only, opening to the right) and
// "删除节点"; an entry whose enabled test fails (or throws) is disabled, and
// a chosen one runs through the session's menu runner, which closes the menu
// first. The overlay goes once its menu has hidden.
class NodeContextMenuOverlay : public QWidget, public editor::ContextMenuCloser {
    Q_OBJECT

public:
    NodeContextMenuOverlay(const editor::NodeContextMenuRequest& request, QWidget* layer);
    ~NodeContextMenuOverlay() override;

    [[nodiscard]] platform::ui::PopoverMenu* menu() const { return menu_; }
    [[nodiscard]] int ticketId() const { return ticketId_; }
    [[nodiscard]] bool isClosed() const { return closed_; }

    // Shows the menu (after the first frame, by the slot).
    void open();
    // Starts hiding; the overlay closes when the menu has hidden.
    void requestClose();
    QCoro::Task<> hide() override;
    // Completes once the overlay has closed.
    [[nodiscard]] std::shared_ptr<platform::async::Completion> closedSignal() const { return closedSignal_; }

private:
    void close();

    int ticketId_;
    platform::ui::PopoverMenu* menu_ = nullptr;
    bool opened_ = false;
    bool closed_ = false;
    std::shared_ptr<platform::async::Completion> closedSignal_;
};

// The node menu slot of the workspace's flows: opens the overlay in the
// page's overlay host and completes once it has closed.
[[nodiscard]] QCoro::Task<> showNodeContextMenu(editor::NodeContextMenuRequest request);

}  // namespace workspace
