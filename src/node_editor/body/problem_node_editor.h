#pragma once

#include "node_editor/page/node_body_editor.h"
#include "node_editor/problem/problem_editor_state.h"

#include <vector>

class QStackedWidget;

namespace platform::state {
class ProviderWatcher;
}
namespace platform::ui {
class TabBar;
}

namespace node_editor::body {

class ProblemContentEditor;

// The body of a problem node: one tab per problem ("题目 n", or the
// problem's name) over that problem's editor, each editor built once over
// its editor state and kept while other tabs show. The edited node carries
// every problem's stem and answer as its editors hold them.
class ProblemNodeEditor : public NodeBodyEditor {
    Q_OBJECT

public:
    ProblemNodeEditor(const NodeBodyEditorRequest& request, QWidget* parent = nullptr);

    [[nodiscard]] NodePtr applyTo(NodePtr node) const override;
    [[nodiscard]] std::optional<QString> bodyJson() const override { return std::nullopt; }
    [[nodiscard]] std::vector<ProblemEditFingerprint> problemFingerprints(
        const std::vector<FlowPtr>& seedFlows) const override;
    void setActive(bool active) override;

    [[nodiscard]] platform::ui::TabBar* tabBar() const { return tabs_; }
    [[nodiscard]] int currentIndex() const { return current_; }
    // The problem's editor, null while its state loads.
    [[nodiscard]] ProblemContentEditor* editorAt(int index) const;
    void selectProblem(int index);

private:
    void updateFromState();
    void showEditor(int index, const ProblemEditorState& state);

    platform::state::Container& container_;
    NodeBodyEditorRequest request_;
    std::vector<ProblemPtr> problems_;
    std::vector<ProblemContentEditor*> editors_;
    platform::ui::TabBar* tabs_ = nullptr;
    QStackedWidget* stack_ = nullptr;
    platform::state::ProviderWatcher* watcher_ = nullptr;
    int current_ = 0;
    bool active_ = true;
};

// A problem's tab label: its name, else "题目 " and its position from 1.
[[nodiscard]] QString problemTabLabel(const ProblemPtr& problem, int index);

}  // namespace node_editor::body
