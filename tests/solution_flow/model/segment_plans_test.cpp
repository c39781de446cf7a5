/*
 * Checks the plans for inserting a next or a parallel segment, for deleting one, and for
 * rebuilding the edge list. Most cases hand a planner segments and edges and compare the edges
 * that come back as short texts such as 1->2:next. An inserted segment has an id the test can't
 * know beforehand, so its number is replaced by N before the comparison. One test applies the
 * plans to a whole flow in turn, then reads the outcome through the graph index, the head order
 * and the step labels.
 */
#include "flow_fixtures.h"

#include "solution_flow/model/segment_graph.h"
#include "solution_flow/model/segment_plans.h"
#include "solution_flow/model/solution_steps.h"
#include "spectrum_editor/session/flows/solution_flow_head.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

namespace solution_flow::model {
namespace {

using namespace testing;

// Edge texts with the new segment written as 0.
std::vector<QString> edgesWithNew(const SegmentInsertResult& result) {
    std::vector<QString> out;
    // Taken by value because QString::replace changes the string in place.
    for (auto text : edgeTexts(result.edges)) {
        const QString fresh = QString::number(numberOf(result.selectSegmentId));
        // The word boundaries keep the number from matching inside a longer one: with new number
        // 1, the text 11->2 stays as it is.
        out.push_back(text.replace(QRegularExpression(QStringLiteral("\\b") + fresh + QStringLiteral("\\b")),
                                   QStringLiteral("N")));
    }
    return out;
}

// The reference points into a segment that the result holds, so the result has to be a named
// variable that outlives it. The throw makes a test fail when the plan selects an id that it did
// not add.
const models::SolutionSegment& newSegmentOf(const SegmentInsertResult& result) {
    for (const auto& s : result.segments)
        if (s->id() == result.selectSegmentId) return *s;
    throw std::runtime_error("no new segment");
}

TEST(SolutionFlowSegmentPlans, InsertingTheNextStep) {
    struct Case {
        const char* name;
        Segments segments;
        Edges edges;
        // Names the group to insert after: the shared step key, or the id text for a segment that
        // has no key.
        QString anchorKey;
        std::vector<QString> edgesAfter;
    };
    // Edge types are derived afresh from the shape. In the second case the edges go in as next,
    // yet 1->2 and 1->3 come out as branch because 1 has two targets, and 2->N and 3->N as merge
    // because N has two sources. The doubled 2->4 and the edge 3->4 give way to the single N->4.
    const Case cases[] = {
        {"after the last step", {segment({.id = 1}), segment({.id = 2})}, chain({1, 2}), idText(2),
         {QStringLiteral("1->2:next"), QStringLiteral("2->N:next")}},
        {"after two parallel segments that lead to X",
         {segment({.id = 1}), segment({.id = 2, .stepKey = QStringLiteral("p")}), segment({.id = 3, .stepKey = QStringLiteral("p")}),
          segment({.id = 4})},
         {edge(1, 2), edge(1, 3), edge(2, 4), edge(3, 4), edge(2, 4)}, QStringLiteral("p"),
         {QStringLiteral("1->2:branch"), QStringLiteral("1->3:branch"), QStringLiteral("2->N:merge"), QStringLiteral("3->N:merge"),
          QStringLiteral("N->4:next")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The flag chooses the type of the new segment: false gives a logical one, true a
        // narrative one, as the call after the loop shows.
        const auto result = planInsertNextSegment(c.edges, false, c.segments, c.anchorKey);
        EXPECT_EQ(edgesWithNew(result), c.edgesAfter);
        const auto& fresh = newSegmentOf(result);
        EXPECT_EQ(fresh.role(), Role::main);
        EXPECT_EQ(fresh.type(), Type::logical);
        EXPECT_FALSE(fresh.narrativeDelta());
        // The new segment gets a step key of its own that differs from its id text.
        EXPECT_NE(fresh.stepKey(), fresh.id().toString());
        EXPECT_EQ(result.segments.back()->id(), result.selectSegmentId);
    }
    // With no edges and a lone anchor the insertion still works. A narrative segment starts with a
    // narrative text present, where a logical one has none.
    const auto narrative = planInsertNextSegment({}, true, {segment({.id = 1})}, idText(1));
    EXPECT_EQ(newSegmentOf(narrative).type(), Type::narrative);
    EXPECT_EQ(newSegmentOf(narrative).narrativeDelta(), QString());
    // An anchor key that matches no segment inserts nothing, and the selection falls on a segment
    // already there. With no segments at all the selected id is the null Uuid.
    const auto unchanged = planInsertNextSegment({}, false, {segment({.id = 1})}, QStringLiteral("nothing"));
    EXPECT_EQ(unchanged.selectSegmentId, id(1));
    EXPECT_EQ(unchangedInsertResult({}, {}).selectSegmentId, Uuid());
}

TEST(SolutionFlowSegmentPlans, InsertingAParallelSegment) {
    // The new segment takes over the anchor's incoming edges and not its outgoing ones: 1 leads to
    // 2, yet no N->2 appears.
    const auto start = planInsertParallelSegment({edge(1, 2)}, id(1), false, {segment({.id = 1}), segment({.id = 2})});
    EXPECT_EQ(edgesWithNew(start), std::vector<QString>{QStringLiteral("1->2:next")});  // no upstream: no edge
    EXPECT_EQ(newSegmentOf(start).role(), Role::branch);
    // The anchor had no step key: the whole group gets a new shared one.
    EXPECT_EQ(start.segments[0]->stepKey(), newSegmentOf(start).stepKey());
    EXPECT_EQ(start.segments[0]->role(), Role::branch);

    // Kept in a variable so that the segment handed back can be compared with the very one passed
    // in.
    const Segments keyed{segment({.id = 1}), segment({.id = 2, .role = Role::branch, .stepKey = QStringLiteral("k")})};
    const auto beside = planInsertParallelSegment(chain({1, 2}), id(2), false, keyed);
    // N copies the edge 1->2 as 1->N. With two targets below 1, both edges turn from next into
    // branch.
    EXPECT_EQ(edgesWithNew(beside), (std::vector<QString>{QStringLiteral("1->2:branch"), QStringLiteral("1->N:branch")}));
    EXPECT_EQ(beside.segments[1], keyed[1]);  // already branch with that key
    EXPECT_EQ(newSegmentOf(beside).stepKey(), QStringLiteral("k"));
}

TEST(SolutionFlowSegmentPlans, DeletingASegment) {
    struct Case {
        const char* name;
        Segments segments;
        Edges edges;
        int deleted;
        // True when the plan ties each upstream segment to each downstream one. False when a
        // parallel sibling already carries the path.
        bool reconnect;
        std::vector<QString> edgesAfter;
        std::optional<int> next;
        QString summary;
    };
    // Deleting 2 from 1->2, 2->3, 2->4 pairs its one upstream with both downstreams. A start
    // segment has no upstream, so reconnecting adds no edge although the flag is true. In the loop
    // case the only pair would be 1->1, which is dropped. With sibling 3 in place, a bridge 1->4
    // would lead past it, so none is made.
    const Case cases[] = {
        {"one up, two down", {segment({.id = 1}), segment({.id = 2}), segment({.id = 3}), segment({.id = 4})},
         {edge(1, 2), edge(2, 3), edge(2, 4)}, 2, true, {QStringLiteral("1->3:branch"), QStringLiteral("1->4:branch")}, 3,
         QStringLiteral("删除后将自动重连 1 个上游与 2 个下游。")},
        {"a start segment", {segment({.id = 1}), segment({.id = 2})}, chain({1, 2}), 1, true, {}, 2,
         QStringLiteral("删除后将自动重连 0 个上游与 1 个下游。")},
        {"u -> s -> u makes no self-loop", {segment({.id = 1}), segment({.id = 2})}, {edge(1, 2), edge(2, 1)}, 2, true, {}, 1,
         QStringLiteral("删除后将自动重连 1 个上游与 1 个下游。")},
        {"with a parallel sibling",
         {segment({.id = 1}), segment({.id = 2, .stepKey = QStringLiteral("p")}), segment({.id = 3, .stepKey = QStringLiteral("p")}),
          segment({.id = 4})},
         {edge(1, 2), edge(1, 3), edge(2, 4), edge(3, 4)}, 2, false, {QStringLiteral("1->3:next"), QStringLiteral("3->4:next")}, 3,
         QStringLiteral("将移除当前环节及关联连接。")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto plan = planSegmentDelete(c.edges, id(c.deleted), c.segments);
        EXPECT_EQ(plan.reconnect, c.reconnect);
        EXPECT_EQ(edgeTexts(plan.edges), c.edgesAfter);
        EXPECT_EQ(plan.nextSelectedId, c.next ? std::optional<Uuid>(id(*c.next)) : std::nullopt);
        EXPECT_EQ(plan.remainingSegments.size(), c.segments.size() - 1);
        // The summary needs only the counts, so an empty label map will do. Without reconnecting
        // it leaves the counts out.
        EXPECT_EQ(buildSegmentDeleteDialog(plan, {}).summary, c.summary);
    }
}

TEST(SolutionFlowSegmentPlans, DeletingBesideAParallelSegmentKeepsTheStemTheOnlyStart) {
    // stem -> X -> Y, P inserted beside X, X deleted: Y must not become a
    // second start.
    auto f = flow({.segments = {segment({.id = 1, .role = Role::main, .stepKey = stemKey()}), segment({.id = 2}), segment({.id = 3})},
                   .edges = chain({1, 2, 3})});
    // P gets the edge 1->P but none to Y, and X and P now share a step key.
    f = applySegmentInsert(f, planInsertParallelSegment(f->edges(), id(2), false, f->segments()));
    const auto plan = planSegmentDelete(f->edges(), id(2), f->segments());
    // X has a sibling, so there is no general reconnect. Yet X held Y's only incoming edge, so the
    // plan must still give Y another one.
    EXPECT_FALSE(plan.reconnect);
    const auto after = applySegmentDelete(f, id(2), plan);
    const auto index = SegmentGraphIndex::build(after->segments(), after->edges());
    int starts = 0;
    // The comparison adds 1 for each segment without incoming edges.
    for (const auto& segmentId : index.segmentIds) starts += index.graph.inDegreeOf(segmentId) == 0;
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(editor::solutionFlowHeadOrder(*after), id(1));
    // The stem label goes to the head of the flow, so it also shows that segment 1 is still the
    // head.
    EXPECT_EQ(solutionStepLabels(after).at(id(1)), QStringLiteral("题干线索整理"));
}

TEST(SolutionFlowSegmentPlans, TheDeletionDialogAndTheUnlink) {
    const auto plan = planSegmentDelete({edge(1, 2), edge(2, 3), edge(2, 4)}, id(2),
                                        {segment({.id = 1}), segment({.id = 2}), segment({.id = 3}), segment({.id = 4})});
    // Segment 4 is left out of the labels on purpose: its line must fall back to the unnamed text.
    const auto dialog = buildSegmentDeleteDialog(plan, {{id(1), QStringLiteral("第1步")}, {id(3), QStringLiteral("第3步")}});
    EXPECT_EQ(dialog.title, QStringLiteral("确认删除环节"));
    EXPECT_EQ(dialog.upstreamHeading, QStringLiteral("上游环节："));
    EXPECT_EQ(dialog.upstreamLines, QStringList{QStringLiteral("• 第1步")});
    EXPECT_EQ(dialog.downstreamLines, (QStringList{QStringLiteral("• 第3步"), QStringLiteral("• 未命名环节")}));
    EXPECT_EQ(dialog.cancelLabel, QStringLiteral("取消"));
    EXPECT_EQ(dialog.confirmLabel, QStringLiteral("删除"));

    const auto kept = clue({.id = 50, .linked = {1}});
    // A clue without a link to the segment comes back as the same object; otherwise the remaining
    // links keep their order, 3, 2, 1 becoming 3, 1.
    EXPECT_EQ(unlinkSegmentFromProposition(kept, id(2)), kept);
    EXPECT_EQ(unlinkSegmentFromProposition(clue({.id = 50, .linked = {3, 2, 1}}), id(2))->linkedSegmentIds(), ids({3, 1}));
    // Without a stored label the zero-based position is used, so index 2 gives step 3.
    EXPECT_EQ(stepLabelOf({}, *segment({.id = 9}), 2), QStringLiteral("第3步"));
}

TEST(SolutionFlowSegmentPlans, RebuildDropsDuplicatesAndDanglingEdges) {
    // The second 1->2 is a duplicate and 2->9 ends at no segment. The edge that stays came in as
    // merge and leaves as next, since 2 has one source.
    EXPECT_EQ(edgeTexts(rebuildFlowEdges({segment({.id = 1}), segment({.id = 2})},
                                         {edge(1, 2, EdgeType::merge), edge(1, 2), edge(2, 9)})),
              std::vector<QString>{QStringLiteral("1->2:next")});
}

}  // namespace
}  // namespace solution_flow::model
