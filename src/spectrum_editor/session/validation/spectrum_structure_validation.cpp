/*
 * Checks a node list, its root order and its references for structural damage and returns the
 * findings as issues instead of stopping at the first. ValidatedNodes gives each distinct id a
 * slot, the place of its first node, and copies those nodes' child ids into one array; the walk
 * indexes all its marks by slot or by place in that array. The walk starts from the root order, so
 * nodes that no root reaches are not examined for missing children or cycles. References come
 * last, and the lookups for dirty flow references are built when one first needs them.
 */
#include "spectrum_editor/session/validation/spectrum_structure_validation.h"

#include "spectrum_editor/session/cloning/problem_slot_identity.h"
#include "spectrum_editor/session/helpers/content_id_candidates.h"
#include "spectrum_editor/session/helpers/reference_ids.h"

namespace editor {

namespace {

// The fixed part of a finding; field names the part of the data at fault. The code and field are
// read as Latin-1, so keep them ASCII.
struct IssueText {
    const char* code;
    const char* field;
    const char16_t* message;
};

constexpr IssueText kDuplicateNodeId{"duplicateNodeId", "nodes", u"题谱存在重复节点 ID，请修复结构后重试。"};
constexpr IssueText kEmptyRootOrder{"emptyRootOrder", "rootNodeOrder",
                                    u"题谱存在节点但没有根节点顺序，请修复结构后重试。"};
constexpr IssueText kMissingRootNode{"missingRootNode", "rootNodeOrder",
                                     u"根节点顺序引用了不存在的节点，请修复结构后重试。"};
constexpr IssueText kMissingNode{"missingNode", "childrenIds", u"题谱结构引用了不存在的节点，请修复后重试。"};
constexpr IssueText kNodeCycle{"nodeCycle", "childrenIds", u"题谱节点形成了循环引用，请修复结构后重试。"};
constexpr IssueText kDuplicateChildEdge{"duplicateChildEdge", "childrenIds",
                                        u"同一节点下存在重复子节点引用，请修复结构后重试。"};
constexpr IssueText kDirtyProblemNodeRef{"dirtyProblemNodeRef", "problemContentNodeRef",
                                         u"存在失效的节点引用，请重新绑定后重试。"};
constexpr IssueText kDirtyFlowRef{"dirtyFlowRef", "refs", u"途衡存在失效子题型引用，请重新绑定后重试。"};

// Every finding made here is "hard" and comes from "client"; ids that do not apply to it stay
// unset.
IssuePtr issue(const IssueText& text, std::optional<Uuid> nodeId, std::optional<Uuid> problemContentId = std::nullopt,
               std::optional<Uuid> flowId = std::nullopt) {
    return models::SpectrumDirtyDataIssue::create({.code = QString::fromLatin1(text.code),
                                                   .message = QString::fromUtf16(text.message),
                                                   .severity = QStringLiteral("hard"),
                                                   .source = QStringLiteral("client"),
                                                   .field = QString::fromLatin1(text.field),
                                                   .nodeId = nodeId,
                                                   .problemContentId = problemContentId,
                                                   .flowId = flowId});
}

}  // namespace

ValidatedNodes::ValidatedNodes(const std::vector<NodePtr>& nodes) : nodes_(&nodes), byId_(nodes.size()) {
    // One pass over the nodes, which lie far apart: the nodes a few places
    // ahead, and then their child lists, are asked for while this one is
    // read. The child lists of the first nodes are copied into one array,
    // which the walk then reads in its own order.
    constexpr std::size_t kAhead = 16;
    firstNodes_.reserve(nodes.size());
    std::vector<std::size_t> offsets;
    offsets.reserve(nodes.size());
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        if (i + kAhead < nodes.size()) __builtin_prefetch(nodes[i + kAhead].get());
        if (i + kAhead / 2 < nodes.size()) __builtin_prefetch(nodes[i + kAhead / 2]->childrenIds().data());
        const auto& node = *nodes[i];
        const auto next = static_cast<std::uint32_t>(firstNodes_.size());
        // The table answers with the slot the id holds, so anything but next means an earlier node
        // took it. For ids A, B, A the slots are A = 0 and B = 1, and position 2 goes to
        // repeated_. A repeat adds no children to the array.
        if (byId_.insert(node.id(), next) != next) {
            repeated_.push_back(static_cast<std::uint32_t>(i));
            continue;
        }
        offsets.push_back(childIds_.size());
        childIds_.insert(childIds_.end(), node.childrenIds().begin(), node.childrenIds().end());
        firstNodes_.push_back(
            {node.id(), nullptr, node.childrenIds().size(), static_cast<std::uint32_t>(i), offsets.back()});
    }
    // The child pointers are set after the loop because childIds_ may move its storage while it
    // grows; only the offsets stay valid until then.
    for (std::size_t slot = 0; slot < firstNodes_.size(); ++slot)
        firstNodes_[slot].children = childIds_.data() + offsets[slot];
}

