#include "solution_flow/clues/install_solution_flow_panel.h"

#include "platform/async/unawaited.h"
#include "platform/state/container.h"
#include "solution_flow/clues/solution_flow_panel.h"
#include "solution_flow/model/flow_checks.h"
#include "spectrum_editor/session/route/editor_session_providers.h"
#include "spectrum_editor/session/scope/editor_scope.h"
#include "spectrum_editor/session/state/edit_mindmap_state.h"
#include "spectrum_editor/views/flow_panels/flow_child_node_page.h"

#include <QVBoxLayout>

namespace solution_flow::clues {

NodeEditorSolutionFlowPanel::NodeEditorSolutionFlowPanel(node_editor::body::SolutionFlowPanelRequest request,
                                                         QWidget* parent)
    : SolutionFlowPanelView(parent) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    SolutionFlowPanelInputs inputs;
    inputs.scopeKind = request.scopeKind;
    inputs.scopeRefId = request.scopeRefId;
    inputs.resolveFlow = request.resolveFlow;
    auto* container = request.container;
    const auto node = request.node;
    if (container && node)
        inputs.checkFlow = [container, node](const model::FlowPtr& flow) -> std::optional<model::SolutionFlowCheckReport> {
            const auto edit = container->read(editor::editMindmapProvider);
            return model::validateSolutionFlow(flow, model::buildFlowValidationOptions(edit.valueOrNull(), *node));
        };
    inputs.stemQuestion = request.stemQuestion;
    if (!request.embedBuilders.empty()) inputs.embedBuilders = request.embedBuilders;
    inputs.onOpenEditor = request.onOpenEditor;
    inputs.onLocateIssue = request.onLocateIssue;
    inputs.showEditorButton = request.showEditorButton;
    if (container && node) {
        inputs.childLookup = [container](const protocol::Uuid& id) {
            return editor::SpectrumNodeLookup(*container).nodeById(id);
        };
        inputs.onOpenChildNode = [container, spectrumId = request.spectrumId, node](QWidget* context,
                                                                                 const editor::NodePtr& child) {
            platform::async::startDetached(workspace::openFlowChildNodePage(context, *container, spectrumId, node, child),
                                           QStringLiteral("SolutionFlowPanel.childNode"));
        };
    }
    panel_ = new SolutionFlowPanel(std::move(inputs), this);
    column->addWidget(panel_);
}

void NodeEditorSolutionFlowPanel::refresh() { panel_->refresh(); }

void installSolutionFlowPanel() {
    node_editor::body::registerSolutionFlowPanelFactory(
        [](node_editor::body::SolutionFlowPanelRequest request, QWidget* parent) -> node_editor::body::SolutionFlowPanelView* {
            return new NodeEditorSolutionFlowPanel(std::move(request), parent);
        });
}

}  // namespace solution_flow::clues
