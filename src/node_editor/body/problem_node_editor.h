#pragma once

#include "node_editor/page/node_body_editor.h"
#include "node_editor/problem/problem_editor_state.h"

#include <QString>

#include <qcoro/qcorotask.h>

#include <memory>
#include <vector>

class QVBoxLayout;

namespace content::records {
class StoredBodyBaseline;
}
namespace platform::state {
class ProviderWatcher;
}
namespace platform::ui {
class TabBar;
}

namespace node_editor::body {

class ProblemContentEditor;
class ProblemTabsToolbar;
class SidewaysScrollRow;

// The body of a problem node: the tabs' toolbar (name, move, add, delete,
// help), one tab per problem ("题目 n", or the problem's name, with a red dot
// while it refers to data that is gone) over that problem's editor. The
// problem list is the page's content state: the toolbar's actions change it
// and the tabs follow. Each editor is built once over its problem's editor
// state and kept while other tabs show and while problems move. The edited
// node carries every problem's stem and answer as its editors hold them.
class ProblemNodeEditor : public NodeBodyEditor {
    Q_OBJECT

public:
    ProblemNodeEditor(const NodeBodyEditorRequest& request, QWidget* parent = nullptr);
    ~ProblemNodeEditor() override;

    [[nodiscard]] std::optional<QString> bodyJson() const override { return std::nullopt; }
    [[nodiscard]] std::vector<ProblemEditFingerprint> problemFingerprints(
        const std::vector<FlowPtr>& seedFlows) const override;
    void setActive(bool active) override;
    // In the shown problem: the stem for "problem.content", the answer for
    // "problem.answer", the stem then the answer for "problem.media".
    void locateIssue(const editor::IssueFieldLocator& locator, const QString& displayKey) override;
    QCoro::Task<> locateFlow(editor::SolutionFlowFocusRequest focus) override;

    [[nodiscard]] platform::ui::TabBar* tabBar() const { return tabs_; }
    [[nodiscard]] ProblemTabsToolbar* toolbar() const { return toolbar_; }
    [[nodiscard]] int currentIndex() const { return current_; }
    [[nodiscard]] int problemCount() const { return int(problems_.size()); }
    // The problem's editor, null while its state loads.
    [[nodiscard]] ProblemContentEditor* editorAt(int index) const;
    void selectProblem(int index);

    // The name dialog for the current problem; false when one is open already.
    QCoro::Task<bool> editProblemName();
    // "删除当前题目？", then the deletion of the current problem.
    QCoro::Task<> confirmAndDeleteCurrent();

private:
    struct Tab {
        QString key;
        QWidget* page = nullptr;
        ProblemContentEditor* editor = nullptr;
        // The page was told that this problem's state came.
        bool stateAnnounced = false;
        // The stem as loaded, read once per loaded problem record: every
        // change writes the stem against it.
        mutable ProblemPtr stemBaselineOf;
        mutable std::shared_ptr<const content::records::StoredBodyBaseline> stemBaseline;
    };

    void updateFromState();
    void syncTabs(const std::vector<ProblemPtr>& problems, int current);
    void rebuildTabBar(const std::vector<QString>& labels, const std::vector<bool>& dirty);
    // `announce`: tell the page, as when the problem's state has just come.
    void showEditor(int index, const ProblemEditorState& state, bool announce);
    void scheduleHiddenEditor();
    // Builds the tab's editor when it has none and its state has loaded.
    bool buildEditorIfLoaded(int index);
    void refreshEditorsActive();
    void releaseEditorState(const QString& problemKey);
    [[nodiscard]] std::vector<bool> dirtyMarks() const;
    // The problem's editor state now (its media index changes with inserts);
    // the editor's own copy once the state is gone.
    [[nodiscard]] ProblemEditorState liveState(std::size_t index) const;
    [[nodiscard]] EditContentKey contentKey() const { return EditContentKey{request_.args}; }

    platform::state::Container& container_;
    NodeBodyEditorRequest request_;
    std::vector<ProblemPtr> problems_;
    std::vector<Tab> tabsByProblem_;
    std::vector<QString> tabLabels_;
    std::vector<bool> tabDirty_;
    QVBoxLayout* column_ = nullptr;
    ProblemTabsToolbar* toolbar_ = nullptr;
    SidewaysScrollRow* tabsRow_ = nullptr;
    platform::ui::TabBar* tabs_ = nullptr;
    QWidget* pages_ = nullptr;
    QVBoxLayout* pagesLayout_ = nullptr;
    platform::state::ProviderWatcher* watcher_ = nullptr;
    int current_ = 0;
    bool active_ = true;
    bool editable_ = true;
    bool nameBusy_ = false;
    bool hiddenEditorScheduled_ = false;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

// A problem's tab label: its name, else "题目 " and its position from 1.
[[nodiscard]] QString problemTabLabel(const ProblemPtr& problem, int index);
// Whether the problem refers to data that is gone: a dirty content reference
// whose parent is the problem's content.
[[nodiscard]] bool problemHasDirtyReference(const ProblemPtr& problem,
                                            const std::vector<editor::ContentRefPtr>& references);

}  // namespace node_editor::body
