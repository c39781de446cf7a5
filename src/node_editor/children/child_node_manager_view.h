#pragma once

#include "platform/state/subscription.h"
#include "platform/ui/themed.h"
#include "spectrum_editor/session/node_actions/node_editor_route.h"
#include "spectrum_editor/views/flow_panels/flow_panel_slots.h"

#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

namespace platform::richtext {
class RichTextController;
}
namespace platform::state {
class Container;
class ProviderWatcher;
}  // namespace platform::state
namespace platform::ui {
class TileGroup;
}
namespace editor {
class ChildNodeManager;
}

namespace node_editor::children {

// How the manager's view shows: the flow editor's child sheet (every row, no
// body text) or the body editors' "引入子节点" dialog (a list at most 200
// high that introduces children into the body).
struct ChildNodeManagerViewOptions {
    // The body text the dialog introduces into; none in the sheet.
    std::shared_ptr<platform::richtext::RichTextController> body;
    bool compact = false;
    // Run on every press anywhere on the view, before it is handled (the
    // body editor keeps itself the active one).
    std::function<void()> onPointerDown;
};

// The child-node manager's view: every child of the node as a tile (a tap
// opens it; "编辑" edits it, "删除" removes it; a secondary click opens the
// node's menu without "编辑节点"), then "新增子节点". In the sheet a tap opens
// the child's page with "编辑节点"; structural changes go into the spectrum
// at once. In the dialog a tap previews the child, and each row offers
// "引入", or "已引入" with "定位" and "再次引入". The list follows the
// structure, the open sessions and the body's references.
class ChildNodeManagerView : public platform::ui::Themed<QWidget> {
    Q_OBJECT

public:
    static constexpr int kCompactListHeight = 200;

    ChildNodeManagerView(platform::state::Container& container, workspace::ChildNodeManagerSheetRequest request,
                         ChildNodeManagerViewOptions options = {}, QWidget* parent = nullptr);

    [[nodiscard]] const std::shared_ptr<editor::ChildNodeManager>& manager() const { return manager_; }
    [[nodiscard]] platform::ui::TileGroup* group() const { return group_; }
    // The child's page: in the sheet with its "编辑节点" button in the
    // header, in the dialog its preview.
    QCoro::Task<> openChild(editor::NodePtr child);
    // "新增子节点": the kinds to add, or the staging library.
    QCoro::Task<> showAddSheet();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void rebuild();
    [[nodiscard]] QWidget* introduceControls(const editor::NodePtr& child, bool introduced);
    void openContextMenu(const editor::NodePtr& child, QPoint globalPosition);

    platform::state::Container* container_;
    workspace::ChildNodeManagerSheetRequest request_;
    ChildNodeManagerViewOptions options_;
    std::shared_ptr<editor::ChildNodeManager> manager_;
    platform::state::ProviderWatcher* watcher_;
    platform::state::Subscription bodyChanges_;
    QWidget* body_ = nullptr;
    platform::ui::TileGroup* group_ = nullptr;
    // The children the tiles show, in order.
    std::vector<editor::NodePtr> rows_;
    std::shared_ptr<bool> running_ = std::make_shared<bool>(false);
};

// The "编辑节点" button of a child of the managed node, for the child's page.
[[nodiscard]] QWidget* buildChildNodeEditButton(platform::state::Container& container,
                                                const workspace::ChildNodeManagerSheetRequest& request,
                                                const editor::NodePtr& child);

}  // namespace node_editor::children
