#pragma once

#include "platform/ui/themed.h"
#include "spectrum_editor/session/node_actions/node_editor_route.h"
#include "spectrum_editor/views/flow_panels/flow_panel_slots.h"

#include <QWidget>

#include <memory>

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

namespace solution_flow::segments {

// The child-node manager in the form the flow editor's child sheet shows:
// every child of the node as a tile (a tap opens its page with "编辑节点",
// "编辑" edits it, "删除" removes it), then "新增子节点". Every structural
// change goes into the spectrum at once; the list follows the structure
// and the open sessions.
class ChildManagerSheet : public platform::ui::Themed<QWidget> {
    Q_OBJECT

public:
    ChildManagerSheet(platform::state::Container& container, workspace::ChildNodeManagerSheetRequest request,
                      QWidget* parent = nullptr);

    [[nodiscard]] const std::shared_ptr<editor::ChildNodeManager>& manager() const { return manager_; }
    [[nodiscard]] platform::ui::TileGroup* group() const { return group_; }
    // The child's page, with its "编辑节点" button in the header.
    QCoro::Task<> openChild(editor::NodePtr child);
    // "新增子节点": the kinds to add, or the staging library.
    QCoro::Task<> showAddSheet();

private:
    void rebuild();

    platform::state::Container* container_;
    workspace::ChildNodeManagerSheetRequest request_;
    std::shared_ptr<editor::ChildNodeManager> manager_;
    platform::state::ProviderWatcher* watcher_;
    QWidget* body_ = nullptr;
    platform::ui::TileGroup* group_ = nullptr;
    std::shared_ptr<bool> running_ = std::make_shared<bool>(false);
};

// The "编辑节点" button of a child of the managed node, for the child's page.
[[nodiscard]] QWidget* buildChildNodeEditButton(platform::state::Container& container,
                                                const workspace::ChildNodeManagerSheetRequest& request,
                                                const editor::NodePtr& child);

}  // namespace solution_flow::segments
