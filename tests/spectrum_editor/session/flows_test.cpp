/*
 * Tests how solution flows are turned into a graph, normalised, searched for their head and
 * checked before a save. The builders below make small flows from numbered segments and edges, and
 * each test compares the result with values worked out by hand. Tests that normalise hold a
 * ScopedFlowLogic, whose logic object counts the calls it gets and lets a test script the
 * validation. The last test takes the registered logic away and has to put it back.
 */
#include "spectrum_editor/session/flows/default_solution_flow.h"
#include "spectrum_editor/session/flows/solution_flow_graph.h"
#include "spectrum_editor/session/flows/solution_flow_head.h"
#include "spectrum_editor/session/flows/solution_flow_normalization.h"
#include "spectrum_editor/session/flows/solution_flow_save_check.h"

#include "fixtures.h"
#include "platform/core/failure.h"
#include "scripted_flow_logic.h"

#include <gtest/gtest.h>

namespace editor {
namespace {

using namespace testing;
using models::SolutionFlowScopeKind;
using models::SolutionSegmentEdgeType;
using models::SolutionSegmentRole;

SegmentPtr segment(int n, SolutionSegmentRole role = SolutionSegmentRole::branch) {
    return models::SolutionSegment::create(
        {.id = id(n), .role = role, .matchClaims = std::vector<models::Ptr<models::SolutionMatchClaim>>{}});
}

// Edges start out as next, whatever the shape of the flow, so any other type seen after
// normalisation was set there.
EdgePtr edge(int from, int to) {
    return models::SolutionSegmentEdge::create(
        {.fromSegmentId = id(from), .toSegmentId = id(to), .edgeType = SolutionSegmentEdgeType::next});
}

// The id id(900) and the reference "ref" are fixed; tests below read them back, the reference also
// as the label of a fix record.
FlowPtr flowOf(std::vector<SegmentPtr> segments, std::vector<EdgePtr> edges,
               SolutionFlowScopeKind kind = SolutionFlowScopeKind::problem) {
    return models::SolutionFlow::create({.id = id(900),
                                         .scopeKind = kind,
                                         .scopeRefId = QStringLiteral("ref"),
                                         .segments = std::move(segments),
                                         .edges = std::move(edges),
                                         .refs = std::vector<models::Ptr<models::SolutionFlowNodeRef>>{}});
}

TEST(SolutionFlowGraphTest, KeepsTheFirstEdgeOfAPairBetweenSegmentsOfTheFlow) {
    // Of the five edges the second repeats 1 → 2 and the third leads to 9, which is no segment
    // here. That leaves 1 → 2, 1 → 3 and 3 → 2.
    const auto graph = SolutionFlowGraph::build({segment(1), segment(2), segment(3)},
                                                {edge(1, 2), edge(1, 2), edge(2, 9), edge(1, 3), edge(3, 2)});
    ASSERT_EQ(graph.edges.size(), 3u);
    EXPECT_EQ(graph.inDegreeOf(id(2)), 2);
    EXPECT_EQ(graph.outDegreeOf(id(1)), 2);
    EXPECT_EQ(graph.inDegreeOf(id(1)), 0);  // every segment has its degree
    // A degree of 0 does not show whether the segment has an entry, so this looks into the map
    // itself.
    EXPECT_TRUE(graph.inDegree.contains(id(1)));
    // The one edge leaving 2 went to the unknown 9 and must not show up here either.
    EXPECT_EQ(graph.outgoingOf(id(2)).size(), 0u);
    EXPECT_EQ(graph.incomingOf(id(2)).size(), 2u);
}

TEST(SolutionFlowNormalizationTest, EdgesAreRetypedAndOnlyTheStartStaysMain) {
    ScopedFlowLogic scoped;
    // 1 → {2, 3}, 2 → 4, 3 → 4: a fork and a merge; 3 was a second main, 4 a
    // merge.
    const auto input = flowOf({segment(1, SolutionSegmentRole::branch), segment(2),
                               segment(3, SolutionSegmentRole::main), segment(4, SolutionSegmentRole::merge)},
                              {edge(1, 2), edge(1, 3), edge(2, 4), edge(3, 4), edge(3, 4), edge(4, 77)});
    const auto flow = normalizeSolutionFlow(input);

    // The repeated 3 → 4 and the edge to the unknown 77 are gone, which leaves four. The edges out
    // of 1 are branches because 1 has two of them; the edges into 4 are merges because 4 receives
    // two.
    std::vector<SolutionSegmentEdgeType> types;
    for (const auto& e : flow->edges()) types.push_back(e->edgeType());
    EXPECT_EQ(types, (std::vector{SolutionSegmentEdgeType::branch, SolutionSegmentEdgeType::branch,
                                  SolutionSegmentEdgeType::merge, SolutionSegmentEdgeType::merge}));
    // Segment 1 has no incoming edge and is raised to main. Segment 3 loses its main role and
    // segment 4 its merge role, as neither is the start.
    std::vector<SolutionSegmentRole> roles;
    for (const auto& s : flow->segments()) roles.push_back(s->role());
    EXPECT_EQ(roles, (std::vector{SolutionSegmentRole::main, SolutionSegmentRole::branch, SolutionSegmentRole::branch,
                                  SolutionSegmentRole::branch}));
    EXPECT_EQ(flow->id(), input->id());
    EXPECT_EQ(scoped.logic->embedPasses, 1);
    EXPECT_EQ(scoped.logic->ledgerRepairs, 1);

    (void)normalizeSolutionFlow(input, false);
    // Read after both calls, so just one of the two has pruned the ledger.
    EXPECT_EQ(scoped.logic->ledgerPrunes, 1);
}

TEST(SolutionFlowNormalizationTest, StartSegmentAndUnchangedFlows) {
    ScopedFlowLogic scoped;
    // A cycle: no segment without incoming edges, so the first starts.
    const auto cycle = normalizeSolutionFlow(flowOf({segment(1), segment(2)}, {edge(1, 2), edge(2, 1)}));
    EXPECT_EQ(cycle->segments()[0]->role(), SolutionSegmentRole::main);
    EXPECT_EQ(cycle->segments()[1]->role(), SolutionSegmentRole::branch);

    // The start is the first without incoming edges, wherever it stands.
    const auto later = normalizeSolutionFlow(flowOf({segment(1), segment(2)}, {edge(2, 1)}));
    // The segments keep their order: 2 is the start but still stands at index 1.
    EXPECT_EQ(later->segments()[1]->role(), SolutionSegmentRole::main);

    const auto normal = flowOf({segment(1, SolutionSegmentRole::main), segment(2)}, {edge(1, 2)});
    // Compares the pointers, not the fields: a flow that is already normal must come back as the
    // same object, so that callers can tell that nothing changed.
    EXPECT_EQ(normalizeSolutionFlow(normal), normal);
}

TEST(SolutionFlowNormalizationTest, AFlowWithoutSegmentsBecomesTheDefaultFlowOfItsScope) {
    ScopedFlowLogic scoped;
    const auto empty = flowOf({}, {});
    const auto flow = normalizeSolutionFlow(empty);
    // The replacement is a new flow with an id of its own; scope kind and reference are carried
    // over from the empty one.
    EXPECT_NE(flow->id(), empty->id());
    EXPECT_EQ(flow->scopeKind(), SolutionFlowScopeKind::problem);
    EXPECT_EQ(flow->scopeRefId(), QStringLiteral("ref"));
    // An ASSERT rather than an EXPECT, since the next line indexes the first segment.
    ASSERT_EQ(flow->segments().size(), 1u);
    const auto& only = *flow->segments()[0];
    EXPECT_EQ(only.role(), SolutionSegmentRole::main);
    EXPECT_EQ(only.type(), models::SolutionSegmentType::logical);
    EXPECT_TRUE(only.stepKey()->startsWith(QStringLiteral("stem-analysis:")));
    EXPECT_TRUE(isStemAnalysisSegment(*flow, only));

    // The stem analysis key belongs to the problem scope. A section's default segment has a step
    // key too, but without that prefix, so it does not count as a stem analysis.
    const auto section = defaultSolutionFlow(SolutionFlowScopeKind::section, QStringLiteral("s"));
    EXPECT_FALSE(section->segments()[0]->stepKey()->startsWith(QStringLiteral("stem-analysis:")));
    EXPECT_FALSE(isStemAnalysisSegment(*section, *section->segments()[0]));
}

TEST(SolutionFlowHeadTest, TheHeadIsTheOnlySegmentWithoutIncomingEdgesFromInside) {
    // The edge from 9 comes from outside the flow and does not count as incoming, so 1 stays the
    // head. Two candidates, as in the next line, or none, as in a cycle, give no head;
    // normalisation in contrast picks the first segment of a cycle.
    EXPECT_EQ(solutionFlowHeadOrder(*flowOf({segment(1), segment(2)}, {edge(1, 2), edge(9, 1)})), id(1));
    EXPECT_FALSE(solutionFlowHeadOrder(*flowOf({segment(1), segment(2)}, {})));
    EXPECT_FALSE(solutionFlowHeadOrder(*flowOf({segment(1), segment(2)}, {edge(1, 2), edge(2, 1)})));
}

TEST(SolutionFlowSaveCheckTest, MustFixMessagesBlockAndWarningsComeFromTheNormalisedFlow) {
    ScopedFlowLogic scoped;
    std::vector<std::optional<std::unordered_set<Uuid>>> childIdsSeen;
    // Before normalisation a flow reports "a"; after, "a" and "b" and a
    // warning. A flow with one segment reports nothing.
    scoped.logic->validate = [&](const FlowPtr& flow, const std::optional<std::unordered_set<Uuid>>& children,
                                 bool tokens) {
        EXPECT_FALSE(tokens);
        childIdsSeen.push_back(children);
        SolutionFlowCheckReport report;
        if (flow->segments().size() < 2) return report;
        // The role tells the two passes apart: the two-segment flows below are built with branch
        // segments throughout, and normalisation makes the first one main.
        const bool normalised = flow->segments()[0]->role() == SolutionSegmentRole::main;
        report.mustFix.push_back({.message = QStringLiteral("a")});
        if (normalised) {
            report.mustFix.push_back({.message = QStringLiteral("b")});
            report.issueReport.issues.push_back({.message = QStringLiteral("提示")});
        }
        return report;
    };
    const auto bad = flowOf({segment(1), segment(2)}, {edge(1, 2)});
    // Shares its segments, edges and refs with the first flow, so it reports the same messages
    // under another id and scope.
    const auto badToo = models::SolutionFlow::create({.id = id(901),
                                                      .scopeKind = SolutionFlowScopeKind::section,
                                                      .scopeRefId = QStringLiteral("sec"),
                                                      .segments = bad->segments(),
                                                      .edges = bad->edges(),
                                                      .refs = bad->refs()});
    const auto fine = flowOf({segment(3, SolutionSegmentRole::main)}, {});
    const std::unordered_set<Uuid> children{id(5)};

    // The callback names a flow for the fix records. It has a name for sections alone; for the
    // problem flow it returns nothing and the label falls back to the scope reference, "ref".
    const auto check = SolutionFlowSaveCheck::build({.childNodeIds = children}, {bad, fine, badToo},
                                                    [](const models::SolutionFlow& flow) -> std::optional<QString> {
                                                        if (flow.scopeKind() == SolutionFlowScopeKind::section)
                                                            return QStringLiteral("精讲");
                                                        return std::nullopt;
                                                    });
    EXPECT_TRUE(check.isBlocking());
    EXPECT_TRUE(check.hasWarnings());
    // Both faulty flows report "a" and "b", yet each text is listed once here, while the fix
    // records keep the messages per flow.
    EXPECT_EQ(check.mustFix, (std::vector{QStringLiteral("a"), QStringLiteral("b")}));
    EXPECT_EQ(check.warnings, std::vector{QStringLiteral("提示")});
    ASSERT_EQ(check.fixRecords.size(), 2u);
    EXPECT_EQ(check.fixRecords[0].label, QStringLiteral("ref"));
    EXPECT_EQ(check.fixRecords[1].label, QStringLiteral("精讲"));
    EXPECT_EQ(check.fixRecords[1].messages, (std::vector{QStringLiteral("a"), QStringLiteral("b")}));
    ASSERT_EQ(check.flows.size(), 3u);
    // The flow without faults was normal already, so the same object is handed back at its old
    // position.
    EXPECT_EQ(check.flows[1], fine);
    // Has to run before the single-flow check further down, which passes no child ids and adds its
    // own entries to the list.
    for (const auto& seen : childIdsSeen) EXPECT_EQ(seen, std::optional(children));

    const auto none = SolutionFlowSaveCheck::build({}, {});
    EXPECT_TRUE(none.flows.empty() && none.mustFix.empty() && none.warnings.empty() && none.fixRecords.empty());
    const auto single = SolutionFlowSaveCheck::build({}, {fine});
    EXPECT_FALSE(single.isBlocking());
    // Each flow is validated before and after normalisation: three flows make 6 calls, the empty
    // list none, and the single flow 2 more.
    EXPECT_EQ(childIdsSeen.size(), 8u);  // one flow still runs the full check
}

TEST(SolutionFlowLogicTest, WithoutARegisteredLogicACallNamesTheMissingService) {
    // Registering hands back the logic that was there before. It is kept so that the last line can
    // restore it for the tests that follow in the same process.
    const auto previous = registerSolutionFlowLogic(nullptr);
    try {
        (void)normalizeSolutionFlow(flowOf({segment(1)}, {}));
        FAIL() << "normalised";
    } catch (const platform::StateError& error) {
        EXPECT_TRUE(error.message().contains(QStringLiteral("SolutionFlowLogic")));
    }
    registerSolutionFlowLogic(previous);
}

}  // namespace
}  // namespace editor
