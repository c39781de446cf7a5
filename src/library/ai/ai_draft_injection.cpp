/*
 * Puts a merged AI draft into the editor's history and counts the validation warnings of a given
 * state. The injection turns one merge result into both a new snapshot and a new spectrum, which
 * must carry the same nodes, root order and flows, and hands them to the notifier together with
 * the markers. The count works on whatever state it is given, so a caller that wants the draft
 * included has to read the state again after the injection.
 */
#include "library/ai/ai_draft_injection.h"

#include "app/state/problem_id_mapping.h"
#include "node_editor/validation/node_validation.h"
#include "platform/core/failure.h"
#include "platform/state/container.h"
#include "spectrum_editor/session/children/child_lookups.h"
#include "spectrum_editor/session/history/edit_mindmap_notifier.h"
#include "spectrum_editor/session/index/mind_map_index.h"
#include "spectrum_editor/session/node_sessions/node_edit_session_stack.h"

#include <unordered_map>

namespace library::ai {

void injectAiDraft(editor::EditMindmapNotifier& notifier, const editor::EditMindmapState& state,
                   const protocol::models::AiGenerationDraftPayload& draft, const FreshUuidSource& freshUuid) {
    auto merged = mergeAiDraft(state, draft, freshUuid);
    const auto& current = state.snapshotPtr();
    std::vector<editor::Uuid> injected(merged.injectedNodeIds.begin(), merged.injectedNodeIds.end());
    // Built before the spectrum because it copies the merged lists, while the spectrum below moves
    // them out. In the opposite order the snapshot would be made from emptied vectors. The
    // injected ids join the changed ones already there, so earlier pending changes stay marked.
    auto snapshot = current->copyWith(
        editor::IdSet(), {.nodes = editor::NodeList(merged.nodes),
                          .rootNodeOrder = editor::SharedList<editor::Uuid>(merged.rootNodeOrder),
                          .hasRootOrder = current->hasRootOrder() || !merged.rootNodeOrder.empty(),
                          .changedNodeIds = current->changedNodeIds().withAll(injected),
                          .solutionFlows = editor::FlowList(merged.solutionFlows)});
    auto spectrum = state.spectrum()->copyWith({.nodes = std::move(merged.nodes),
                                                .rootNodeOrder = std::move(merged.rootNodeOrder),
                                                .solutionFlows = std::move(merged.solutionFlows)});
    notifier.resetHistory({current, std::move(snapshot)}, false,
                          {.index = 1,
                           .spectrum = std::move(spectrum),
                           .isSyncing = false,
                           .violationMarkers = editor::SharedList<editor::MarkerPtr>(std::move(merged.violationMarkers))});
}

// Gathers the sessions, the id mapping and the validation lookups once, then runs the validator
// over each node of the snapshot.
int countAiFixHints(platform::state::Container& container, const editor::EditMindmapState& state) {
    // The session nearest the top of the stack for each node, read once.
    std::unordered_map<editor::Uuid, const editor::NodeEditSeed*> seeds;
    // Stays empty when no session stack exists, and each node then falls back to the empty seed.
    // The map above holds raw pointers to seeds owned by these sessions, so this copy must live
    // until the loop over the nodes is done.
    editor::NodeEditSessionStack sessions;
    if (!container.isDisposed() && container.exists(editor::nodeEditSessionStackProvider))
        sessions = container.read(editor::nodeEditSessionStackProvider);
    // A later session overwrites an earlier one of the same node: for sessions on A, B and A
    // again, the seed of the last A wins. A session without a seed leaves an earlier entry in
    // place.
    for (const auto& session : sessions)
        if (session->seed) seeds[session->nodeId()] = session->seed.get();
    const editor::ProblemIdMapping mapping(container.read(app::state::problemIdMappingProvider));
    const auto& snapshot = state.snapshot();
    const auto& index = state.mindMapIndex();
    const auto& refs = snapshot.problemContentNodeRefs().vector();
    const auto& flows = snapshot.solutionFlows().vector();
    const auto& markers = state.violationMarkers().vector();
    // A node without a session has no pending links: the empty seed spares
    // the stack's lookup per node.
    static const editor::NodeEditSeed kNoSession{};
    const node_editor::NodeValidationIndex lookups(&flows, &markers, &refs);
    int warnings = 0;
    for (const auto& node : snapshot.nodes()) {
        const auto seed = seeds.find(node->id());
        const auto children = editor::childNodeIdsInDraft(index, *node, container,
                                                          seed == seeds.end() ? &kNoSession : seed->second);
        const auto issues = node_editor::validateNode(
            *node, {.childIds = children, .contentRefs = &refs, .mapping = &mapping, .flows = &flows, .markers = &markers, .index = &lookups});
        // Counts issues, not nodes: a node with two warnings and one hint adds 2.
        for (const auto& issue : issues) warnings += node_editor::isWarning(issue) ? 1 : 0;
    }
    return warnings;
}

}  // namespace library::ai
