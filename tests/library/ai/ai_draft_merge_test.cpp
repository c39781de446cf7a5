// The AI draft's merge into the spectrum in edit: colliding ids replaced
// and every reference inside the draft following them, the existing records
// shared as they were, and the commit as one undo step.
#include "library/ai/ai_draft_injection.h"
#include "library/ai/ai_draft_merge.h"
#include "library/ai/ai_generation_state.h"

#include "../../spectrum_editor/session/edit_session_harness.h"
#include "../../spectrum_editor/session/fixtures.h"
#include "protocol/timestamp.h"
#include "spectrum_editor/session/index/mind_map_index.h"
#include "spectrum_editor/session/state/initial_state.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace library::ai {
namespace {

namespace models = protocol::models;
using editor::FlowPtr;
using editor::NodePtr;
using editor::Uuid;
using editor::testing::id;
using editor::testing::ids;

// Fresh ids 900, 901, ... in the order the merge draws them.
FreshUuidSource counter() {
    auto next = std::make_shared<int>(900);
    return [next] { return id((*next)++); };
}

editor::MarkerPtr marker(std::optional<int> node, const QString& field, std::optional<QString> label = std::nullopt) {
    return models::ViolationMarker::create(
        {.nodeId = node ? std::optional(id(*node)) : std::nullopt, .field = field, .label = std::move(label)});
}

models::Ptr<models::SolutionProposition> proposition(std::vector<Uuid> linked, std::optional<Uuid> origin) {
    return models::SolutionProposition::create(
        {.id = id(700), .text = QStringLiteral("已知"), .linkedSegmentIds = std::move(linked), .originSegmentId = origin});
}

// The spectrum in edit: directory 1 over problem 2 (temporary id "t-old"),
// the flow 1 of problem content 10 with segments 1011 and 1012, and a
// marker on node 80.
struct Existing {
    std::vector<NodePtr> nodes{
        editor::testing::node(1, {2}, QStringLiteral("目录")),
        editor::testing::problemNode(2, {editor::testing::problem(10, QStringLiteral("[{\"insert\":\"旧\\n\"}]"),
                                                                  QStringLiteral("[{\"insert\":\"\\n\"}]"),
                                                                  QStringLiteral("t-old"))})};
    FlowPtr flow = editor::testing::flow(models::SolutionFlowScopeKind::problem, id(10).toString(), 2, 1);
    editor::EditSpectrumPtr loaded = editor::testing::editSpectrum(editor::testing::spectrum(nodes, ids({1}), {flow}));
    [[nodiscard]] editor::EditMindmapState state() const {
        return editor::buildInitialEditMindmapState({.loaded = loaded})
            .copyWith({.violationMarkers = editor::SharedList<editor::MarkerPtr>{marker(80, "title")}});
    }
};

// The draft: 1 (colliding) over 2 (colliding) and 60, and a child id that
// names no node; 2 and 60 share the temporary id "dt", 60 has a second
// problem without one; the problem flow reuses flow 1's id and segment
// 1011; a section flow of node 1; markers: two equal ones on 2, one equal
// to the spectrum's.
models::Ptr<models::AiGenerationDraftPayload> collidingDraft(const FlowPtr& existingFlow) {
    const auto tempProblem = [](const QString& temp) {
        return editor::testing::problem(std::nullopt, QStringLiteral("[{\"insert\":\"新\\n\"}]"),
                                        QStringLiteral("[{\"insert\":\"\\n\"}]"), temp);
    };
    std::vector<NodePtr> nodes{
        editor::testing::node(1, {2, 60, 99}, QStringLiteral("草稿目录")),
        editor::testing::problemNode(2, {tempProblem(QStringLiteral(" dt "))}),
        editor::testing::problemNode(60, {tempProblem(QStringLiteral("dt")), tempProblem(QString())})};
    const Uuid takenSegment = existingFlow->segments()[0]->id();
    const Uuid freeSegment = id(1500);
    const auto claim = models::SolutionMatchClaim::create(
        {.targetSubtypeNodeId = id(2), .stages = std::vector<models::Ptr<models::SolutionEvidenceStage>>{}});
    std::vector<editor::SegmentPtr> segments{
        models::SolutionSegment::create({.id = takenSegment,
                                         .role = models::SolutionSegmentRole::main,
                                         .matchClaims = std::vector{claim}}),
        models::SolutionSegment::create({.id = freeSegment,
                                         .role = models::SolutionSegmentRole::branch,
                                         .matchClaims = std::vector<models::Ptr<models::SolutionMatchClaim>>{}})};
    const auto problemFlow = models::SolutionFlow::create(
        {.id = existingFlow->id(),
         .scopeKind = models::SolutionFlowScopeKind::problem,
         .scopeRefId = QStringLiteral("dt"),
         .segments = std::move(segments),
         .edges = std::vector{models::SolutionSegmentEdge::create(
             {.fromSegmentId = takenSegment, .toSegmentId = freeSegment, .edgeType = models::SolutionSegmentEdgeType::next})},
         .refs = std::vector{models::SolutionFlowNodeRef::create({.id = id(800),
                                                                  .flowId = existingFlow->id(),
                                                                  .ownerNodeId = id(60),
                                                                  .refParentSegmentId = takenSegment,
                                                                  .refedNodeId = id(2)})},
         .propositionLedger = std::vector{proposition({takenSegment, freeSegment}, takenSegment)}});
    const auto sectionFlow = editor::testing::flow(models::SolutionFlowScopeKind::section, id(1).toString(), 1, 5);
    return models::AiGenerationDraftPayload::create(
        {.nodes = std::move(nodes),
         .rootNodeOrder = std::vector<Uuid>{},
         .solutionFlows = std::vector{problemFlow, sectionFlow},
         .violationMarkers = std::vector{marker(2, "title", QStringLiteral("AI")), marker(2, "title", QStringLiteral("AI")),
                                         marker(80, "title")},
         .generatedAt = protocol::Timestamp::fromMillisecondsSinceEpoch(0),
         .generatedBy = QStringLiteral("mock-v1")});
}

TEST(AiDraftMerge, EveryCollidingIdIsReplacedAndEveryReferenceFollowsIt) {
    Existing existing;
    const auto state = existing.state();
    const auto draft = collidingDraft(existing.flow);
    const auto result = mergeAiDraft(state, *draft, counter());

    // Nodes: the spectrum's very records first, then the draft's.
    ASSERT_EQ(result.nodes.size(), 5u);
    EXPECT_EQ(result.nodes[0].get(), existing.nodes[0].get());
    EXPECT_EQ(result.nodes[1].get(), existing.nodes[1].get());
    const auto& d1 = *result.nodes[2];
    const auto& d2 = *result.nodes[3];
    const auto& d60 = *result.nodes[4];
    EXPECT_EQ(d1.id(), id(900));
    EXPECT_EQ(d2.id(), id(901));
    EXPECT_EQ(d60.id(), id(60));
    // Children follow; the id naming no node is gone.
    EXPECT_EQ(d1.childrenIds(), (std::vector{id(901), id(60)}));
    EXPECT_EQ(result.injectedNodeIds, (std::unordered_set{id(900), id(901), id(60)}));
    // Roots: the draft's top-level node behind the existing roots.
    EXPECT_EQ(result.rootNodeOrder, (std::vector{id(1), id(900)}));

    // Temporary ids: every one new, "dt" and " dt " the same new one, the
    // blank one its own; no saved ids; marked for update.
    const auto tempOf = [](const models::ServerNode& node, std::size_t i) {
        return *node.problems()[i]->content()->tempId();
    };
    EXPECT_EQ(tempOf(d2, 0), tempOf(d60, 0));
    EXPECT_NE(tempOf(d2, 0), QStringLiteral("dt"));
    EXPECT_NE(tempOf(d60, 1), tempOf(d2, 0));
    EXPECT_NE(tempOf(d60, 1), QStringLiteral("t-old"));
    for (const auto& problem : d60.problems()) {
        EXPECT_FALSE(problem->content()->id());
        EXPECT_FALSE(problem->contentId());
        EXPECT_EQ(problem->needUpdate(), true);
    }

    // Flows: the existing one as it was, then the draft's, renamed.
    ASSERT_EQ(result.solutionFlows.size(), 3u);
    EXPECT_EQ(result.solutionFlows[0].get(), existing.flow.get());
    const auto& flow = *result.solutionFlows[1];
    EXPECT_NE(flow.id(), existing.flow->id());
    EXPECT_EQ(flow.scopeRefId(), tempOf(d2, 0));
    const Uuid segment0 = flow.segments()[0]->id();
    EXPECT_NE(segment0, existing.flow->segments()[0]->id());
    EXPECT_EQ(flow.segments()[1]->id(), id(1500));
    EXPECT_EQ(flow.segments()[0]->matchClaims()[0]->targetSubtypeNodeId(), id(901));
    EXPECT_EQ(flow.edges()[0]->fromSegmentId(), segment0);
    EXPECT_EQ(flow.edges()[0]->toSegmentId(), id(1500));
    const auto& ref = *flow.refs()[0];
    EXPECT_EQ(ref.id(), id(800));
    EXPECT_EQ(ref.flowId(), flow.id());
    EXPECT_EQ(ref.refParentSegmentId(), segment0);
    EXPECT_EQ(ref.refedNodeId(), id(901));
    EXPECT_EQ(ref.ownerNodeId(), id(60));
    // The ledger follows the segments, so it names none that is gone.
    const auto& ledger = *flow.propositionLedger();
    EXPECT_EQ(ledger[0]->linkedSegmentIds(), (std::vector{segment0, id(1500)}));
    EXPECT_EQ(ledger[0]->originSegmentId(), segment0);
    EXPECT_EQ(ledger[0]->id(), id(700));
    // A section flow names its node by id.
    EXPECT_EQ(result.solutionFlows[2]->scopeRefId(), id(900).toString());

    // Markers: the spectrum's, then one of the two equal draft markers moved
    // to the new id; the one equal to the spectrum's is dropped.
    ASSERT_EQ(result.violationMarkers.size(), 2u);
    EXPECT_EQ(result.violationMarkers[1]->nodeId(), id(901));

    // Neither input changed.
    EXPECT_EQ(draft->nodes()[0]->id(), id(1));
    EXPECT_EQ(state.snapshot().nodes().size(), 2u);
}

TEST(AiDraftMerge, TheMarkerKeyWritesADashForEveryAbsentPart) {
    EXPECT_EQ(violationMarkerKey(*marker(std::nullopt, "title")), QStringLiteral("-:-:title:-:-"));
    const auto full = models::ViolationMarker::create({.nodeId = id(3),
                                                       .problemContentId = id(4),
                                                       .field = QStringLiteral("answer"),
                                                       .label = QStringLiteral("L"),
                                                       .subLabel = QStringLiteral("S")});
    EXPECT_EQ(violationMarkerKey(*full), id(3).toString() + ":" + id(4).toString() + ":answer:L:S");
}

TEST(AiDraftMerge, GivenRootsAreMappedAndThoseAlreadyThereAreNotAppendedTwice) {
    Existing existing;
    const auto state = existing.state();
    // Node 1 is new to this draft's root order but collides, node 1 of the
    // spectrum is the existing root; node 70 is listed twice.
    const auto draft = models::AiGenerationDraftPayload::create(
        {.nodes = std::vector{editor::testing::node(1), editor::testing::node(70)},
         .rootNodeOrder = std::vector{id(70), id(1), id(70), id(404)},
         .solutionFlows = std::vector<FlowPtr>{},
         .violationMarkers = std::vector<editor::MarkerPtr>{},
         .generatedAt = protocol::Timestamp::fromMillisecondsSinceEpoch(0),
         .generatedBy = QStringLiteral("mock-v1")});
    const auto result = mergeAiDraft(state, *draft, counter());
    EXPECT_EQ(result.rootNodeOrder, (std::vector{id(1), id(70), id(900)}));
}

TEST(AiDraftMerge, ADraftWithACycleAndNoTopLevelNodeMergesWithoutNewRoots) {
    Existing existing;
    const auto state = existing.state();
    const auto draft = models::AiGenerationDraftPayload::create(
        {.nodes = std::vector{editor::testing::node(50, {51}), editor::testing::node(51, {50})},
         .rootNodeOrder = std::vector<Uuid>{},
         .solutionFlows = std::vector<FlowPtr>{},
         .violationMarkers = std::vector<editor::MarkerPtr>{},
         .generatedAt = protocol::Timestamp::fromMillisecondsSinceEpoch(0),
         .generatedBy = QStringLiteral("mock-v1")});
    const auto result = mergeAiDraft(state, *draft, counter());
    EXPECT_EQ(result.nodes.size(), 4u);
    EXPECT_EQ(result.rootNodeOrder, ids({1}));
}

TEST(AiDraftInjection, TheDraftIsOneUndoStepAndUndoGivesTheStructureBack) {
    Existing existing;
    editor::testing::EditSession session(existing.state());
    const auto before = session.state();
    const auto draft = collidingDraft(existing.flow);
    injectAiDraft(session.notifier(), before, *draft, counter());

    const auto after = session.state();
    EXPECT_EQ(after.historyLength(), 2);
    EXPECT_TRUE(after.canUndo());
    EXPECT_EQ(after.snapshot().nodes().size(), 5u);
    EXPECT_TRUE(after.snapshot().hasRootOrder());
    EXPECT_EQ(after.snapshot().rootNodeOrder().vector(), (std::vector{id(1), id(900)}));
    EXPECT_TRUE(after.snapshot().changedNodeIds().contains(id(901)));
    EXPECT_EQ(after.snapshot().solutionFlows().size(), 3u);
    EXPECT_EQ(after.spectrum()->nodes().size(), 5u);
    EXPECT_EQ(after.violationMarkers().size(), 2u);
    EXPECT_FALSE(after.isSynced());
    // The index of the merged structure builds (no child id names nothing).
    EXPECT_TRUE(after.mindMapIndex().contains(id(60)));

    session.notifier().undo();
    const auto undone = session.state();
    EXPECT_EQ(undone.snapshot().nodes().vector(), before.snapshot().nodes().vector());
    EXPECT_EQ(undone.snapshot().rootNodeOrder().vector(), ids({1}));
    EXPECT_EQ(undone.snapshot().solutionFlows().size(), 1u);
}

TEST(AiGenerationStateCopy, RequiredPointsIsAlwaysReplacedAndTheRestKeptUnlessCleared) {
    const AiGenerationState short_{.status = AiGenerationUiStatus::failure,
                                   .message = QStringLiteral("余额不足"),
                                   .requiredPoints = 20,
                                   .currentBalance = 3};
    const auto kept = short_.copyWith(AiGenerationUiStatus::loading);
    EXPECT_EQ(kept.message, QStringLiteral("余额不足"));
    EXPECT_EQ(kept.requiredPoints, std::nullopt);
    EXPECT_EQ(kept.currentBalance, 3);
    const auto cleared = short_.copyWith(AiGenerationUiStatus::loading, {.clearMessage = true, .clearCost = true});
    EXPECT_EQ(cleared.message, std::nullopt);
    EXPECT_EQ(cleared.currentBalance, std::nullopt);
    const auto set = kept.copyWith(AiGenerationUiStatus::failure, {.requiredPoints = 40, .currentBalance = 1});
    EXPECT_EQ(set.requiredPoints, 40);
    EXPECT_EQ(set.currentBalance, 1);
    EXPECT_TRUE(cleared.isBusy());
}

}  // namespace
}  // namespace library::ai
