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

std::shared_ptr<const MindMapIndex> indexOf(const PreviewContentArgs& args,
                                            std::shared_ptr<const MindMapIndex> fallback) {
    if (args.index) return args.index;
    if (fallback) return fallback;
    return std::make_shared<const MindMapIndex>(MindMapIndex::build(NodeList(), {}, false));
}

std::optional<Uuid> designatedNodeId(const MindMapIndex& index, const ProblemIdMapping& aliases,
                                     SolutionFlowScopeKind kind, const QString& scopeRefId) {
    if (kind == SolutionFlowScopeKind::section) return parseUuidText(scopeRefId);
    return resolveRefTargetNode(index, aliases, scopeRefId);
}

NodePtr designatedNode(platform::state::Container& container, const PreviewContentArgs& args,
                       const MindMapIndex& index, const std::optional<Uuid>& nodeId, bool local) {
    if (!nodeId) return nullptr;
    NodePtr node = index.node(*nodeId);
    if (!node && args.node && args.node->id() == *nodeId) node = args.node;
    if (!local) return node;
    if (!node) {
        const auto state = loadedState(container);
        node = state ? state->findNode(*nodeId) : nullptr;
    }
    return node ? currentDraftOf(container, node) : nullptr;
}

NodeCardModel summarise(platform::state::Container& container, const CardInputs& in, NodePtr node,
                        const NodeEditSeed* seed, const CardFlowSource* source, SolutionFlowScopeKind kind,
                        const QString& scopeRefId) {
    std::optional<std::unordered_set<Uuid>> childIds;
    if (node) {
        const auto ids = childNodeIdsInDraft(*in.index, *node, container, in.local ? seed : nullptr);
        childIds.emplace(ids.begin(), ids.end());
    }
    SolutionFlowSources sources{.contentIdMapping = in.aliases, .scopeKind = kind, .scopeRefId = scopeRefId};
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
    const auto candidates = kind == SolutionFlowScopeKind::problem && !aliases.empty()
                                ? contentIdCandidates(aliases, scopeRefId)
                                : std::vector<QString>{scopeRefId};
    std::vector<FlowPtr> found;
    for (const auto& candidate : candidates)
        if (const FlowPtr* flow = flows.find(flowKey(kind, candidate));
            flow && std::find(found.begin(), found.end(), *flow) == found.end())
            found.push_back(*flow);
    return found;
}

NodeEditSessionPtr topSession(platform::state::Container& container) {
    if (container.isDisposed() || !container.exists(nodeEditSessionStackProvider)) return nullptr;
    const auto stack = container.read(nodeEditSessionStackProvider);
    return stack.empty() ? nullptr : stack.back();
}

}  // namespace

bool hasLocalFlows(const PreviewContentArgs& args, const CardFlowSource* source) {
    return !args.previewOnly && (!source || source->local);
}

NodeCardModel buildProblemNodeCardModel(const PreviewContentArgs& args, const NodeEditSeed* seed,
                                        std::shared_ptr<const MindMapIndex> indexFallback,
                                        platform::state::Container& container, SolutionFlowScopeKind scopeKind,
                                        const QString& scopeRefId, const CardFlowSource* source) {
    CardInputs in{.index = indexOf(args, std::move(indexFallback)), .local = hasLocalFlows(args, source)};
    if (scopeKind == SolutionFlowScopeKind::problem)
        in.aliases = ProblemIdMapping(container.read(app::state::problemIdMappingProvider));
    in.nodeId = designatedNodeId(*in.index, in.aliases, scopeKind, scopeRefId);
    if (in.local) {
        if (in.nodeId)
            in.session = openSessionOfNode(container, *in.nodeId);
        else if (scopeKind == SolutionFlowScopeKind::problem) {
            if (args.node) in.session = openSessionOfNode(container, args.node->id());
            if (!in.session) in.session = topSession(container);
        }
    }
    if (!source) {
        const auto state = args.previewOnly ? std::nullopt : loadedState(container);
        in.currentFlows = state ? scopeFlowsOf(state->snapshot().solutionFlows(), in.aliases, scopeKind, scopeRefId)
                                : std::vector<FlowPtr>{};
    }
    if (!in.nodeId && in.session) in.nodeId = in.session->nodeId();
    auto node = designatedNode(container, args, *in.index, in.nodeId, in.local);
    return summarise(container, in, std::move(node), seed, source, scopeKind, scopeRefId);
}

