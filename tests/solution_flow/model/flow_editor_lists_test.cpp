/*
 * Checks the list and notice helpers the flow editor draws on: warnings filtered out of validation
 * issues, badges read from a segment graph, clues gathered for a segment or a step, and edges
 * added to a flow that has none. Inputs are built by the fixtures from small numbers. Since the
 * fixtures hand out shared records, an equality on a flow, segment or clue tests for the same
 * object, not for equal contents. The tests share no state and can run in any order.
 */
#include "flow_fixtures.h"

#include "solution_flow/model/flow_editor_lists.h"
#include "solution_flow/model/segment_graph.h"

#include <gtest/gtest.h>

namespace solution_flow::model {
namespace {

using namespace testing;

// The locator is set even when problem is left out; then only its problem is empty, as in the hint
// below.
ValidationIssue issue(const QString& message, IssueSeverity severity, std::optional<QString> problem = std::nullopt) {
    return ValidationIssue{.message = message, .severity = severity, .locator = IssueLocator{.problem = std::move(problem)}};
}

TEST(SolutionFlowEditorLists, WarningsAndTheirPrefixes) {
    // The third message already begins with the p1 prefix, and the hint is there to be filtered
    // out by severity.
    const std::vector<ValidationIssue> issues{issue(QStringLiteral("a"), IssueSeverity::warning, QStringLiteral("p1")),
                                              issue(QStringLiteral("hint"), IssueSeverity::hint),
                                              issue(QStringLiteral("题目 1：b"), IssueSeverity::warning, QStringLiteral("p1")),
                                              issue(QStringLiteral("c"), IssueSeverity::warning, QStringLiteral("p2"))};
    const auto plain = collectWarningIssues(issues);
    EXPECT_EQ(plain.messages, (QStringList{QStringLiteral("a"), QStringLiteral("题目 1：b"), QStringLiteral("c")}));
    // With the map, "a" gains the p1 prefix, the third message does not get it twice, and "c"
    // stays bare because p2 maps to an empty prefix.
    const auto prefixed =
        collectWarningIssues(issues, ProblemTitlePrefixes{{QStringLiteral("p1"), QStringLiteral("题目 1：")}, {QStringLiteral("p2"), QString()}});
    EXPECT_EQ(prefixed.messages,
              (QStringList{QStringLiteral("题目 1：a"), QStringLiteral("题目 1：b"), QStringLiteral("c")}));
    EXPECT_EQ(prefixed.issues.size(), 3u);
    EXPECT_TRUE(collectWarningIssues({}).messages.isEmpty());
}

TEST(SolutionFlowEditorLists, StructureNoticesAndBadges) {
    // Two segments without edges call for migration. One edge is enough to turn that off, even
    // edge(1, 9) whose target is not in the flow, and a single segment has nothing to link.
    EXPECT_TRUE(needsStructureMigration(*flow({.segments = {segment({.id = 1}), segment({.id = 2})}})));
    EXPECT_FALSE(needsStructureMigration(*flow({.segments = {segment({.id = 1}), segment({.id = 2})}, .edges = {edge(1, 9)}})));
    EXPECT_FALSE(needsStructureMigration(*flow({.segments = {segment({.id = 1})}})));
    EXPECT_TRUE(problemFlowHasStemHead(*flow({.segments = {segment({.id = 1, .stepKey = stemKey()}), segment({.id = 2})},
                                              .edges = chain({1, 2})})));
    // Segment 2 carries the stem key here but has a predecessor, so the flow's head is not a stem
    // segment.
    EXPECT_FALSE(problemFlowHasStemHead(*flow({.segments = {segment({.id = 1}), segment({.id = 2, .stepKey = stemKey()})},
                                               .edges = chain({1, 2})})));

    // A diamond: 1 splits into 2 and 3, which join again in 4. So 1 has no incoming and two
    // outgoing edges, and 4 the reverse.
    const auto graph = SegmentGraphIndex::build({segment({.id = 1}), segment({.id = 2}), segment({.id = 3}), segment({.id = 4})},
                                                {edge(1, 2), edge(1, 3), edge(2, 4), edge(3, 4)})
                           .graph;
    EXPECT_EQ(segmentStructureBadges(graph, id(1)), (QStringList{QStringLiteral("初始环节"), QStringLiteral("包含分支")}));
    EXPECT_EQ(segmentStructureBadges(graph, id(4)), (QStringList{QStringLiteral("最终结论"), QStringLiteral("包含合流")}));
    // An id unknown to the graph has no edges either way, so it counts as both start and end.
    EXPECT_EQ(segmentStructureBadges(graph, id(77)), (QStringList{QStringLiteral("初始环节"), QStringLiteral("最终结论")}));
    // The two numbers take the place of the graph's own counts; with one each way segment 1 earns
    // no badge.
    EXPECT_EQ(segmentStructureBadges(graph, id(1), 1, 1), QStringList{});
}

TEST(SolutionFlowEditorLists, CluesOfASegmentAndOfItsStep) {
    // Clue 50 is in the ledger twice as two separate objects, so the checks below can tell which
    // of them is returned.
    const Ledger ledger{clue({.id = 50, .linked = {1}}), clue({.id = 51, .linked = {2}}), clue({.id = 52}),
                        clue({.id = 50, .linked = {1}})};
    const Segments segments{segment({.id = 1, .stepKey = QStringLiteral("s"), .intros = std::vector{50, 52}}),
                            segment({.id = 2, .stepKey = QStringLiteral("s")}), segment({.id = 3})};
    // Segment 1 reaches 50 by link and by intro, and 52 by intro alone. The result holds 50 once,
    // as its first ledger entry, and keeps ledger order.
    const auto ofSegment = propositionsForSegment(*segments[0], ledger);
    ASSERT_EQ(ofSegment.size(), 2u);
    EXPECT_EQ(ofSegment[0], ledger[0]);
    EXPECT_EQ(ofSegment[1], ledger[2]);
    // Segments 1 and 2 share step "s", so the union is 50, 51 and 52, again without the duplicate.
    EXPECT_EQ(stepPropositions(ledger, segments, QStringLiteral("s")).size(), 3u);
    EXPECT_TRUE(propositionsForSegment(*segments[1], ledger).size() == 1u);
    EXPECT_TRUE(propositionsForSegment(*segments[0], {}).empty());
}

TEST(SolutionFlowEditorLists, MigrationConnectsSegmentsWithoutCycles) {
    const auto b = [](int n) { return segment({.id = n, .role = Role::branch}); };
    const auto m = [](int n) { return segment({.id = n, .role = Role::merge}); };
    const auto main = [](int n) { return segment({.id = n, .role = Role::main}); };
    struct Case {
        const char* name;
        Segments segments;
        // Compared in order, so a case also fixes the sequence in which edges are made.
        std::vector<QString> edges;
    };
    // Where no segment has the main role, the first one takes its place: in {m(1), m(2), b(3)}
    // segment 1 is the start, 3 branches off it and 2 collects the branch. With no branch between
    // start and merge, the two are joined by a plain next edge.
    const Case cases[] = {
        {"three mains chained", {main(1), main(2), main(3)}, {QStringLiteral("1->2:next"), QStringLiteral("2->3:next")}},
        {"main, two branches and a merge", {main(1), b(2), b(3), m(4)},
         {QStringLiteral("1->2:branch"), QStringLiteral("2->4:merge"), QStringLiteral("1->3:branch"), QStringLiteral("3->4:merge")}},
        {"without a merge", {main(1), b(2), b(3)}, {QStringLiteral("1->2:branch"), QStringLiteral("1->3:branch")}},
        // A section flow whose only segment got a parallel sibling.
        {"two branches, no main", {b(1), b(2)}, {QStringLiteral("1->2:branch")}},
        {"the merge first", {m(1), b(2)}, {QStringLiteral("1->2:branch")}},
        {"only a branch besides main and merge", {m(1), m(2), b(3)},
         {QStringLiteral("1->3:branch"), QStringLiteral("3->2:merge")}},
        {"nothing but the main", {b(1), m(2)}, {QStringLiteral("1->2:next")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto f = flow({.segments = c.segments, .kind = Kind::section});
        const auto migrated = connectUnlinkedSegments(f);
        EXPECT_EQ(edgeTexts(migrated), c.edges);
        EXPECT_FALSE(hasFlowCycle(SegmentGraphIndex::build(migrated->segments(), migrated->edges())));
        // Migration adds edges only; the segments are the same objects as before.
        EXPECT_EQ(migrated->segments(), f->segments());
    }
    const auto connected = flow({.segments = {main(1), b(2)}, .edges = chain({1, 2})});
    // A flow that already has edges comes back as the very same object.
    EXPECT_EQ(connectUnlinkedSegments(connected), connected);
}

}  // namespace
}  // namespace solution_flow::model
