/*
 * Registers the clue features with the slots that other modules call: the clue tools, the clue row
 * of toolbars, the overlay's author panel and the commit of an edited child node. The first three
 * only forward to functions of this namespace. The commit wraps the request's optional handlers in
 * callbacks for editor::commitEditedChildNode and waits for its answer.
 */
#include "solution_flow/clues/install_flow_clue_tools.h"

#include "app/dialogs/page_context.h"
#include "content/toolbar/clue_row_factory.h"
#include "spectrum_editor/session/flows/child_node_commit.h"
#include "spectrum_editor/views/flow_panels/flow_panel_slots.h"
#include "solution_flow/clues/flow_clue_tools.h"
#include "solution_flow/clues/proposition_author_panel.h"
#include "solution_flow/clues/proposition_toolbar.h"

#include <QPointer>

namespace solution_flow::clues {

void installFlowClueTools() {
    registerFlowClueTools({.buildStemSegmentEditor = [](StemSegmentEditorInputs inputs) -> QWidget* {
                               return new segments::StemSegmentEditor(std::move(inputs));
                           },
                           .deleteProposition = deleteProposition,
                           .openPropositionTitleEditor = openPropositionTitleEditor,
                           .editPropositionContent = editPropositionContent});
    content::toolbar::registerClueRowFactory([](const content::toolbar::ClueRowInputs& inputs) {
        return buildClueRow(inputs);
    });
    registerOverlayAuthorPanelBody([](const OverlayAuthorPanelContext& context) {
        return buildPropositionAuthorPanel(context);
    });
    // A referenced node saved from its "编辑节点" editor: taken over, its
    // flows only when the flow check lets them through.
    workspace::flowPanelSlots().commitEditedChildNode = [](workspace::ChildNodeCommitRequest request) -> QCoro::Task<> {
        // The commit may suspend, and the widget can be destroyed meanwhile, so it is held weakly
        // and tested again when a toast is due.
        const QPointer<QWidget> context = request.context;
        const auto forwardNode = request.forwardNode;
        const auto forwardFlows = request.forwardFlows;
        const auto forwardLinks = request.forwardPendingLinks;
        const auto taken = co_await editor::commitEditedChildNode(
            {.node = request.result.node,
             .solutionFlows = request.result.solutionFlows,
             .pendingChildLinks = request.result.pendingChildLinks,
             .applyNode = [forwardNode](editor::NodePtr node) -> QCoro::Task<> {
                 // Each forward handler is optional: an unset one is skipped, and the commit
                 // continues as if it had been applied.
                 if (forwardNode) forwardNode(std::move(node));
                 co_return;
             },
             .addChildLinks =
                 [forwardLinks](std::vector<editor::Uuid> links) {
                     if (forwardLinks) forwardLinks(std::move(links));
                 },
             .setFlows =
                 [forwardFlows](editor::NodePtr node, std::vector<editor::FlowPtr> flows) {
                     if (forwardFlows) forwardFlows(std::move(node), std::move(flows));
                 },
             .toast =
                 [context](const QString& text) {
                     if (context) app::dialogs::WidgetPageContext(context).toast(text);
                 }});
        // clearSeed runs only after the commit reports that it took the node. A refused commit
        // skips it, so the call must stay after the co_await.
        if (taken && request.result.clearSeed) request.result.clearSeed();
    };
}

}  // namespace solution_flow::clues
