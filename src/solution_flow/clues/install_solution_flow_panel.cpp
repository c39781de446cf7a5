/*
 * Puts a SolutionFlowPanel into the node editors' slot. The registered factory creates one wrapper
 * for a request; its constructor copies the request into panel inputs, lets useEditSpectrum add
 * the spectrum callbacks, and only then moves the inputs into the inner panel. Later refreshes are
 * passed on to that panel.
 */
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

void useEditSpectrum(SolutionFlowPanelInputs& inputs, platform::state::Container& container, std::int64_t spectrumId,
                     editor::NodePtr node) {
    // The callbacks keep a raw pointer to the container, so it must outlive the inputs and the
    // panel that holds them. `node` is captured by value and must not be null, because the check
    // dereferences it.
    auto* scope = &container;
    inputs.checkFlow = [scope, node](const model::FlowPtr& flow) -> std::optional<model::SolutionFlowCheckReport> {
        // The edit state is read at each check instead of being captured, so a check after an edit
        // sees the current children.
        const auto edit = scope->read(editor::editMindmapProvider);
        return model::validateSolutionFlow(flow, model::buildFlowValidationOptions(edit.valueOrNull(), *node));
    };
    inputs.childLookup = [scope](const protocol::Uuid& id) { return editor::SpectrumNodeLookup(*scope).nodeById(id); };
    inputs.onOpenChildNode = [scope, spectrumId, node](QWidget* context, const editor::NodePtr& child) {
        platform::async::startDetached(workspace::openFlowChildNodePage(context, *scope, spectrumId, node, child),
                                       QStringLiteral("SolutionFlowPanel.childNode"));
    };
}

NodeEditorSolutionFlowPanel::NodeEditorSolutionFlowPanel(node_editor::body::SolutionFlowPanelRequest request,
                                                         QWidget* parent)
    : SolutionFlowPanelView(parent) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    SolutionFlowPanelInputs inputs;
    inputs.scopeKind = request.scopeKind;
    inputs.scopeRefId = request.scopeRefId;
    inputs.resolveFlow = request.resolveFlow;
    inputs.stemQuestion = request.stemQuestion;
    // An empty list in the request leaves the default builders of the inputs in place.
    if (!request.embedBuilders.empty()) inputs.embedBuilders = request.embedBuilders;
    inputs.onOpenEditor = request.onOpenEditor;
    inputs.onLocateIssue = request.onLocateIssue;
    inputs.showEditorButton = request.showEditorButton;
    // Without both a container and a node, the check, child lookup and child page callbacks stay
    // at their defaults.
    if (request.container && request.node)
        useEditSpectrum(inputs, *request.container, request.spectrumId, request.node);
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
