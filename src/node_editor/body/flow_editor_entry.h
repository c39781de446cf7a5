#pragma once

#include "node_editor/actions/solution_flow_launch.h"
#include "node_editor/page/node_body_editor.h"

#include <QWidget>

#include <qcoro/qcorotask.h>

namespace node_editor::body {

class ProblemContentEditor;
class SectionNodeEditor;

// "途衡": the button of a problem's editor and of a section editor that
// opens the flow editor page on the scope's flow. What the page leaves in
// the node draft makes the node edit page's "确定" save it.
class FlowEditorEntryButton : public QWidget {
    Q_OBJECT

public:
    // `open` runs on a press; a second press while it runs does nothing.
    FlowEditorEntryButton(std::function<QCoro::Task<>()> open, QWidget* parent = nullptr);
    ~FlowEditorEntryButton() override;
    [[nodiscard]] bool isOpening() const { return opening_; }
    // Presses the button as the author would (and for tests).
    void press();

private:
    std::function<QCoro::Task<>()> open_;
    bool opening_ = false;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

// The problem's 途衡 action: a problem without a content id toasts "无法插入"
// / "当前题目缺少必要标识，请保存后重试"; otherwise the page opens, and after a
// commit the media of the final flow are handed on and the node is marked
// changed, then the editor's change signal runs.
// `focus` opens the page at a place of the flow (a warning's locate).
QCoro::Task<actions::SolutionFlowEditorResult> openProblemSolutionFlowEditor(
    const NodeBodyEditorRequest& request, QPointer<ProblemContentEditor> editor,
    std::optional<editor::SolutionFlowFocusRequest> focus = std::nullopt);
// The section's: the node's own id as scope ref and media owner.
QCoro::Task<actions::SolutionFlowEditorResult> openSectionSolutionFlowEditor(const NodeBodyEditorRequest& request,
                                                                             QPointer<SectionNodeEditor> editor);

// Where a problem's flow panel and its flow editor take the flow of the
// scope: the node's open session draft, the page's draft, the spectrum in
// edit, under every id the problem is known by.
[[nodiscard]] solution_flow::model::SolutionFlowPanelSource problemFlowPanelSource(const NodeBodyEditorRequest& request,
                                                                                  const QString& scopeRefId);

// Puts the entry at the top of the editor's column, above its fields.
void placeFlowEditorEntry(QWidget& editor, FlowEditorEntryButton* entry);

// The entries as the editors place them.
[[nodiscard]] FlowEditorEntryButton* problemFlowEditorEntry(const NodeBodyEditorRequest& request,
                                                            ProblemContentEditor* editor);
[[nodiscard]] FlowEditorEntryButton* sectionFlowEditorEntry(const NodeBodyEditorRequest& request,
                                                            SectionNodeEditor* editor);

}  // namespace node_editor::body
