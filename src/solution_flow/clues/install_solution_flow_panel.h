#pragma once

#include "node_editor/body/solution_flow_panel_factory.h"

namespace solution_flow::clues {

class SolutionFlowPanel;

// The flow panel in the node editors' slot: a problem's flow as the editors
// resolve it, checked against the node's children in the spectrum in edit.
class NodeEditorSolutionFlowPanel : public node_editor::body::SolutionFlowPanelView {
public:
    NodeEditorSolutionFlowPanel(node_editor::body::SolutionFlowPanelRequest request, QWidget* parent = nullptr);
    void refresh() override;
    [[nodiscard]] SolutionFlowPanel* panel() const { return panel_; }

private:
    SolutionFlowPanel* panel_ = nullptr;
};

// Fills the node editors' flow panel slot.
void installSolutionFlowPanel();

}  // namespace solution_flow::clues
