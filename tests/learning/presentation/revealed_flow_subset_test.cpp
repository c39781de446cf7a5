/*
 * Checks what part of a flow is on show after a given number of segments has been revealed, and
 * which segment was revealed last. The tests share one hand-built flow, whose fixture translates
 * between segment names and ids so that expectations can be written as names. Both functions under
 * test must agree on the same presentation order and on how a count beyond the end is treated.
 */
#include "flow_fixture.h"
#include "learning/presentation/revealed_flow_subset.h"

#include <gtest/gtest.h>

namespace learning {
namespace {

using presentation_testing::handFlow;
using presentation_testing::HandClue;

std::vector<Uuid> idsOf(const std::vector<SegmentPtr>& segments) {
    std::vector<Uuid> ids;
    for (const auto& segment : segments) ids.push_back(segment->id());
    return ids;
}

std::vector<QString> clueNames(const RevealedFlowSubset& subset) {
    std::vector<QString> names;
    for (const auto& clue : subset.clues) names.push_back(clue->text());
    return names;
}

using Names = std::vector<QString>;

// S feeds two branches that merge in C; D stands apart.
const auto diamond = handFlow({"S", "A", "B", "C", "D"}, {"S>A", "S>B", "A>C", "B>C"},
                              {HandClue{"c-listed-by-S", {"S"}, {}}, HandClue{"c-linked-to-C", {"D"}, {"C"}},
                               HandClue{"c-of-B", {"B"}, {}}});

TEST(RevealedFlowSubset, revealsThePresentationOrderWithOnlyItsOwnEdgesCluesAndDegrees) {
    struct Row {
        int count;
        Names segments;
        std::size_t edges;
        Names clues;
    };
    // D comes second in the presentation order although it is declared last. At count 3 only S>A
    // has both ends on show, hence one edge, while c-linked-to-C already appears through D with C
    // still hidden. Count 99 exceeds the five segments and simply reveals them all.
    for (const auto& row : {
             Row{0, {}, 0, {}},
             Row{1, {"S"}, 0, {"c-listed-by-S"}},
             Row{3, {"S", "D", "A"}, 1, {"c-listed-by-S", "c-linked-to-C"}},
             Row{4, {"S", "D", "A", "B"}, 2, {"c-listed-by-S", "c-linked-to-C", "c-of-B"}},
             Row{99, {"S", "D", "A", "B", "C"}, 4, {"c-listed-by-S", "c-linked-to-C", "c-of-B"}},
         }) {
        const auto subset = revealedFlowSubset(diamond.flow, row.count);
        EXPECT_EQ(diamond.namesOf(idsOf(subset.segments)), row.segments) << row.count;
        EXPECT_EQ(subset.edges.size(), row.edges) << row.count;
        EXPECT_EQ(clueNames(subset), row.clues) << row.count;
        EXPECT_EQ(subset.stepLabels.size(), row.segments.size()) << row.count;
        EXPECT_EQ(subset.inDegrees.size(), row.segments.size()) << row.count;
    }
    const auto all = revealedFlowSubset(diamond.flow, 5);
    EXPECT_EQ(all.inDegrees.at(diamond.ids.at("C")), 2);
    EXPECT_EQ(all.outDegrees.at(diamond.ids.at("S")), 2);
    // Degrees count revealed edges only: with B hidden, S sends one.
    const auto partial = revealedFlowSubset(diamond.flow, 3);
    // The first three segments are S, D and A, so S>B is not counted although the whole flow gives
    // S two outgoing edges.
    EXPECT_EQ(partial.outDegrees.at(diamond.ids.at("S")), 1);
    EXPECT_EQ(partial.inDegrees.at(diamond.ids.at("A")), 1);
    // Labels come from the whole flow.
    EXPECT_EQ(partial.stepLabels.at(diamond.ids.at("A")), all.stepLabels.at(diamond.ids.at("A")));
}

TEST(RevealedFlowSubset, noFlowRevealsNothingAndTheLastRevealedFollowsTheCount) {
    EXPECT_TRUE(revealedFlowSubset(nullptr, 3).segments.empty());

    PresentationState state;
    EXPECT_FALSE(lastRevealedSegmentId(state));
    state.currentFlow = diamond.flow;
    state.revealedSegmentCount = 0;
    EXPECT_FALSE(lastRevealedSegmentId(state));
    // In the order S, D, A, B, C a count of 2 ends at D. The later count of 40 is clamped to the
    // end and gives C.
    state.revealedSegmentCount = 2;
    EXPECT_EQ(lastRevealedSegmentId(state), diamond.ids.at("D"));
    state.revealedSegmentCount = 40;
    EXPECT_EQ(lastRevealedSegmentId(state), diamond.ids.at("C"));

    const auto single = handFlow({"only"}, {});
    EXPECT_EQ(revealedFlowSubset(single.flow, 1).segments.size(), 1u);
}

}  // namespace
}  // namespace learning
