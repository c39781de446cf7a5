#pragma once

#include "platform/ui/themed.h"
#include "spectrum_editor/session/common/records.h"

#include <QWidget>

#include <qcoro/qcorotask.h>

#include <cstdint>
#include <memory>

namespace platform::state {
class Container;
class ProviderWatcher;
}  // namespace platform::state

namespace editor {
class MindMapIndex;
}

namespace mindmap::canvas {
class MindmapView;
}

// The pages on which the author looks at a branch before deleting it for
// good, and the read-only branch preview of the staging and trash lists.
namespace workspace {

// From the staging library (PasteBoardBranchUsageSheet) or the recycle bin
// (DeleteBranchUsageSheet): they differ in the help card and in where the
// reference action takes the node from.
enum class BranchUsagePage { pasteBoard, deleteBranch };

// The node's subtree of the spectrum in edit: the nodes only this branch
// reaches are cards that open the node sheet, the others disabled titles.
// Rebuilt when the edit state or the branch's usage changes.
class BranchUsageSheet : public platform::ui::Themed<QWidget> {
    Q_OBJECT

public:
    BranchUsageSheet(platform::state::Container& container, editor::NodePtr node, BranchUsagePage page,
                     QWidget* parent = nullptr);
    [[nodiscard]] mindmap::canvas::MindmapView* map() const { return map_; }

private:
    void rebuild();

    editor::NodePtr node_;
    BranchUsagePage page_;
    platform::state::ProviderWatcher* watcher_;
    mindmap::canvas::MindmapView* map_;
};

// The node's subtree of `index`, every node a card that opens the node on
// the child-node editor page.
class NodeBranchPreview : public platform::ui::Themed<QWidget> {
    Q_OBJECT

public:
    NodeBranchPreview(platform::state::Container& container, editor::NodePtr node,
                      std::shared_ptr<const editor::MindMapIndex> index, std::int64_t spectrumId,
                      QWidget* parent = nullptr);
    [[nodiscard]] mindmap::canvas::MindmapView* map() const { return map_; }

private:
    mindmap::canvas::MindmapView* map_;
};

// "节点 " + title + " 分支" with the back button; `trailing` at its end.
[[nodiscard]] QWidget* branchPageHeader(const editor::NodePtr& node, QWidget* trailing = nullptr);

QCoro::Task<> pushBranchUsagePage(QWidget* context, platform::state::Container& container, editor::NodePtr node,
                                  BranchUsagePage page);
QCoro::Task<> pushNodeBranchPreview(QWidget* context, platform::state::Container& container, editor::NodePtr node,
                                    std::shared_ptr<const editor::MindMapIndex> index, std::int64_t spectrumId);

// The sheet of an unreferenced node: preview it, reference it into the
// staging library, or send it with its branch to the trash.
QCoro::Task<> showBranchNodeSheet(QWidget* context, platform::state::Container& container, editor::NodePtr node,
                                  editor::NodePtr parent, BranchUsagePage page);

}  // namespace workspace
