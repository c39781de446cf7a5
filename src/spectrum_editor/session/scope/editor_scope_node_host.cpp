/*
 * Connects the embeds and editors of a node page to the spectrum held by the container. Reads
 * combine the mind map state with the open node sessions, while writes go through the mind map
 * notifier, so that the structure has one place where it changes. Views and the node editor page
 * are reached through a slot and a route. The host keeps only the container pointer, so each call
 * reads the state afresh.
 */
#include "spectrum_editor/session/scope/editor_scope_node_host.h"

#include "platform/core/failure.h"
#include "platform/richtext/embed_view.h"
#include "platform/state/container.h"
#include "spectrum_editor/session/children/child_lookups.h"
#include "spectrum_editor/session/edits/node_content_restore.h"
#include "spectrum_editor/session/node_actions/workspace_view_slots.h"
#include "spectrum_editor/session/node_sessions/preview_content_updates.h"
#include "spectrum_editor/session/scope/editor_scope.h"
#include "spectrum_editor/session/route/editor_session_providers.h"
#include "spectrum_editor/session/state/edit_mindmap_state.h"

namespace editor {

namespace {

std::shared_ptr<EditMindmapNotifier> notifierOf(platform::state::Container& container) {
    return container.read(editMindmapProvider.notifier());
}

NodePtr placeholderNode(const Uuid& nodeId) {
    // Children and problems are set to empty lists rather than left unset, so a view can walk a
    // missing node like a real one.
    return models::ServerNode::create(
        {.id = nodeId, .childrenIds = std::vector<Uuid>{}, .title = QString(), .problems = std::vector<ProblemPtr>{}});
}

}  // namespace

ResolvedNodeView EditorScopeNodeHost::resolve(const PreviewContentArgs& host, const Uuid& nodeId) {
    const auto state = container_->isDisposed() ? std::nullopt : notifierOf(*container_)->currentState();
    // The host's own index takes precedence and the state's is the fallback. This affects only the
    // index handed on: the node itself is still searched for in the state.
    ResolvedNodeView view{.index = host.index ? host.index : (state ? state->mindMapIndexPtr() : nullptr),
                          .session = openSessionOfNode(*container_, nodeId)};
    NodePtr node = state ? state->findNode(nodeId) : nullptr;
    // The session's node is used only when the structure lacks the id. For a node removed from the
    // structure while its editor is open, the view gets that session's draft with placeholder
    // false; with no session either, it gets the empty node with placeholder true.
    if (!node && view.session) node = view.session->node;
    view.node = node ? currentDraftOf(*container_, node) : placeholderNode(nodeId);
    view.placeholder = !node;
    return view;
}

std::unique_ptr<platform::richtext::EmbedView> EditorScopeNodeHost::referenceView(
    NodeReferenceViewRequest request, const platform::richtext::EmbedViewContext& context) {
    const auto& slot = workspaceViewSlots().nodeReferenceView;
    // An unset slot is not an error: null makes the builder draw its own chip.
    if (!slot) return nullptr;
    return slot(*container_, std::move(request), context);
}

QCoro::Task<> EditorScopeNodeHost::openNode(QWidget* context, PreviewContentArgs args, std::any extra,
                                            NodeEditCommit onCommit) {
    // The arguments were taken by value and are moved into the route, so nothing here refers to
    // the caller's copies while the editor stays open.
    co_await pushNodeEditorRoute(context,
                                 {.args = std::move(args), .onCommit = std::move(onCommit), .extra = std::move(extra)});
}

void EditorScopeNodeHost::nodeChanged(const NodePtr& node) {
    notifierOf(*container_)->applyStructureEdit(
        [&](const EditMindmapState& state) -> std::optional<StructureEdit> { return restoreNodeContentEdit(state, node); });
    // Comes after the edit so that previews are refreshed against the updated structure; it also
    // runs when the edit came out empty.
    refreshPreviewsOfNode(*container_, node->id());
}

void EditorScopeNodeHost::mergeFlows(const NodePtr& node, const std::vector<FlowPtr>& flows) {
    notifierOf(*container_)->mergeNodeSolutionFlows(flows, node->id());
}

void EditorScopeNodeHost::pendingChildLinksChanged(const std::vector<Uuid>& links) {
    // An empty list passes, so a caller may report its links without checking first.
    if (!links.empty())
        throw platform::ArgumentError(QStringLiteral("EditorScopeNodeHost does not take pending child links"));
}

QCoro::Task<> EditorScopeNodeHost::nodeListChanged(std::vector<NodePtr>, int) { co_return; }

QCoro::Task<> EditorScopeNodeHost::editorClosed() { co_return; }

// Differs from resolve: the session is asked before the structure, and an unknown id gives null
// instead of a placeholder.
NodePtr EditorScopeNodeHost::nodeById(const Uuid& nodeId) { return SpectrumNodeLookup(*container_).nodeById(nodeId); }

}  // namespace editor
