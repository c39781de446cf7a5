#pragma once

#include "solution_flow/canvas/flow_canvas_toolbar_slot.h"

#include <QWidget>

namespace platform::ui {
class Button;
class Label;
}  // namespace platform::ui

namespace solution_flow::flow_editor {

class InsertStepButton;
class SolutionFlowIssuesButton;

// The editor canvas's toolbar: "途衡环节导航与编辑" with its help, the issues
// button while anything is pending and the structure undo and redo; then
// "插入下一步" (a logical or a narrative step, chosen from its menu),
// "添加并列环节" beside the selected segment when the canvas offers it and
// the help on choosing between them; then the hint of the selection. It
// acts only through the canvas's callbacks.
class FlowCanvasToolbar : public QWidget {
    Q_OBJECT

public:
    explicit FlowCanvasToolbar(const canvas::FlowCanvasToolbarInputs& inputs, QWidget* parent = nullptr);

    [[nodiscard]] InsertStepButton* insertNextButton() const { return insertNext_; }
    [[nodiscard]] InsertStepButton* addParallelButton() const { return addParallel_; }
    [[nodiscard]] platform::ui::Button* undoButton() const { return undo_; }
    [[nodiscard]] platform::ui::Button* redoButton() const { return redo_; }
    [[nodiscard]] SolutionFlowIssuesButton* issuesButton() const { return issues_; }
    // Runs the insert as the menu's entry would.
    void insert(bool parallel, bool narrative);
    // Closes an open segment-type menu; false when none was open.
    bool closeTypeMenu();

private:
    std::optional<protocol::Uuid> selected_;
    std::function<void(const protocol::Uuid&, bool, bool)> onInsert_;
    InsertStepButton* insertNext_ = nullptr;
    InsertStepButton* addParallel_ = nullptr;
    platform::ui::Button* undo_ = nullptr;
    platform::ui::Button* redo_ = nullptr;
    SolutionFlowIssuesButton* issues_ = nullptr;
};

// Gives the canvas toolbar slot this row.
void registerFlowCanvasToolbarStrip();

}  // namespace solution_flow::flow_editor
