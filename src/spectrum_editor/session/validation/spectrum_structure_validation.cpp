#include "spectrum_editor/session/validation/spectrum_structure_validation.h"

#include "spectrum_editor/session/cloning/problem_slot_identity.h"
#include "spectrum_editor/session/helpers/content_id_candidates.h"
#include "spectrum_editor/session/helpers/reference_ids.h"

namespace editor {

namespace {

struct IssueText {
    const char* code;
    const char* field;
    const char16_t* message;
};

constexpr IssueText kDuplicateNodeId{"duplicateNodeId", "nodes", u"题谱存在重复节点 ID，请修复结构后重试。"};
constexpr IssueText kEmptyRootOrder{"emptyRootOrder", "rootNodeOrder", u"题谱存在节点但没有根节点顺序，请修复结构后重试。"};
constexpr IssueText kMissingRootNode{"missingRootNode", "rootNodeOrder", u"根节点顺序引用了不存在的节点，请修复结构后重试。"};
constexpr IssueText kMissingNode{"missingNode", "childrenIds", u"题谱结构引用了不存在的节点，请修复后重试。"};
constexpr IssueText kNodeCycle{"nodeCycle", "childrenIds", u"题谱节点形成了循环引用，请修复结构后重试。"};
constexpr IssueText kDuplicateChildEdge{"duplicateChildEdge", "childrenIds", u"同一节点下存在重复子节点引用，请修复结构后重试。"};
constexpr IssueText kDirtyProblemNodeRef{"dirtyProblemNodeRef", "problemContentNodeRef", u"存在失效的节点引用，请重新绑定后重试。"};
constexpr IssueText kDirtyFlowRef{"dirtyFlowRef", "refs", u"途衡存在失效子题型引用，请重新绑定后重试。"};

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

ValidatedNodes::ValidatedNodes(const std::vector<NodePtr>& nodes) : nodes_(nodes) {
    byId_.reserve(nodes.size());
    for (const auto& node : nodes)
        if (byId_.emplace(node->id(), node).second) firstNodes_.push_back(node);
}

NodePtr ValidatedNodes::node(const Uuid& id) const {
    const auto at = byId_.find(id);
    return at == byId_.end() ? nullptr : at->second;
}

bool ValidatedNodes::isDirectChild(const Uuid& parentId, const Uuid& childId) const {
    if (!children_) {
        children_.emplace();
        // Every node with the parent's id lists children, as the index
        // would join them; ids that name no node are left out.
        for (const auto& node : nodes_)
            for (const auto& child : node->childrenIds())
                if (byId_.contains(child)) (*children_)[node->id()].insert(child);
    }
    const auto at = children_->find(parentId);
    return at != children_->end() && at->second.contains(childId);
}

std::optional<Uuid> ValidatedNodes::slotOwner(const QString& trimmedKey, const ProblemIdMapping& mapping) const {
    if (!owners_) {
        owners_.emplace();
        for (const auto& node : firstNodes_)
            for (const auto& problem : node->problems()) {
                const auto contentId = ProblemSlotIdentity::contentIdOf(*problem);
                if (!contentId) continue;
                const auto candidates =
                    mapping.empty() ? std::vector<QString>{*contentId} : contentIdCandidates(mapping, *contentId);
                for (const auto& candidate : candidates) {
                    const QString key = candidate.trimmed();
                    if (!owners_->contains(key)) owners_->insert(key, node->id());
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
    if (flow.scopeKind() == models::SolutionFlowScopeKind::section) return parseUuidText(key.toLower());
    return nodes.slotOwner(key, mapping);
}

bool isFlowRefStillValid(const models::SolutionFlow& flow, const models::SolutionFlowNodeRef& ref,
                         const ValidatedNodes& nodes, const ProblemIdMapping& mapping) {
    const auto owner = findFlowOwnerNodeId(flow, nodes, mapping);
    if (!owner || !nodes.node(*owner)) return false;
    if (!nodes.isDirectChild(*owner, ref.refedNodeId())) return false;
    for (const auto& segment : flow.segments()) {
        if (segment->id() != ref.refParentSegmentId()) continue;
        for (const auto& claim : segment->matchClaims())
            if (claim->targetSubtypeNodeId() == ref.refedNodeId()) return true;
    }
    return false;
}

std::vector<IssuePtr> validateSpectrumStructure(const std::vector<NodePtr>& nodes, const IdSet& stagingIds,
                                                const std::vector<ContentRefPtr>& refs,
                                                const ProblemIdMapping& mapping, const IdSet& removedIds,
                                                const std::vector<Uuid>& rootOrder,
                                                const std::vector<FlowPtr>& flows) {
    std::vector<IssuePtr> issues;
    const ValidatedNodes validated(nodes);
    {
        std::unordered_set<Uuid> seen;
        for (const auto& node : nodes)
            if (!seen.insert(node->id()).second) issues.push_back(issue(kDuplicateNodeId, node->id()));
    }

    const bool anyLive = std::any_of(nodes.begin(), nodes.end(), [&](const NodePtr& node) {
        return !removedIds.contains(node->id()) && !stagingIds.contains(node->id());
    });
    if (anyLive && rootOrder.empty()) issues.push_back(issue(kEmptyRootOrder, std::nullopt));

    // The depth-first walk, with the recursion's frames on the heap.
    struct Frame {
        NodePtr node;
        std::size_t next = 0;
        std::uint64_t token = 0;
    };
    std::unordered_set<Uuid> visited;
    std::unordered_set<Uuid> onPath;
    std::unordered_map<Uuid, std::uint64_t> seenUnder;  // child id -> token of the frame that listed it last
    std::uint64_t tokens = 0;
    std::vector<Frame> stack;
    const auto visit = [&](const Uuid& id, const std::optional<Uuid>& parent) {
        const NodePtr node = validated.node(id);
        if (!node) {
            issues.push_back(issue(kMissingNode, parent));
            return;
        }
        if (onPath.contains(id)) {
            issues.push_back(issue(kNodeCycle, id));
            return;
        }
        if (!visited.insert(id).second) return;
        onPath.insert(id);
        stack.push_back({node, 0, ++tokens});
    };
    for (const auto& rootId : rootOrder) {
        if (!validated.node(rootId)) {
            issues.push_back(issue(kMissingRootNode, rootId));
            continue;
        }
        visit(rootId, std::nullopt);
        while (!stack.empty()) {
            Frame& top = stack.back();
            const auto& children = top.node->childrenIds();
            if (top.next == children.size()) {
                onPath.erase(top.node->id());
                stack.pop_back();
                continue;
            }
            const Uuid child = children[top.next++];
            const Uuid parentId = top.node->id();
            auto& lastSeen = seenUnder[child];
            if (lastSeen == top.token) issues.push_back(issue(kDuplicateChildEdge, parentId));
            lastSeen = top.token;
            visit(child, parentId);
        }
    }

    for (const auto& ref : refs)
        if (ref->dirty()) issues.push_back(issue(kDirtyProblemNodeRef, ref->refedNodeId(), ref->refParentId()));
    for (const auto& flow : flows)
        for (const auto& ref : flow->refs())
            if (ref->dirty() && !isFlowRefStillValid(*flow, *ref, validated, mapping))
                issues.push_back(issue(kDirtyFlowRef, ref->refedNodeId(), std::nullopt, flow->id()));
    return issues;
}

}  // namespace editor
