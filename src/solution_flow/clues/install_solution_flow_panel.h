#pragma once

#include "node_editor/body/solution_flow_panel_factory.h"
#include "solution_flow/clues/solution_flow_panel.h"

namespace platform::state {
class Container;
}

namespace solution_flow::clues {

// What a panel over the author's spectrum in edit takes from it for `node`'s
// flow: the check against the node's children, the children of its
// child-node cards, and a tapped child's page.
void useEditSpectrum(SolutionFlowPanelInputs& inputs, platform::state::Container& container, std::int64_t spectrumId,
                     editor::NodePtr node);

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
