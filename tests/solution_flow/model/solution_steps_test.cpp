/*
 * Checks how a flow turns into an ordered list of steps and how these are named. The graph index
 * comes first, with duplicate and dangling edges dropped, then the collapsing of merge segments
 * without content, then the grouping into steps, and last the labels built on that grouping. Small
 * flows are written inline, while the diamond and merge chain shapes are loaded by name and used
 * by several tests. Ids are reduced to plain numbers so that the expected values stay readable.
 */
#include "flow_fixtures.h"

#include "solution_flow/model/segment_graph.h"
#include "solution_flow/model/solution_steps.h"

#include <gtest/gtest.h>

namespace solution_flow::model {
namespace {

using namespace testing;

// The outer list is the order of the steps, and each inner list holds the segments that share one
// step.
std::vector<std::vector<int>> stepNumbers(const models::SolutionFlow& f) {
    std::vector<std::vector<int>> out;
    for (const auto& step : computeSolutionSteps(f)) {
        out.emplace_back();
        for (const auto& s : step) out.back().push_back(numberOf(s->id()));
    }
    return out;
}

// The ordered map makes the comparison independent of the order in which the labels are stored.
std::map<int, QString> labelsByNumber(const StepLabels& labels) {
    std::map<int, QString> out;
    for (const auto& [segmentId, label] : labels) out[numberOf(segmentId)] = label;
    return out;
}

TEST(SolutionFlowGraph, IndexKeepsEveryIdAndTheFirstOfDuplicateEdges) {
    // The edge 2->77 is dropped because no segment has the number 77, and the second 1->2 because
    // its pair of ends is already there.
    const auto index = SegmentGraphIndex::build({segment({.id = 1}), segment({.id = 2}), segment({.id = 3})},
                                                {edge(1, 2), edge(1, 2, EdgeType::branch), edge(2, 77)});
    EXPECT_EQ(index.segmentIds, ids({1, 2, 3}));
    EXPECT_EQ(edgeTexts(index.edges()), std::vector<QString>{QStringLiteral("1->2:next")});
    EXPECT_EQ(index.graph.inDegreeOf(id(3)), 0);
    // A degree of 0 alone would not show that segment 3, which no edge touches, has an entry.
    EXPECT_TRUE(index.graph.inDegree.contains(id(3)));  // every segment has an entry
    EXPECT_FALSE(hasFlowCycle(index));
    EXPECT_TRUE(hasFlowCycle(SegmentGraphIndex::build({segment({.id = 1}), segment({.id = 2})}, {edge(1, 2), edge(2, 1)})));
}

TEST(SolutionFlowGraph, CollapseJoinsAcrossEmptyMerges) {
    struct Case {
        const char* name;
        FlowPtr flow;
        std::vector<int> segments;
        std::vector<QString> edges;
    };
    // A merge segment with no claims, text or introduced clues is what counts as empty.
    const auto merge = [](int n) { return segment({.id = n, .role = Role::merge}); };
    // A removed merge passes its incoming paths on to what it led to: 1->10->2 becomes 1->2.
    // Merges 10 and 11 point at each other, so the walk must stop at one already visited and still
    // find 1->2 once. A merge with nothing kept above it leaves no edge behind, and 1->10->1 would
    // only give 1->1, which is dropped.
    const Case cases[] = {
        {"one empty merge", flow({.segments = {segment({.id = 1}), merge(10), segment({.id = 2})}, .edges = chain({1, 10, 2})}),
         {1, 2}, {QStringLiteral("1->2:next")}},
        {"a chain of them", loadFlow(QStringLiteral("merge_chain")), {1, 2, 5}, {QStringLiteral("1->2:next")}},
        {"no kept neighbour upstream",
         flow({.segments = {merge(10), segment({.id = 2})}, .edges = chain({10, 2})}), {2}, {}},
        {"a merge on a cycle of merges",
         flow({.segments = {segment({.id = 1}), merge(10), merge(11), segment({.id = 2})},
               .edges = {edge(1, 10), edge(10, 11), edge(11, 10), edge(11, 2)}}),
         {1, 2}, {QStringLiteral("1->2:next")}},
        {"u -> merge -> u makes no self-loop",
         flow({.segments = {segment({.id = 1}), merge(10)}, .edges = {edge(1, 10), edge(10, 1)}}), {1}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto collapsed = collapseEmptyMergeSegments(c.flow);
        std::vector<int> kept;
        for (const auto& s : collapsed->segments()) kept.push_back(numberOf(s->id()));
        EXPECT_EQ(kept, c.segments);
        EXPECT_EQ(edgeTexts(collapsed), c.edges);
    }
}

TEST(SolutionFlowGraph, CollapseHandsBackAFlowWithoutEmptyMerges) {
    // The claim gives merge 10 content, so it has to stay.
    const auto withClaim = flow({.segments = {segment({.id = 1}), segment({.id = 10, .role = Role::merge, .claims = {claim({})}}),
                                              segment({.id = 2})},
                                 .edges = chain({1, 10, 2})});
    // With nothing to collapse, the flow passed in is itself returned and not an equal copy.
    EXPECT_EQ(collapseEmptyMergeSegments(withClaim), withClaim);
    // Blank in every form, and not blank.
    struct Case {
        std::optional<QString> text;
        bool blank;
    };
    // The text may be plain or a JSON op list. Whitespace inserts and an op without an insert are
    // blank, but an embed counts as content even with no words around it.
    const Case cases[] = {{std::nullopt, true},
                          {QStringLiteral("  "), true},
                          {QStringLiteral("[]"), true},
                          {QStringLiteral("{\"ops\":[{\"insert\":\" \\n\"},{\"attributes\":{}}]}"), true},
                          {QStringLiteral("plain words"), false},
                          {delta({50}), false}};
    for (const auto& c : cases)
        EXPECT_EQ(isEmptyMergeSegment(*segment({.id = 10, .role = Role::merge, .narrative = c.text})), c.blank)
            << c.text.value_or(QStringLiteral("null")).toStdString();
    // An introduced clue alone is enough to keep a merge, since collapsing it would lose that
    // introduction.
    EXPECT_FALSE(isEmptyMergeSegment(*segment({.id = 10, .role = Role::merge, .intros = std::vector{50}})));
}

TEST(SolutionFlowSteps, StepsOfTheEdgeCases) {
    struct Case {
        const char* name;
        FlowPtr flow;
        std::vector<std::vector<int>> steps;
    };
    // Equal depth does not join segments; a shared step key does. In the diamond 2 and 3 share a
    // key and form one step, while the same shape without keys gives two steps in list order.
    // Without edges, 1 and 3 are joined by key x although 2 stands between them. In the last graph
    // 9 and 3 only reach each other, so they follow 1 and 2 even though 9 is first in the list.
    // Narrative segments form no step.
    const Case cases[] = {
        {"shared step key", loadFlow(QStringLiteral("diamond")), {{1}, {2, 3}, {4}}},
        {"no shared key: equal depths by position",
         flow({.segments = {segment({.id = 1}), segment({.id = 2}), segment({.id = 3}), segment({.id = 4})},
               .edges = {edge(1, 2), edge(1, 3), edge(2, 4), edge(3, 4)}}),
         {{1}, {2}, {3}, {4}}},
        {"no edges: by stored key",
         flow({.segments = {segment({.id = 1, .stepKey = QStringLiteral("x")}), segment({.id = 2, .stepKey = QStringLiteral("y")}),
                            segment({.id = 3, .stepKey = QStringLiteral("x")})}}),
         {{1, 3}, {2}}},
        {"a two-cycle", flow({.segments = {segment({.id = 1}), segment({.id = 2})}, .edges = {edge(1, 2), edge(2, 1)}}),
         {{1}, {2}}},
        {"an unreached segment comes last",
         flow({.segments = {segment({.id = 9}), segment({.id = 1}), segment({.id = 2}), segment({.id = 3})},
               .edges = {edge(1, 2), edge(3, 9), edge(9, 3)}}),
         {{1}, {2}, {9}, {3}}},
        {"narrative only", flow({.segments = {segment({.id = 1, .type = Type::narrative})}}), {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(stepNumbers(*c.flow), c.steps);
    }
}

TEST(SolutionFlowSteps, Labels) {
    struct Case {
        const char* name;
        FlowPtr flow;
        std::map<int, QString> labels;
    };
    // A step's number is its place in the order, and the branch suffix appears when several
    // segments share the step. A stem head is named without using up a number, so the diamond
    // below it starts again at step 1. The stem key has this effect only on the head, and not in a
    // section flow, where segment 1 is plain step 1.
    const Case cases[] = {
        {"diamond", loadFlow(QStringLiteral("diamond")),
         {{1, QStringLiteral("第1步")}, {2, QStringLiteral("第2步 (分支1)")}, {3, QStringLiteral("第2步 (分支2)")},
          {4, QStringLiteral("第3步")}}},
        {"stem head takes no number", loadFlow(QStringLiteral("stem_diamond")),
         {{1, QStringLiteral("题干线索整理")}, {2, QStringLiteral("第1步 (分支1)")}, {3, QStringLiteral("第1步 (分支2)")},
          {4, QStringLiteral("第2步")}}},
        {"a stem key on a segment that is not the head is numbered",
         flow({.segments = {segment({.id = 1}), segment({.id = 2, .stepKey = stemKey()})}, .edges = chain({1, 2})}),
         {{1, QStringLiteral("第1步")}, {2, QStringLiteral("第2步")}}},
        {"section flows have no stem step",
         flow({.segments = {segment({.id = 1, .stepKey = stemKey()}), segment({.id = 2})}, .edges = chain({1, 2}),
               .kind = Kind::section}),
         {{1, QStringLiteral("第1步")}, {2, QStringLiteral("第2步")}}},
        {"merges collapsed, narrative labelled", loadFlow(QStringLiteral("merge_chain")),
         {{1, QStringLiteral("第1步")}, {2, QStringLiteral("第2步")}, {5, QStringLiteral("补充叙述")}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Labels are worked out on the collapsed flow, so the merges in merge_chain have no entry
        // here and step 2 follows step 1 directly.
        EXPECT_EQ(labelsByNumber(solutionStepLabels(c.flow)), c.labels);
    }
}

TEST(SolutionFlowSteps, LabelledSegmentsNameTheCollapsedOnesUnnamed) {
    // This list covers the flow before collapsing. The two empty merges appear in their places but
    // have no label to look up, so they get the unnamed text, and the numbering around them does
    // not shift.
    const auto labelled = labelledSegments(loadFlow(QStringLiteral("merge_chain")));
    std::vector<QString> labels;
    for (const auto& entry : labelled) labels.push_back(entry.label);
    EXPECT_EQ(labels, (std::vector<QString>{QStringLiteral("第1步"), QStringLiteral("未命名环节"), QStringLiteral("未命名环节"),
                                            QStringLiteral("第2步"), QStringLiteral("补充叙述")}));
}

}  // namespace
}  // namespace solution_flow::model
