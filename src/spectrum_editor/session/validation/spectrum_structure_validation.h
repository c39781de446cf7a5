#pragma once

#include "spectrum_editor/session/common/id_set.h"
#include "spectrum_editor/session/common/problem_id_mapping.h"
#include "spectrum_editor/session/common/records.h"
#include "spectrum_editor/session/index/id_slot_table.h"

#include <QHash>

#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace editor {

// What the structure validation reads of a node list, built once per
// validation: the first node of each id, and the lookups that dirty flow
// references need, none of which can fail on a malformed list.
class ValidatedNodes {
public:
    // Reads `nodes`, which must outlive it.
    explicit ValidatedNodes(const std::vector<NodePtr>& nodes);

    // The first node with the id.
    [[nodiscard]] NodePtr node(const Uuid& id) const;
    // The place of the id's first node among firstNodes().
    [[nodiscard]] std::optional<std::size_t> slotOf(const Uuid& id) const;
    // The first nodes of their ids, in list order: slot s is the s-th id.
    struct First {
        Uuid id;
        const Uuid* children;
        std::size_t childCount;
        std::uint32_t position;
        // Where `children` starts among all the child ids (childIdCount()).
        std::size_t childOffset;
    };
    [[nodiscard]] const std::vector<First>& firstNodes() const { return firstNodes_; }
    // Positions of the nodes whose id an earlier node has, in list order.
    [[nodiscard]] const std::vector<std::uint32_t>& repeatedPositions() const { return repeated_; }
    // The child ids of all first nodes together.
    [[nodiscard]] std::size_t childIdCount() const { return childIds_.size(); }
    // The ids under `parentId` that name a node; a child id without a node
    // is no child (the validation reports it as missingNode).
    [[nodiscard]] bool isDirectChild(const Uuid& parentId, const Uuid& childId) const;
    // The first node holding a problem slot one of whose ids (the content
    // id, or its candidates through a non-empty mapping) equals the trimmed
    // key.
    [[nodiscard]] std::optional<Uuid> slotOwner(const QString& trimmedKey, const ProblemIdMapping& mapping) const;

private:
    // Positions, not pointers: copying a node pointer writes beside every
    // node, and the nodes lie far apart.
    const std::vector<NodePtr>* nodes_;
    std::vector<First> firstNodes_;
    std::vector<Uuid> childIds_;
    std::vector<std::uint32_t> repeated_;
    IdSlotTable byId_;
    mutable std::optional<std::unordered_map<Uuid, std::unordered_set<Uuid>>> children_;
    mutable std::optional<QHash<QString, Uuid>> owners_;
};

// The owner node id of a flow: a section flow's scope reference as a UUID;
// for a problem flow the first node with a slot of that content.
[[nodiscard]] std::optional<Uuid> findFlowOwnerNodeId(const models::SolutionFlow& flow, const ValidatedNodes& nodes,
                                                      const ProblemIdMapping& mapping);

// A dirty flow reference still holds when the flow's owner exists, the
// referenced node is its direct child, and the reference's segment claims
// that node.
[[nodiscard]] bool isFlowRefStillValid(const models::SolutionFlow& flow, const models::SolutionFlowNodeRef& ref,
                                       const ValidatedNodes& nodes, const ProblemIdMapping& mapping);

// The findings on a structure about to be synchronised, in the order
// duplicateNodeId, emptyRootOrder, then missingRootNode, missingNode,
// nodeCycle and duplicateChildEdge in the order of the depth-first walk,
// then dirtyProblemNodeRef and dirtyFlowRef. Empty when the structure is
// sound. Never fails itself: whatever the input, it answers findings. The
// walk keeps its path on the heap.
[[nodiscard]] std::vector<IssuePtr> validateSpectrumStructure(const std::vector<NodePtr>& nodes,
                                                              const IdSet& stagingIds,
                                                              const std::vector<ContentRefPtr>& refs,
                                                              const ProblemIdMapping& mapping, const IdSet& removedIds,
                                                              const std::vector<Uuid>& rootOrder,
                                                              const std::vector<FlowPtr>& flows);

}  // namespace editor
