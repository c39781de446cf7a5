#pragma once

#include "platform/ui/themed.h"
#include "solution_flow/canvas/flow_canvas_params.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

class QScrollArea;

namespace platform::ui {
class Button;
class Popover;
}  // namespace platform::ui

// The flow editor's issues button in the canvas toolbar: how many findings
// wait (the check's warnings and must-fix clue references, an older
// structure without edges, a problem flow without its stem head), and the
// list it opens, whose rows take the author to the place they name.
namespace solution_flow::flow_editor {

using editor::PropositionReferenceIssue;
using editor::ValidationIssue;

inline const QColor kIssueWarningColour = QColor(0xFF, 0x8F, 0x00);

struct FlowIssuesInputs {
    model::FlowIssueLists warnings;
    std::vector<PropositionReferenceIssue> mustFix;
    bool needsStructureMigration = false;
    bool stemHeadMigrationPending = false;
    std::function<void(const ValidationIssue&)> onWarningSelected;
    std::function<void(const PropositionReferenceIssue&)> onMustFixSelected;
    std::function<void()> onMigrateStructure;
    // Kept by the page across the toolbar's rebuilds.
    std::shared_ptr<canvas::FlowIssuesButtonMemory> memory;
};

// Warnings + must-fix items + one per notice.
[[nodiscard]] int pendingIssueCount(const FlowIssuesInputs& inputs);
// "99+" from 100 on.
[[nodiscard]] QString issueCountText(int count);

// The alert icon in the badge's colour with the count in a bubble at its
// top right.
class IssueCountBadge : public platform::ui::Themed<QWidget> {
    Q_OBJECT

public:
    IssueCountBadge(int count, QColor colour, QWidget* parent = nullptr);
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int count_;
    QColor colour_;
};

// The list: "须修复", "警告", "结构迁移" with "一键迁移", and the stem notice,
// each only when it has something to show. Rows call their callbacks; a
// warning that points nowhere is shown but cannot be chosen.
class FlowIssuesPopover : public platform::ui::Themed<QWidget> {
    Q_OBJECT

public:
    explicit FlowIssuesPopover(const FlowIssuesInputs& inputs, QWidget* parent = nullptr);
    [[nodiscard]] bool hasHeightForWidth() const override;
    [[nodiscard]] int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QWidget* body_ = nullptr;
    QScrollArea* scroll_ = nullptr;
};

// Shows nothing (a zero box) while nothing is pending. The first time
// must-fix items appear in its life it opens its list by itself, once, at
// the end of the frame; choosing a row closes the list, then acts.
class SolutionFlowIssuesButton : public platform::ui::Themed<QWidget> {
    Q_OBJECT

public:
    explicit SolutionFlowIssuesButton(FlowIssuesInputs inputs, QWidget* parent = nullptr);
    ~SolutionFlowIssuesButton() override;

    [[nodiscard]] platform::ui::Button* button() const { return button_; }
    [[nodiscard]] platform::ui::Popover* popover() const { return popover_; }
    [[nodiscard]] bool isListShown() const;
    void toggle();
    void showList();

private:
    FlowIssuesInputs inputs_;
    platform::ui::Button* button_ = nullptr;
    platform::ui::Popover* popover_ = nullptr;
};

}  // namespace solution_flow::flow_editor
