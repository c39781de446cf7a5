/*
 * Builds the model behind a flow or node-reference card. The builders gather an index, the id of
 * the node the reference points at, an open session and candidate flows into one CardInputs;
 * designatedNode turns the id into a node, and summarise hands the flow sources and the node's
 * children to buildNodeFlowSummary. Whether the arguments are local steers all of this: only then
 * do the session, the seed and the current draft of the node take part. The order matters, because
 * a session can supply a missing node id and the node is looked up by that id.
 */
#include "spectrum_editor/session/cards/node_card_model.h"

#include "app/state/problem_id_mapping.h"
#include "platform/state/container.h"
#include "spectrum_editor/session/common/flow_list.h"
#include "spectrum_editor/session/children/child_lookups.h"
#include "spectrum_editor/session/helpers/content_id_candidates.h"
#include "spectrum_editor/session/helpers/ref_target_node.h"
#include "spectrum_editor/session/helpers/reference_ids.h"
#include "spectrum_editor/session/index/mind_map_index.h"
#include "spectrum_editor/session/node_sessions/node_edit_session_stack.h"
#include "spectrum_editor/session/route/editor_session_providers.h"
#include "spectrum_editor/session/state/edit_mindmap_state.h"

#include <algorithm>
#include <unordered_map>

namespace editor {

namespace {

using models::SolutionFlowScopeKind;

// The inputs of one card. The index is never null once indexOf has filled it. nodeId may be set
// although no node is found for it. currentFlows tells unset (the spectrum's flows were not
// consulted) from an empty list (consulted, nothing found).
struct CardInputs {
    std::shared_ptr<const MindMapIndex> index;
    ProblemIdMapping aliases;
    std::optional<Uuid> nodeId;
    bool local = false;
    NodeEditSessionPtr session;
    std::optional<std::vector<FlowPtr>> currentFlows;
};

std::optional<EditMindmapState> loadedState(platform::state::Container& container) {
    if (container.isDisposed()) return std::nullopt;
    return container.read(editMindmapProvider.notifier())->currentState();
}

// The arguments' own index wins over the fallback. Without either, an index built from no nodes is
// returned, so callers can dereference the result unchecked and their lookups simply find nothing.
std::shared_ptr<const MindMapIndex> indexOf(const PreviewContentArgs& args,
                                            std::shared_ptr<const MindMapIndex> fallback) {
    if (args.index) return args.index;
    if (fallback) return fallback;
    return std::make_shared<const MindMapIndex>(MindMapIndex::build(NodeList(), {}, false));
}

std::optional<Uuid> designatedNodeId(const MindMapIndex& index, const ProblemIdMapping& aliases,
                                     SolutionFlowScopeKind kind, const QString& scopeRefId) {
    // A section's reference is itself the text of a node id and needs no index. The other kinds
    // name content, which has to be traced to the node holding it.
    if (kind == SolutionFlowScopeKind::section) return parseUuidText(scopeRefId);
    return resolveRefTargetNode(index, aliases, scopeRefId);
}

NodePtr designatedNode(platform::state::Container& container, const PreviewContentArgs& args,
                       const MindMapIndex& index, const std::optional<Uuid>& nodeId, bool local) {
    if (!nodeId) return nullptr;
    NodePtr node = index.node(*nodeId);
    // The arguments' node stands in only when it is the very node asked for; otherwise the card
    // would show a different node from the one its reference designates.
    if (!node && args.node && args.node->id() == *nodeId) node = args.node;
    // Arguments that are not local stop here, so unsaved edits of the author do not show in such a
    // preview. Null is a valid answer.
    if (!local) return node;
    // The index may lack a node that the spectrum in edit already has, so local arguments get one
    // more lookup there.
    if (!node) {
        const auto state = loadedState(container);
        node = state ? state->findNode(*nodeId) : nullptr;
    }
    return node ? currentDraftOf(container, node) : nullptr;
}

NodeCardModel summarise(platform::state::Container& container, const CardInputs& in, NodePtr node,
                        const NodeEditSeed* seed, const CardFlowSource* source, SolutionFlowScopeKind kind,
                        const QString& scopeRefId) {
    // Unset without a node, which is not the same as an empty set: that stands for a node known to
    // have no children.
    std::optional<std::unordered_set<Uuid>> childIds;
    if (node) {
        const auto ids = childNodeIdsInDraft(*in.index, *node, container, in.local ? seed : nullptr);
        childIds.emplace(ids.begin(), ids.end());
    }
    SolutionFlowSources sources{.contentIdMapping = in.aliases, .scopeKind = kind, .scopeRefId = scopeRefId};
    // The seed and the session belong to the author's editing, so both are left out for arguments
    // that are not local, even when the caller passed a seed.
    if (in.local && seed) sources.fallbackFlows = seed->solutionFlows;
    if (in.local && in.session) sources.sessionFlows = in.session->seed->solutionFlows;
    if (source) sources.previewFlows = source->flows;
    sources.globalFlows = in.currentFlows;
    return {.summary = buildNodeFlowSummary(sources, childIds, false), .session = in.session, .node = std::move(node)};
}

// The flows of the list a card of this scope can choose from: the first
// flow under each key the reference may be known by (its aliases included
// for a problem). Looked up in the list's key index, so that building every
// card of a large spectrum does not copy and scan the whole list per card;
// the choice among them is the same as over the whole list.
std::vector<FlowPtr> scopeFlowsOf(const FlowList& flows, const ProblemIdMapping& aliases, SolutionFlowScopeKind kind,
                                  const QString& scopeRefId) {
    std::vector<FlowPtr> found;
    // Keys are tried in the order cardFlowKeys gives them, and that order is kept in the result.
    // Two aliases may lead to the same flow object, which is then listed once; the comparison is
    // by pointer, not by content.
    for (const auto& key : cardFlowKeys(aliases, kind, scopeRefId))
        if (const FlowPtr* flow = flows.find(key);
            flow && std::find(found.begin(), found.end(), *flow) == found.end())
            found.push_back(*flow);
    return found;
}

// The session opened last, at the back of the stack. Null when the container is disposed, holds no
// session stack, or the stack is empty.
NodeEditSessionPtr topSession(platform::state::Container& container) {
    if (container.isDisposed() || !container.exists(nodeEditSessionStackProvider)) return nullptr;
    const auto stack = container.read(nodeEditSessionStackProvider);
    return stack.empty() ? nullptr : stack.back();
}

}  // namespace

std::vector<QString> cardFlowKeys(const ProblemIdMapping& aliases, SolutionFlowScopeKind kind,
                                  const QString& scopeRefId) {
    // Only a problem reference has aliases to follow. If its candidates are A and B, the result is
    // the key of A followed by the key of B; a section, or a problem with an empty alias map,
    // yields the single key of the reference itself.
    const auto candidates = kind == SolutionFlowScopeKind::problem && !aliases.empty()
                                ? contentIdCandidates(aliases, scopeRefId)
                                : std::vector<QString>{scopeRefId};
    std::vector<QString> keys;
    keys.reserve(candidates.size());
    for (const auto& candidate : candidates) keys.push_back(flowKey(kind, candidate));
    return keys;
}

bool hasLocalFlows(const PreviewContentArgs& args, const CardFlowSource* source) {
    // previewOnly outweighs the source: even a source marked local does not make such arguments
    // local. Without a source, they are local unless previewOnly is set.
    return !args.previewOnly && (!source || source->local);
}

std::optional<Uuid> designatedNodeOfReference(const MindMapIndex& index, const app::state::ProblemIdMapping& aliases,
                                              SolutionFlowScopeKind scopeKind, const QString& scopeRefId) {
    return designatedNodeId(index, ProblemIdMapping(aliases), scopeKind, scopeRefId);
}

NodeCardModel buildProblemNodeCardModel(const PreviewContentArgs& args, const NodeEditSeed* seed,
                                        std::shared_ptr<const MindMapIndex> indexFallback,
                                        platform::state::Container& container, SolutionFlowScopeKind scopeKind,
                                        const QString& scopeRefId, const CardFlowSource* source) {
    // Resolved once and passed on below, so the designated id and the card are worked out from the
    // same index.
    const auto index = indexOf(args, indexFallback);
    const auto designated =
        scopeKind == SolutionFlowScopeKind::problem
            ? designatedNodeOfReference(*index, container.read(app::state::problemIdMappingProvider), scopeKind,
                                        scopeRefId)
            : designatedNodeId(*index, {}, scopeKind, scopeRefId);
    return buildProblemNodeCardModelFor(args, seed, index, container, scopeKind, scopeRefId, designated, source);
}

NodeCardModel buildProblemNodeCardModelFor(const PreviewContentArgs& args, const NodeEditSeed* seed,
                                           std::shared_ptr<const MindMapIndex> indexFallback,
                                           platform::state::Container& container, SolutionFlowScopeKind scopeKind,
                                           const QString& scopeRefId, std::optional<Uuid> designated,
                                           const CardFlowSource* source) {
    // This must come before the session lookup and the choice of node, as both depend on the local
    // flag.
    CardInputs in{.index = indexOf(args, std::move(indexFallback)), .local = hasLocalFlows(args, source)};
    if (scopeKind == SolutionFlowScopeKind::problem)
        in.aliases = ProblemIdMapping(container.read(app::state::problemIdMappingProvider));
    in.nodeId = std::move(designated);
    if (in.local) {
        // With a designated node only that node's own session counts, and none is used if it is
        // not open. Only a problem reference that led to no node tries the session of the
        // arguments' node and then the topmost one; a section without a node id gets no session.
        if (in.nodeId)
            in.session = openSessionOfNode(container, *in.nodeId);
        else if (scopeKind == SolutionFlowScopeKind::problem) {
            if (args.node) in.session = openSessionOfNode(container, args.node->id());
            if (!in.session) in.session = topSession(container);
        }
    }
    // A source of its own replaces the spectrum's flows, so currentFlows stays unset then. Without
    // one, a preview-only card or a spectrum that is not loaded gives an empty list.
    if (!source) {
        const auto state = args.previewOnly ? std::nullopt : loadedState(container);
        in.currentFlows = state ? scopeFlowsOf(state->snapshot().solutionFlows(), in.aliases, scopeKind, scopeRefId)
                                : std::vector<FlowPtr>{};
    }
    // Takes effect only for local arguments, since no session is set otherwise. It has to precede
    // designatedNode, or a card that found its session by fallback would have no node.
    if (!in.nodeId && in.session) in.nodeId = in.session->nodeId();
    auto node = designatedNode(container, args, *in.index, in.nodeId, in.local);
    return summarise(container, in, std::move(node), seed, source, scopeKind, scopeRefId);
}

NodeCardModel buildSectionNodeCardModel(const PreviewContentArgs& args, const NodeEditSeed* seed,
                                        std::shared_ptr<const MindMapIndex> indexFallback,
                                        platform::state::Container& container, SolutionFlowScopeKind scopeKind,
                                        const QString& scopeRefId, const CardFlowSource* source) {
    CardInputs in{.index = indexOf(args, std::move(indexFallback)), .local = hasLocalFlows(args, source)};
    // The alias map is still empty here, so a reference that is not a section is resolved by its
    // own id alone. This builder also leaves currentFlows unset, with or without a source.
    in.nodeId = designatedNodeId(*in.index, in.aliases, scopeKind, scopeRefId);
    if (!in.nodeId && in.local && args.node) in.nodeId = args.node->id();
    auto node = designatedNode(container, args, *in.index, in.nodeId, in.local);
    return summarise(container, in, std::move(node), seed, source, scopeKind, scopeRefId);
}

}  // namespace editor
