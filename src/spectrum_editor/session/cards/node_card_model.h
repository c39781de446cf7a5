#pragma once

#include "spectrum_editor/session/highlights/node_flow_summary.h"
#include "spectrum_editor/session/node_actions/node_editor_route.h"
#include "spectrum_editor/session/node_sessions/node_edit_session.h"

#include "app/state/problem_id_mapping.h"
#include "spectrum_editor/session/common/problem_id_mapping.h"

#include <QString>

#include <memory>
#include <optional>
#include <vector>

namespace platform::state {
class Container;
}

namespace editor {

class MindMapIndex;

// What a flow or node-reference card shows: the designated node's flow
// summary and, while that node is being edited, its open session.
struct NodeCardModel {
    NodeFlowSummary summary;
    NodeEditSessionPtr session;
    // The designated node, or null.
    NodePtr node;
};

// Where a preview takes its flows from, when it has a source of its own:
// the source's flows and whether they are the author's local ones.
struct CardFlowSource {
    std::vector<FlowPtr> flows;
    bool local = false;
};

// The arguments are local (the author's own structure) unless they are an
// author preview or have a source that is not local.
[[nodiscard]] bool hasLocalFlows(const PreviewContentArgs& args, const CardFlowSource* source);

// A problem- or section-scoped reference of a flow: the designated node
// (a section's node id, or the node holding the problem content, aliases of
// the last sync included), its open session for local arguments, and the
// summary of its flow from the session, the seed, the source and the
// spectrum in edit.
[[nodiscard]] NodeCardModel buildProblemNodeCardModel(const PreviewContentArgs& args, const NodeEditSeed* seed,
                                                      std::shared_ptr<const MindMapIndex> indexFallback,
                                                      platform::state::Container& container,
                                                      models::SolutionFlowScopeKind scopeKind,
                                                      const QString& scopeRefId,
                                                      const CardFlowSource* source = nullptr);
// The same without aliases and without a session; local arguments without a
// designated node fall back to their own node.
[[nodiscard]] NodeCardModel buildSectionNodeCardModel(const PreviewContentArgs& args, const NodeEditSeed* seed,
                                                      std::shared_ptr<const MindMapIndex> indexFallback,
                                                      platform::state::Container& container,
                                                      models::SolutionFlowScopeKind scopeKind,
                                                      const QString& scopeRefId,
                                                      const CardFlowSource* source = nullptr);

// The keys of the spectrum's flows a card of the reference may show: the
// first flow under each (aliases of a problem content included).
[[nodiscard]] std::vector<QString> cardFlowKeys(const ProblemIdMapping& aliases,
                                                models::SolutionFlowScopeKind scopeKind, const QString& scopeRefId);

// The id a reference designates before any session fallback: a section's
// node id, or the node holding the problem content (aliases included).
[[nodiscard]] std::optional<Uuid> designatedNodeOfReference(const MindMapIndex& index,
                                                            const app::state::ProblemIdMapping& aliases,
                                                            models::SolutionFlowScopeKind scopeKind,
                                                            const QString& scopeRefId);
// The problem card with that id already known (as `designatedNodeOfReference`
// gives it for the arguments' index and the alias map).
[[nodiscard]] NodeCardModel buildProblemNodeCardModelFor(const PreviewContentArgs& args, const NodeEditSeed* seed,
                                                         std::shared_ptr<const MindMapIndex> indexFallback,
                                                         platform::state::Container& container,
                                                         models::SolutionFlowScopeKind scopeKind,
                                                         const QString& scopeRefId, std::optional<Uuid> designated,
                                                         const CardFlowSource* source = nullptr);

}  // namespace editor
