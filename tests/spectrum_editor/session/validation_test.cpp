/*
 * Pins the findings of the structure check over nodes, root order, content references and solution
 * flows. Most tests reduce each issue to its code and node id and compare whole lists, so the
 * order of the findings is part of what is tested. Duplicate ids come first, then what the walk
 * from the roots meets, then dirty references. Bad shapes must come out as findings, not as
 * exceptions or endless walks.
 */
#include "spectrum_editor/session/validation/spectrum_structure_validation.h"

#include "fixtures.h"

#include <gtest/gtest.h>

namespace editor {
namespace {

using namespace testing;
using models::SolutionFlowScopeKind;

// The part of an issue that most tests compare. The stream operator lets a failed comparison print
// readable findings.
struct Finding {
    QString code;
    std::optional<Uuid> nodeId;

    friend bool operator==(const Finding&, const Finding&) = default;
    friend std::ostream& operator<<(std::ostream& out, const Finding& f) {
        return out << f.code.toStdString() << "(" << (f.nodeId ? f.nodeId->toUtf8() : "none") << ")";
    }
};

std::vector<Finding> findingsOf(const std::vector<IssuePtr>& issues) {
    std::vector<Finding> result;
    for (const auto& issue : issues) result.push_back({issue->code(), issue->nodeId()});
    return result;
}

// Puts the arguments most cases vary first and defaults the rest; the checked function takes them
// in a different order.
std::vector<Finding> validate(const std::vector<NodePtr>& nodes, const std::vector<Uuid>& rootOrder,
                              const std::vector<ContentRefPtr>& refs = {}, const std::vector<FlowPtr>& flows = {},
                              const IdSet& staged = {}, const IdSet& removed = {},
                              const ProblemIdMapping& mapping = {}) {
    return findingsOf(validateSpectrumStructure(nodes, staged, refs, mapping, removed, rootOrder, flows));
}

// No node number stands for a finding that belongs to no single node, such as emptyRootOrder.
Finding f(const char* code, std::optional<int> node) {
    return {QString::fromLatin1(code), node ? std::optional(id(*node)) : std::nullopt};
}

// The content is the parent side of the reference and the node is its target. The reference's own
// id is random, as no finding depends on it.
ContentRefPtr contentRef(int content, int referenced, bool dirty) {
    return models::ProblemContentNodeRef::create(
        {.id = Uuid::v4(), .refParentId = id(content), .refedNodeId = id(referenced), .dirty = dirty});
}

// A problem flow of content 50 whose segment claims node `claimed` and holds
// a dirty reference to `referenced`.
FlowPtr flowWithDirtyRef(const QString& scopeRefId, int referenced, int claimed,
                         SolutionFlowScopeKind kind = SolutionFlowScopeKind::problem) {
    // The segment and the reference share this id. That link is what lets the check look for a
    // claim in the very segment the dirty reference belongs to.
    const Uuid segment = id(700);
    auto claim = models::SolutionMatchClaim::create(
        {.targetSubtypeNodeId = id(claimed), .stages = std::vector<models::Ptr<models::SolutionEvidenceStage>>{}});
    return models::SolutionFlow::create(
        {.id = id(800),
         .scopeKind = kind,
         .scopeRefId = scopeRefId,
         .segments = std::vector{models::SolutionSegment::create(
             {.id = segment, .role = models::SolutionSegmentRole::main, .matchClaims = std::vector{claim}})},
         .edges = std::vector<EdgePtr>{},
         .refs = std::vector{models::SolutionFlowNodeRef::create({.flowId = id(800),
                                                                  .ownerNodeId = id(1),
                                                                  .refParentSegmentId = segment,
                                                                  .refedNodeId = id(referenced),
                                                                  .dirty = true})}});
}

TEST(StructureValidationTest, ASoundTreeHasNoFindings) {
    // Node 3 hangs under both 1 and 2: sharing a child is allowed.
    EXPECT_TRUE(validate({node(1, {2, 3}), node(2, {3}), node(3)}, ids({1})).empty());
}

TEST(StructureValidationTest, FindingsOfEachShape) {
    struct Case {
        const char* name;
        std::vector<NodePtr> nodes;
        std::vector<Uuid> rootOrder;
        std::vector<Finding> findings;
    };
    // The walk goes depth first, so a child's findings come before those of later siblings. In {9,
    // 3, 9} the first 9 is missing under 1, node 3 then reports its own missing 9, and the last 9
    // counts as a repeat and as missing again. In the first case the second node 1 lists 9, yet no
    // missingNode appears, because its child list is not read.
    const Case cases[] = {
        {"a repeated id, once; the walk uses the first node",
         {node(1, {2}), node(2), node(1, {9})},
         ids({1}),
         {f("duplicateNodeId", 1)}},
        {"live nodes without a root order", {node(1)}, {}, {f("emptyRootOrder", std::nullopt)}},
        {"a root order entry without a node", {node(1)}, ids({1, 5}), {f("missingRootNode", 5)}},
        {"a child without a node names the parent", {node(1, {2, 9}), node(2)}, ids({1}), {f("missingNode", 1)}},
        {"a cycle names the node met again", {node(1, {2}), node(2, {1})}, ids({1}), {f("nodeCycle", 1)}},
        {"a repeated child, walked once",
         {node(1, {2, 2}), node(2, {9})},
         ids({1}),
         {f("missingNode", 2), f("duplicateChildEdge", 1)}},
        // The walk goes down between the two occurrences, through a node
        // that lists the same child: the repeat still counts.
        {"a repeat after a descendant listed the same child",
         {node(1, {2, 3, 2}), node(2), node(3, {2})},
         ids({1}),
         {f("duplicateChildEdge", 1)}},
        {"a repeated missing child after a descendant listed it",
         {node(1, {9, 3, 9}), node(3, {9})},
         ids({1}),
         {f("missingNode", 1), f("missingNode", 3), f("duplicateChildEdge", 1), f("missingNode", 1)}},
        {"a root named twice is visited once", {node(1)}, ids({1, 1}), {}},
        {"a shared child is no finding", {node(1, {2, 3}), node(2, {4}), node(3, {4}), node(4)}, ids({1}), {}},
    };
    for (const auto& c : cases) EXPECT_EQ(validate(c.nodes, c.rootOrder), c.findings) << c.name;
}

TEST(StructureValidationTest, WalkFindingsInterleaveInWalkOrder) {
    // 1 → {2, 9, 2}; 2 → {1}; root order 1, 8.
    const auto findings = validate({node(1, {2, 9, 2}), node(2, {1}), node(1)}, ids({1, 8}),
                                   {contentRef(50, 2, true), contentRef(51, 2, false)});
    // The duplicate is reported before the walk. From 1 the walk enters 2, whose child 1 is still
    // on the path, a cycle; back in 1, 9 is missing and the second 2 is a repeat. Root 8 follows,
    // and the dirty reference comes last. The clean reference of content 51 gives nothing.
    const std::vector<Finding> expected{f("duplicateNodeId", 1), f("nodeCycle", 1),
                                        f("missingNode", 1),     f("duplicateChildEdge", 1),
                                        f("missingRootNode", 8), f("dirtyProblemNodeRef", 2)};
    EXPECT_EQ(findings, expected);
}

TEST(StructureValidationTest, DetachedNodesNeedNoRootOrder) {
    // Node 1 is staged and node 2 removed, so no live node is left that would need a root.
    EXPECT_TRUE(validate({node(1), node(2)}, {}, {}, {}, IdSet::of(ids({1})), IdSet::of(ids({2}))).empty());
    // Without the removal node 2 is live, and the empty order is a finding again.
    EXPECT_EQ(validate({node(1), node(2)}, {}, {}, {}, IdSet::of(ids({1}))),
              std::vector{f("emptyRootOrder", std::nullopt)});
}

TEST(StructureValidationTest, ADirtyProblemReferenceNamesItsNodeAndContent) {
    // Node 7 is not in the node list; a dirty reference is reported whether or not its target
    // exists.
    const auto issues = validateSpectrumStructure({node(1)}, {}, {contentRef(50, 7, true)}, {}, {}, ids({1}), {});
    ASSERT_EQ(issues.size(), 1u);
    const auto& issue = *issues.front();
    EXPECT_EQ(issue.code(), QStringLiteral("dirtyProblemNodeRef"));
    EXPECT_EQ(issue.message(), QStringLiteral("存在失效的节点引用，请重新绑定后重试。"));
    EXPECT_EQ(issue.severity(), QStringLiteral("hard"));
    EXPECT_EQ(issue.source(), QStringLiteral("client"));
    EXPECT_EQ(issue.field(), QStringLiteral("problemContentNodeRef"));
    // The node comes from the reference's target and the content from its parent side. There is no
    // flow id, since the reference does not belong to a flow.
    EXPECT_EQ(issue.nodeId(), id(7));
    EXPECT_EQ(issue.problemContentId(), id(50));
    EXPECT_FALSE(issue.flowId());
}

TEST(StructureValidationTest, ADirtyFlowReferenceHoldsWhileItsChildIsClaimed) {
    // Node 1 owns content 50 and has child 2.
    const std::vector<NodePtr> nodes{problemNode(1, {problem(50)}, {2}), node(2), node(3)};
    // Node 3 is a root of its own, so it exists without being a child of node 1, which the third
    // case relies on.
    const std::vector<Uuid> roots = ids({1, 3});
    struct Case {
        const char* name;
        FlowPtr flow;
        bool finding;
    };
    // A dirty flow reference is let through if the flow's owner is found, the target is a child of
    // that owner, and the segment claims the same target. Content 50 leads to node 1 with child 2,
    // so 2 claimed as 2 passes, while target 3 fails as no child and claim 3 fails as another
    // node. Content 51 has no owner. A section scope names its owner node directly, upper-case
    // letters included, and x is no id at all.
    const Case cases[] = {
        {"child claimed by its segment", flowWithDirtyRef(id(50).toString(), 2, 2), false},
        {"scope id with blanks", flowWithDirtyRef(QStringLiteral("  ") + id(50).toString(), 2, 2), false},
        {"not a child of the owner", flowWithDirtyRef(id(50).toString(), 3, 3), true},
        {"claimed node differs", flowWithDirtyRef(id(50).toString(), 2, 3), true},
        {"no owner", flowWithDirtyRef(id(51).toString(), 2, 2), true},
        {"section flow owned by node 1",
         flowWithDirtyRef(id(1).toString().toUpper(), 2, 2, SolutionFlowScopeKind::section), false},
        {"section flow with a bad id", flowWithDirtyRef(QStringLiteral("x"), 2, 2, SolutionFlowScopeKind::section),
         true},
    };
    for (const auto& c : cases) {
        const auto issues = validateSpectrumStructure(nodes, {}, {}, {}, {}, roots, {c.flow});
        // Stops the test on a wrong count, so that front() below is never called on an empty list.
        ASSERT_EQ(issues.size(), c.finding ? 1u : 0u) << c.name;
        if (c.finding) {
            EXPECT_EQ(issues.front()->code(), QStringLiteral("dirtyFlowRef")) << c.name;
            EXPECT_EQ(issues.front()->flowId(), id(800)) << c.name;
            EXPECT_EQ(issues.front()->field(), QStringLiteral("refs")) << c.name;
        }
    }
}

TEST(StructureValidationTest, AFlowKeyedByATemporaryIdFindsItsOwnerThroughTheMapping) {
    const std::vector<NodePtr> nodes{problemNode(1, {problem(50)}, {2}), node(2)};
    // The flow's scope holds the temporary key, which the mapping turns into content 50, and that
    // leads to owner node 1.
    const ProblemIdMapping mapping({{QStringLiteral("temp-a"), id(50)}});
    const auto flow = flowWithDirtyRef(QStringLiteral("temp-a"), 2, 2);
    EXPECT_TRUE(validateSpectrumStructure(nodes, {}, {}, mapping, {}, ids({1}), {flow}).empty());
    // Without the mapping the key finds no owner, so the same dirty reference becomes a finding.
    EXPECT_EQ(validateSpectrumStructure(nodes, {}, {}, {}, {}, ids({1}), {flow}).size(), 1u);
}

// A dangling child used to end the synchronisation with the index's raw
// error when a dirty flow reference was checked; it is a finding now.
TEST(StructureValidationTest, ADanglingChildWithADirtyFlowReferenceGivesFindingsAndNeverThrows) {
    // Node 1 lists child 9, for which there is no node. Building the strict index over these nodes
    // would throw.
    const std::vector<NodePtr> nodes{problemNode(1, {problem(50)}, {2, 9}), node(2)};
    std::vector<IssuePtr> issues;
    ASSERT_NO_THROW(issues = validateSpectrumStructure(
                        nodes, {}, {}, {}, {}, ids({1}),
                        {flowWithDirtyRef(id(50).toString(), 2, 2), flowWithDirtyRef(id(50).toString(), 9, 9)}));
    // The first flow passes, since 2 exists, is a child and is claimed. The second is listed and
    // claimed in the same way, but 9 has no node, so its reference stays a finding after the
    // walk's missingNode.
    EXPECT_EQ(findingsOf(issues), (std::vector{f("missingNode", 1), f("dirtyFlowRef", 9)}));
}

TEST(StructureValidationTest, HostileShapesFinishWithoutExhaustingTheStack) {
    // Deep enough that a walk using one nested call per level would risk running out of stack.
    constexpr int kDepth = 100000;
    std::vector<NodePtr> chain;
    chain.reserve(kDepth);
    // Each node lists the next, and the last lists node 0. The walk therefore holds the full chain
    // as its current path when it meets 0 again, and reports that node once.
    for (int i = 0; i < kDepth; ++i) chain.push_back(nodeWithChildren(i, {id(i + 1 < kDepth ? i + 1 : 0)}));
    // The chain closes back onto its first node: one cycle at the end.
    EXPECT_EQ(validate(chain, ids({0})), std::vector{f("nodeCycle", 0)});
}

}  // namespace
}  // namespace editor
