#pragma once

#include <QWidget>

#include <memory>

class QStackedLayout;

namespace platform::state {
class Container;
class ProviderWatcher;
}  // namespace platform::state
namespace platform::ui {
class PageScaffold;
class ResizableSplit;
}  // namespace platform::ui

namespace workspace {

class MindmapPanel;

// The save state beside the lock notice: in the errata mode the errata
// button, otherwise the save and sync bar of its slot (compact in the wide
// pane). Follows the spectrum in edit.
class WorkspaceSaveStatus : public QWidget {
    Q_OBJECT

public:
    WorkspaceSaveStatus(platform::state::Container& container, bool compact, QWidget* parent = nullptr);

private:
    void update();

    platform::state::ProviderWatcher* watcher_;
    bool compact_;
    QWidget* current_ = nullptr;
    bool showsErrata_ = false;
};

// The left pane of the wide workspace: the panel with the back button at its
// top left and the lock notice and save state at its top right; the error
// view when the first load failed; an empty area with the back button while
// it loads. The lock-conflict listener sits over it in every state.
class AuthorMindmapPane : public QWidget {
    Q_OBJECT

public:
    explicit AuthorMindmapPane(platform::state::Container& container, QWidget* parent = nullptr);
    [[nodiscard]] MindmapPanel* panel() const { return panel_; }

private:
    void update();

    platform::state::ProviderWatcher* watcher_;
    QStackedLayout* stack_;
    QWidget* loading_;
    QWidget* failed_ = nullptr;
    MindmapPanel* panel_ = nullptr;
};

// The single-column page of narrow windows: a header with the spectrum's
// title, the back button, the lock notice and the save state, over the
// panel; "错误: " and the error when the load failed.
class EditMindmapPage : public QWidget {
    Q_OBJECT

public:
    explicit EditMindmapPage(platform::state::Container& container, QWidget* parent = nullptr);
    [[nodiscard]] MindmapPanel* panel() const { return panel_; }

private:
    void update();

    platform::state::ProviderWatcher* watcher_;
    platform::ui::PageScaffold* scaffold_;
    QWidget* titleHost_;
    QStackedLayout* body_;
    QWidget* empty_;
    QWidget* failed_ = nullptr;
    MindmapPanel* panel_ = nullptr;
};

// The right pane of the wide workspace: the node editor of the selected
// node from its slot (an empty area until the node editors land). It keeps
// the selection and the right pane's mode alive while it lives.
class WorkspaceEditorPane : public QWidget {
    Q_OBJECT

public:
    explicit WorkspaceEditorPane(platform::state::Container& container, QWidget* parent = nullptr);

private:
    platform::state::ProviderWatcher* watcher_;
};

// The wide workspace: the primary pane alone in the single layout, else
// the two panes in a resizable split ("author-workspace-" and the layout's
// name), each at least a quarter of the width, with the stored shares; the
// new shares are stored when the divider is let go.
class AuthorWorkspaceSplitView : public QWidget {
    Q_OBJECT

public:
    explicit AuthorWorkspaceSplitView(platform::state::Container& container, QWidget* parent = nullptr);
    ~AuthorWorkspaceSplitView() override;

    [[nodiscard]] platform::ui::ResizableSplit* split() const { return split_; }
    [[nodiscard]] AuthorMindmapPane* primaryPane() const { return primary_; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void update();
    void build();

    struct Pin;
    std::unique_ptr<Pin> pin_;
    platform::state::ProviderWatcher* watcher_;
    QStackedLayout* stack_;
    AuthorMindmapPane* primary_ = nullptr;
    WorkspaceEditorPane* editor_ = nullptr;
    platform::ui::ResizableSplit* split_ = nullptr;
    bool single_ = false;
    std::vector<double> shares_;
    int builtWidth_ = 0;
};

}  // namespace workspace
