#pragma once

#include "spectrum_editor/session/common/records.h"
#include "spectrum_editor/session/state/mindmap_editor_capabilities.h"

#include <QWidget>

#include <functional>

namespace platform::state {
class Container;
class ProviderWatcher;
}  // namespace platform::state
namespace platform::ui {
class Select;
class TileGroup;
}  // namespace platform::ui

namespace workspace {

inline constexpr char kEditNodeTile[] = "编辑节点";
inline constexpr char kPasteBoardTile[] = "加入暂存库";
inline constexpr char kAddChildTile[] = "为该节点增加子级";
inline constexpr char kAddParentTile[] = "为该根节点增加父级";
inline constexpr char kDeleteBranchTile[] = "删除节点分支";

// What the node panel's tiles act on: the node as the panel shows it, its
// parent in the tree (none for a root) and whether it is a root.
struct NodePanelTarget {
    editor::NodePtr node;
    editor::NodePtr parent;
    bool isRoot = false;
};

// The node panel's tile group: "编辑节点" always; with the staging library
// "加入暂存库"; with structure edits "为该节点增加子级" (not for a section),
// "为该根节点增加父级" (roots only) and "删除节点分支", in that order. Each
// tile starts the session's flow over `context` (the sheet it sits in); a
// tile pressed again while its flow runs does nothing.
[[nodiscard]] platform::ui::TileGroup* buildNodePanelTiles(platform::state::Container& container,
                                                           const NodePanelTarget& target,
                                                           const editor::MindmapEditorCapabilities& capabilities);

// The change-order select of the node panel: "更改排序（当前 n）" over the
// positions among the node's siblings; choosing one moves the node there as
// one undoable step. Shows nothing for an only child or a node whose place
// cannot be found.
class NodePanelChangeOrderAction : public QWidget {
    Q_OBJECT

public:
    NodePanelChangeOrderAction(platform::state::Container& container, editor::NodePtr node, editor::NodePtr parent,
                               QWidget* parent_ = nullptr);

    [[nodiscard]] platform::ui::Select* select() const { return select_; }

private:
    void update();

    platform::state::ProviderWatcher* watcher_;
    editor::NodePtr node_;
    editor::NodePtr parent_;
    platform::ui::Select* select_ = nullptr;
};

// The content of "pasteBoardAddOptionsSheet" (reference the node, save it
// as a copy, or edit and then save a copy), filled by the staging library's
// owner; until then the sheet shows an empty area.
using PasteBoardAddOptionsContent =
    std::function<QWidget*(platform::state::Container& container, const editor::NodePtr& node)>;
[[nodiscard]] PasteBoardAddOptionsContent& pasteBoardAddOptionsContent();

}  // namespace workspace
