#pragma once

#include "spectrum_editor/session/highlights/node_flow_summary.h"
#include "spectrum_editor/session/node_actions/node_editor_route.h"
#include "spectrum_editor/session/node_sessions/node_edit_session.h"

#include <QHash>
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

// Card models by reference, built again only when an input is another
// object than last time (the records are immutable, so the same objects
// give the same answer).
class NodeCardModelMemo {
public:
    [[nodiscard]] NodeCardModel problemCard(const PreviewContentArgs& args, const NodeEditSeed* seed,
                                            std::shared_ptr<const MindMapIndex> indexFallback,
                                            platform::state::Container& container,
                                            models::SolutionFlowScopeKind scopeKind, const QString& scopeRefId,
                                            const CardFlowSource* source = nullptr);
    [[nodiscard]] int builds() const { return builds_; }

private:
    struct Entry;
    // One entry per reference (scope kind and reference id).
    QHash<QString, std::shared_ptr<Entry>> entries_;
    int builds_ = 0;
};

}  // namespace editor