std::optional<std::size_t> ValidatedNodes::slotOf(const Uuid& id) const {
    const auto at = byId_.find(id);
    if (!at) return std::nullopt;
    return *at;
}

NodePtr ValidatedNodes::node(const Uuid& id) const {
    const auto slot = slotOf(id);
    return slot ? (*nodes_)[firstNodes_[*slot].position] : nullptr;
}

// The table is built on the first call, although the method is const. Unlike the walk, it joins
// the child lists of repeated nodes, so a child listed only by a later node with the parent's id
// still counts.
bool ValidatedNodes::isDirectChild(const Uuid& parentId, const Uuid& childId) const {
    if (!children_) {
        children_.emplace();
        // Every node with the parent's id lists children, as the index
        // would join them; ids that name no node are left out.
        for (const auto& node : *nodes_)
            for (const auto& child : node->childrenIds())
                if (byId_.find(child)) (*children_)[node->id()].insert(child);
    }
    const auto at = children_->find(parentId);
    return at != children_->end() && at->second.contains(childId);
}

// The mapping is read only by the first call, which builds the table; later calls use that table,
// so one instance must be asked with one mapping.
std::optional<Uuid> ValidatedNodes::slotOwner(const QString& trimmedKey, const ProblemIdMapping& mapping) const {
    if (!owners_) {
        owners_.emplace();
        for (const auto& first : firstNodes_)
            for (const auto& problem : (*nodes_)[first.position]->problems()) {
                const auto contentId = ProblemSlotIdentity::contentIdOf(*problem);
                if (!contentId) continue;
                const auto candidates =
                    mapping.empty() ? std::vector<QString>{*contentId} : contentIdCandidates(mapping, *contentId);
                // Keys are trimmed here because the lookup key is trimmed too. The first node to
                // claim a key keeps it, so list order settles which node owns content that occurs
                // twice.
                for (const auto& candidate : candidates) {
                    const QString key = candidate.trimmed();
                    if (!owners_->contains(key)) owners_->insert(key, first.id);
                }
            }
    }
    const auto at = owners_->constFind(trimmedKey);
    if (at == owners_->constEnd()) return std::nullopt;
    return *at;
}

std::optional<Uuid> findFlowOwnerNodeId(const models::SolutionFlow& flow, const ValidatedNodes& nodes,
                                        const ProblemIdMapping& mapping) {
    const QString key = flow.scopeRefId().trimmed();
    // The id comes from the text alone and need not name a node in the list; isFlowRefStillValid
    // checks that afterwards.
    if (flow.scopeKind() == models::SolutionFlowScopeKind::section) return parseUuidText(key.toLower());
    return nodes.slotOwner(key, mapping);
}

bool isFlowRefStillValid(const models::SolutionFlow& flow, const models::SolutionFlowNodeRef& ref,
                         const ValidatedNodes& nodes, const ProblemIdMapping& mapping) {
    const auto owner = findFlowOwnerNodeId(flow, nodes, mapping);
    if (!owner || !nodes.node(*owner)) return false;
    // The claim alone is not enough: a node moved away from the owner fails here even if the
    // segment still claims it.
    if (!nodes.isDirectChild(*owner, ref.refedNodeId())) return false;
    for (const auto& segment : flow.segments()) {
        // The search goes on after a segment without a matching claim, so a later segment with the
        // same id can still satisfy the reference.
        if (segment->id() != ref.refParentSegmentId()) continue;
        for (const auto& claim : segment->matchClaims())
            if (claim->targetSubtypeNodeId() == ref.refedNodeId()) return true;
    }
    return false;
}