NodeCardModel buildSectionNodeCardModel(const PreviewContentArgs& args, const NodeEditSeed* seed,
                                        std::shared_ptr<const MindMapIndex> indexFallback,
                                        platform::state::Container& container, SolutionFlowScopeKind scopeKind,
                                        const QString& scopeRefId, const CardFlowSource* source) {
    CardInputs in{.index = indexOf(args, std::move(indexFallback)), .local = hasLocalFlows(args, source)};
    in.nodeId = designatedNodeId(*in.index, in.aliases, scopeKind, scopeRefId);
    if (!in.nodeId && in.local && args.node) in.nodeId = args.node->id();
    auto node = designatedNode(container, args, *in.index, in.nodeId, in.local);
    return summarise(container, in, std::move(node), seed, source, scopeKind, scopeRefId);
}

// What one card was built from, compared by identity.
struct NodeCardModelMemo::Entry {
    SolutionFlowScopeKind scopeKind;
    QString scopeRefId;
    std::shared_ptr<const MindMapIndex> index;
    NodePtr argsNode;
    bool authorPreview;
    NodeEditSessionPtr topSession;
    std::vector<FlowPtr> seedFlows;
    std::shared_ptr<const void> stateFlows;
    app::state::ProblemIdMapping aliases;
    std::vector<FlowPtr> sourceFlows;
    bool sourceLocal;
    bool hasSource;
    NodeEditSessionStack sessions;
    NodeCardModel model;

    [[nodiscard]] bool sameAs(const Entry& other) const {
        return scopeKind == other.scopeKind && scopeRefId == other.scopeRefId && index == other.index &&
               argsNode == other.argsNode && authorPreview == other.authorPreview && seedFlows == other.seedFlows &&
               stateFlows == other.stateFlows && aliases == other.aliases && hasSource == other.hasSource &&
               sourceFlows == other.sourceFlows && sourceLocal == other.sourceLocal && sessions == other.sessions;
    }
};

NodeCardModel NodeCardModelMemo::problemCard(const PreviewContentArgs& args, const NodeEditSeed* seed,
                                             std::shared_ptr<const MindMapIndex> indexFallback,
                                             platform::state::Container& container,
                                             SolutionFlowScopeKind scopeKind, const QString& scopeRefId,
                                             const CardFlowSource* source) {
    const auto state = loadedState(container);
    auto key = std::make_shared<Entry>(Entry{
        .scopeKind = scopeKind,
        .scopeRefId = scopeRefId,
        .index = args.index ? args.index : indexFallback,
        .argsNode = args.node,
        .authorPreview = args.previewOnly,
        .seedFlows = seed ? seed->solutionFlows : std::vector<FlowPtr>{},
        .stateFlows = state ? std::shared_ptr<const void>(state->snapshot().solutionFlows().vector().empty()
                                                               ? nullptr
                                                               : state->snapshotPtr())
                            : nullptr,
        .aliases = container.read(app::state::problemIdMappingProvider),
        .sourceFlows = source ? source->flows : std::vector<FlowPtr>{},
        .sourceLocal = source && source->local,
        .hasSource = source != nullptr,
        .sessions = container.exists(nodeEditSessionStackProvider) ? container.read(nodeEditSessionStackProvider)
                                                                    : NodeEditSessionStack{}});
    const QString slot = flowKey(scopeKind, scopeRefId);
    if (const auto held = entries_.value(slot); held && held->sameAs(*key)) return held->model;
    ++builds_;
    key->model = buildProblemNodeCardModel(args, seed, std::move(indexFallback), container, scopeKind, scopeRefId,
                                           source);
    entries_.insert(slot, key);
    return key->model;
}

}  // namespace editor
