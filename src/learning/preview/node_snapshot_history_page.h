#pragma once

#include "platform/ui/themed.h"
#include "spectrum_editor/session/restore/node_snapshot_page.h"
#include "spectrum_editor/session/restore/snapshot_content_source.h"

#include <QWidget>

#include <optional>

namespace platform::state {
class Container;
}
namespace platform::ui {
class TabBar;
}

namespace learning::preview {

// A node in its three layers, one tab each ("回溯快照", "同步快照", "当前编辑"),
// each showing that version with its layer's flows; "继承此快照到当前编辑"
// hands the selected tab's layer to the opener's restore, and "恢复此节点"
// (only when the opener gives a branch restore) restores the node. Both
// ask first, and close the page once done.
class NodeSnapshotHistoryPage : public platform::ui::Themed<QWidget> {
    Q_OBJECT

public:
    NodeSnapshotHistoryPage(platform::state::Container& container, editor::NodeSnapshotPageRequest request,
                            QWidget* parent = nullptr);
    ~NodeSnapshotHistoryPage() override;

    [[nodiscard]] platform::ui::TabBar* tabs() const { return tabs_; }
    [[nodiscard]] int selectedTab() const { return selected_; }

private:
    QCoro::Task<> load();
    void showContent(const editor::SnapshotContent& content);
    void showTab();
    void setBody(QWidget* body);
    QCoro::Task<> inherit();
    QCoro::Task<> restore();

    platform::state::Container& container_;
    editor::NodeSnapshotPageRequest request_;
    std::optional<editor::SnapshotContent> content_;
    QWidget* body_ = nullptr;
    QWidget* tabBody_ = nullptr;
    platform::ui::TabBar* tabs_ = nullptr;
    int selected_ = 0;
};

}  // namespace learning::preview
