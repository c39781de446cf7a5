#pragma once

#include "app/router/screen_registry.h"

#include <QPointer>
#include <QWidget>

#include <memory>

class QStackedLayout;

namespace editor {
class EditorSessionScope;
}
namespace platform::router {
class PagePopGuard;
}
namespace platform::state {
class Container;
class ProviderWatcher;
}  // namespace platform::state

namespace workspace {

// The page of "/mindmap/:spectrumId" and "/errata/:spectrumProductId". It
// is in step when the session's route inputs hold its own values (the
// published version aside, which only starts an errata session); until then
// it shows a spinner (an empty area when covered by another page), and
// after the first frame it writes its values through one
// editing-session scope and resets the workspace (the node edit sessions
// unless a node page pins them, the selection, the menu target, the right
// pane). In step it refuses back gestures and asks confirmLeaveWorkspace
// instead, and shows the split view at 1100 wide and above, else the
// single-column page, with the version-conflict listener over both.
class MindmapEditRoutePage : public QWidget {
    Q_OBJECT

public:
    MindmapEditRoutePage(platform::state::Container& container, app::router::MindmapEditArguments arguments,
                         QWidget* parent = nullptr);
    ~MindmapEditRoutePage() override;

    [[nodiscard]] bool isInStep() const { return inStep_; }
    [[nodiscard]] bool showsWideLayout() const { return inStep_ && wide_; }
    // The split view or the single-column page; null out of step.
    [[nodiscard]] QWidget* workspaceView() const { return view_; }
    [[nodiscard]] const app::router::MindmapEditArguments& arguments() const { return arguments_; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void update();
    [[nodiscard]] bool routeMatches() const;
    void scheduleTakeOver();
    void takeOver();
    void showWorkspace();

    struct Pin;
    platform::state::Container& container_;
    app::router::MindmapEditArguments arguments_;
    platform::state::ProviderWatcher* watcher_;
    std::unique_ptr<editor::EditorSessionScope> scope_;
    std::unique_ptr<Pin> pin_;
    platform::router::PagePopGuard* popGuard_;
    QStackedLayout* stack_;
    QWidget* waiting_;
    QWidget* view_ = nullptr;
    QWidget* conflicts_ = nullptr;
    bool inStep_ = false;
    bool wide_ = false;
    bool takeOverScheduled_ = false;
    bool leaving_ = false;
};

// Registers the page as the mind-map routes' screen and fills the
// workspace's view slots (the add-node sheet, the node panel sheet, the
// node menu).
void installWorkspaceViews();

}  // namespace workspace
