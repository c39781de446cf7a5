#pragma once

#include <QMargins>
#include <QPointer>
#include <QWidget>

class QVBoxLayout;

namespace platform::state {
class Container;
class ProviderWatcher;
}  // namespace platform::state
namespace platform::ui {
class Switch;
}

namespace workspace {

class MindmapDrawerLauncher;
class WorkspaceMindmapPane;

// The toolbar at the top right of the panel: undo, redo and (with structure
// edits) "新增根节点" in a row; below, with the staging library, "打开暂存库"
// and the recycle-bin button.
class WorkspaceToolbar : public QWidget {
    Q_OBJECT

public:
    explicit WorkspaceToolbar(platform::state::Container& container, QWidget* parent = nullptr);
};

// The "同步中..." layer over the panel while a sync runs. Besides the pointer
// it holds the dialog focus scope, so that no shortcut, palette command or
// menu changes the structure that the sync is sending.
class SyncingLayer : public QWidget {
    Q_OBJECT

public:
    explicit SyncingLayer(platform::state::Container& container, QWidget* parent = nullptr);
    ~SyncingLayer() override;

    void setSyncing(bool syncing);
    [[nodiscard]] bool isSyncing() const { return syncing_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    platform::state::Container& container_;
    bool syncing_ = false;
};

// The mind-map panel: the pane inside `padding` in a focus area that claims
// the mindmap scope, the corner views, the node-index switch and (rollback
// view) the two comparison switches at the bottom right, the moderation
// banner at the bottom left, the toolbar at the top right (not in the
// rollback view) and the "同步中..." layer while a sync runs.
class MindmapPanel : public QWidget {
    Q_OBJECT

public:
    struct Options {
        QMargins padding;
        QWidget* topLeft = nullptr;   // taken
        QWidget* topRight = nullptr;  // taken
    };
    MindmapPanel(platform::state::Container& container, Options options, QWidget* parent = nullptr);
    ~MindmapPanel() override;

    [[nodiscard]] WorkspaceMindmapPane* pane() const { return pane_; }
    [[nodiscard]] SyncingLayer* syncingLayer() const { return syncing_; }
    [[nodiscard]] QWidget* toolbar() const { return toolbar_; }
    [[nodiscard]] QWidget* comparisonSwitches() const { return comparison_; }
    [[nodiscard]] platform::ui::Switch* syncDiffSwitch() const { return syncDiffSwitch_; }
    [[nodiscard]] platform::ui::Switch* localChangeSwitch() const { return localChangeSwitch_; }
    [[nodiscard]] MindmapDrawerLauncher* drawerLauncher() const { return drawer_; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    // A corner view whose size changed (the banner's count) is placed again.
    bool event(QEvent* event) override;

private:
    void update();
    void place();
    void focusMoved(QWidget* before, QWidget* now);

    platform::state::ProviderWatcher* watcher_;
    Options options_;
    QWidget* focusArea_;
    WorkspaceMindmapPane* pane_;
    QWidget* bottomRight_;
    QWidget* comparison_;
    platform::ui::Switch* syncDiffSwitch_;
    platform::ui::Switch* localChangeSwitch_;
    QWidget* topRightColumn_;
    QVBoxLayout* topRightLayout_;
    QWidget* toolbar_;
    QPointer<QWidget> banner_;
    MindmapDrawerLauncher* drawer_;
    SyncingLayer* syncing_;
};

}  // namespace workspace
