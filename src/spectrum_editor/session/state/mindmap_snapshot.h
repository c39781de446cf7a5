#pragma once

#include "spectrum_editor/session/common/flow_list.h"
#include "spectrum_editor/session/common/id_map.h"
#include "spectrum_editor/session/common/id_set.h"
#include "spectrum_editor/session/common/node_list.h"
#include "spectrum_editor/session/common/records.h"
#include "spectrum_editor/session/common/shared_list.h"

#include <memory>
#include <optional>

namespace editor {

class MindmapSnapshot;
using SnapshotPtr = std::shared_ptr<const MindmapSnapshot>;

// One undoable step of the spectrum in edit: its whole structure. Immutable;
// every list is shared with the steps that did not change it, and unchanged
// nodes are shared by every step.
class MindmapSnapshot {
public:
    struct Fields {
        // Every node, detached ones (trash, staging library) included.
        NodeList nodes;
        // The trash.
        SharedList<Uuid> removedNodes;
        SharedList<Uuid> rootNodeOrder;
        // False: roots fall back to the parentless nodes.
        bool hasRootOrder = false;
        // Nodes that differ from the remote baseline.
        IdSet changedNodeIds;
        // Nodes whose drafts are not yet solidified.
        IdSet pendingNodeIds;
        SharedList<ContentRefPtr> problemContentNodeRefs;
        SharedList<Uuid> removedProblemContentIds;
        // A detached node's former parent, where a restore puts it back.
        IdMap detachedParentIds;
        FlowList solutionFlows;
    };

    struct Patch {
        std::optional<NodeList> nodes;
        std::optional<SharedList<Uuid>> removedNodes;
        std::optional<SharedList<Uuid>> rootNodeOrder;
        std::optional<bool> hasRootOrder;
        std::optional<IdSet> changedNodeIds;
        std::optional<SharedList<ContentRefPtr>> problemContentNodeRefs;
        std::optional<SharedList<Uuid>> removedProblemContentIds;
        std::optional<IdMap> detachedParentIds;
        std::optional<FlowList> solutionFlows;
    };

    explicit MindmapSnapshot(Fields fields) : f_(std::move(fields)) {}
    [[nodiscard]] static SnapshotPtr create(Fields fields);

    [[nodiscard]] const NodeList& nodes() const { return f_.nodes; }
    [[nodiscard]] const SharedList<Uuid>& removedNodes() const { return f_.removedNodes; }
    [[nodiscard]] const SharedList<Uuid>& rootNodeOrder() const { return f_.rootNodeOrder; }
    [[nodiscard]] bool hasRootOrder() const { return f_.hasRootOrder; }
    [[nodiscard]] const IdSet& changedNodeIds() const { return f_.changedNodeIds; }
    [[nodiscard]] const IdSet& pendingNodeIds() const { return f_.pendingNodeIds; }
    [[nodiscard]] const SharedList<ContentRefPtr>& problemContentNodeRefs() const { return f_.problemContentNodeRefs; }
    [[nodiscard]] const SharedList<Uuid>& removedProblemContentIds() const { return f_.removedProblemContentIds; }
    [[nodiscard]] const IdMap& detachedParentIds() const { return f_.detachedParentIds; }
    [[nodiscard]] const FlowList& solutionFlows() const { return f_.solutionFlows; }
    [[nodiscard]] const Fields& fields() const { return f_; }

    // The first node with this id, or none.
    [[nodiscard]] NodePtr findNode(const Uuid& id) const;

    // `pendingNodeIds` replaced, and whatever the patch gives.
    [[nodiscard]] SnapshotPtr copyWith(IdSet pendingNodeIds, const Patch& patch = {}) const;

private:
    Fields f_;
};

}  // namespace editor