std::vector<IssuePtr> validateSpectrumStructure(const std::vector<NodePtr>& nodes, const IdSet& stagingIds,
                                                const std::vector<ContentRefPtr>& refs, const ProblemIdMapping& mapping,
                                                const IdSet& removedIds, const std::vector<Uuid>& rootOrder,
                                                const std::vector<FlowPtr>& flows) {
    std::vector<IssuePtr> issues;
    const ValidatedNodes validated(nodes);
    for (const auto position : validated.repeatedPositions())
        issues.push_back(issue(kDuplicateNodeId, nodes[position]->id()));

    const auto& firstNodes = validated.firstNodes();
    // Nodes that are removed or in staging need no root, so a list made up only of them may have
    // an empty root order without a finding.
    const bool anyLive = std::any_of(firstNodes.begin(), firstNodes.end(), [&](const ValidatedNodes::First& node) {
        return !removedIds.contains(node.id) && !stagingIds.contains(node.id);
    });
    if (anyLive && rootOrder.empty()) issues.push_back(issue(kEmptyRootOrder, std::nullopt));

    // The depth-first walk, with the recursion's frames on the heap. Marks
    // are kept by the place of each id's first node.
    struct Frame {
        // slot is the node being walked and next the place of the child to look at when the walk
        // returns to it.
        std::size_t slot;
        std::size_t next = 0;
    };
    constexpr std::uint32_t kNoNode = UINT32_MAX;
    const std::size_t slotCount = firstNodes.size();
    // visited stays set for good, while onPath is cleared when the walk leaves a node. A node
    // shared by two parents is thus walked once and is not taken for a cycle.
    std::vector<std::uint8_t> visited(slotCount, 0);
    std::vector<std::uint8_t> onPath(slotCount, 0);
    // By the place of each child id among all of them: the slot of its node
    // (kNoNode for none), and whether it repeats an earlier id of the same
    // list. Both are read once, when the walk enters the node; reading the
    // repeats later would mix in the lists of the descendants walked between
    // two occurrences.
    std::vector<std::uint32_t> childSlot(validated.childIdCount(), kNoNode);
    std::vector<std::uint8_t> repeatsEarlier(validated.childIdCount(), 0);
    // Holds the number of the last list that named each slot. Lists are numbered from 1, so 0
    // means none, and nothing has to be cleared between lists. Ids without a node have no slot and
    // are tracked in the map, where a new entry also starts at 0.
    std::vector<std::uint64_t> listedBy(slotCount, 0);
    std::unordered_map<Uuid, std::uint64_t> missingListedBy;
    std::uint64_t lists = 0;
    std::vector<Frame> stack;
    const auto enter = [&](std::size_t slot) {
        visited[slot] = 1;
        onPath[slot] = 1;
        stack.push_back({slot, 0});
        const ValidatedNodes::First& node = firstNodes[slot];
        const std::uint64_t list = ++lists;
        for (std::size_t k = 0; k < node.childCount; ++k) {
            const Uuid& child = node.children[k];
            const auto found = validated.slotOf(child);
            std::uint64_t& lastListed = found ? listedBy[*found] : missingListedBy[child];
            if (found) childSlot[node.childOffset + k] = static_cast<std::uint32_t>(*found);
            // If list 3 reads X, Y, X, the first X stores 3 and the second finds 3 already there,
            // so only the second is marked. The same X in list 4 finds 3 and is not a repeat.
            repeatsEarlier[node.childOffset + k] = lastListed == list;
            lastListed = list;
        }
    };
    for (const auto& rootId : rootOrder) {
        const auto rootSlot = validated.slotOf(rootId);
        if (!rootSlot) {
            issues.push_back(issue(kMissingRootNode, rootId));
            continue;
        }
        // A root listed twice, or already reached below an earlier root, is skipped without a
        // finding.
        if (visited[*rootSlot]) continue;
        enter(*rootSlot);
        while (!stack.empty()) {
            // This reference is valid only until enter() pushes a frame, which may move the
            // stack's storage; next is therefore advanced before that, and top is not used
            // afterwards.
            Frame& top = stack.back();
            const ValidatedNodes::First& node = firstNodes[top.slot];
            if (top.next == node.childCount) {
                onPath[top.slot] = 0;
                stack.pop_back();
                continue;
            }
            const std::size_t at = node.childOffset + top.next++;
            // A repeat does not end the handling of the child. With children X, X and no node X,
            // the findings are missingNode, duplicateChildEdge, missingNode, all naming the
            // parent.
            if (repeatsEarlier[at]) issues.push_back(issue(kDuplicateChildEdge, node.id));
            const std::uint32_t slot = childSlot[at];
            // onPath must be tested before visited, since a node on the path is also visited and
            // its cycle would go unreported. For A -> B -> A the finding names A, the node the
            // path returns to, not B.
            if (slot == kNoNode)
                issues.push_back(issue(kMissingNode, node.id));
            else if (onPath[slot])
                issues.push_back(issue(kNodeCycle, firstNodes[slot].id));
            else if (!visited[slot])
                enter(slot);
        }
    }

    // The dirty flag is enough for these references; only flow references are checked again
    // against the nodes.
    for (const auto& ref : refs)
        if (ref->dirty()) issues.push_back(issue(kDirtyProblemNodeRef, ref->refedNodeId(), ref->refParentId()));
    // Flows and their references lie far apart too: ask for them ahead.
    constexpr std::size_t kAhead = 8;
    for (std::size_t i = 0; i < flows.size(); ++i) {
        if (i + kAhead < flows.size()) __builtin_prefetch(flows[i + kAhead].get());
        // Reading the references of a flow touches the flow itself, so this runs 4 places ahead,
        // after the flow was asked for at 8.
        if (i + kAhead / 2 < flows.size())
            for (const auto& ref : flows[i + kAhead / 2]->refs()) __builtin_prefetch(ref.get());
        const auto& flow = flows[i];
        // References not marked dirty are accepted without a check, and a dirty one is reported
        // only if the current nodes no longer bear it out.
        for (const auto& ref : flow->refs())
            if (ref->dirty() && !isFlowRefStillValid(*flow, *ref, validated, mapping))
                issues.push_back(issue(kDirtyFlowRef, ref->refedNodeId(), std::nullopt, flow->id()));
    }
    return issues;
}

}  // namespace editor
