#pragma once

#include "learning/preview/preview_content_state.h"
#include "platform/ui/themed.h"

#include <QWidget>

namespace platform::state {
class Container;
class ProviderWatcher;
}  // namespace platform::state
namespace platform::ui {
class TabBar;
}

namespace learning::preview {

class ProblemPreviewContent;
class SectionPreviewContent;

// The read-only body of every node preview: the node's title, then the
// section's lecture text, "暂无可预览题目", or one tab per problem. A
// reload after "重试" keeps the last content on screen.
class NodePreviewPanel : public platform::ui::Themed<QWidget> {
    Q_OBJECT

public:
    NodePreviewPanel(platform::state::Container& container, PreviewArgsPtr args, QWidget* parent = nullptr);
    ~NodePreviewPanel() override;

    [[nodiscard]] platform::ui::TabBar* tabs() const { return tabs_; }
    [[nodiscard]] ProblemPreviewContent* problemView() const { return problem_; }
    [[nodiscard]] SectionPreviewContent* sectionView() const { return section_; }

private:
    void update();
    void showLoading();
    void showError(const std::exception_ptr& error, const platform::StackTrace& stack);
    void showData(const PreviewContentState& state);
    void replaceBody(QWidget* body);

    platform::state::Container& container_;
    PreviewArgsPtr args_;
    platform::state::ProviderWatcher* watcher_;
    QWidget* body_ = nullptr;
    platform::ui::TabBar* tabs_ = nullptr;
    ProblemPreviewContent* problem_ = nullptr;
    SectionPreviewContent* section_ = nullptr;
};

}  // namespace learning::preview
