/*
 * Checks how the right flow is found for a scope and how that flow is then shown and edited. The
 * source tests rank the session, fallback and global lists and match a scope under its temporary
 * or its saved id. The viewport tests cover which part of a transform survives and how many are
 * remembered. The last two tests cover the order of segments in a presentation and the edits that
 * link a match claim to a node or unlink it.
 */
#include "flow_fixtures.h"

#include "solution_flow/model/flow_sources.h"
#include "solution_flow/model/flow_viewport.h"
#include "solution_flow/model/match_claim_links.h"
#include "solution_flow/model/presentation_order.h"

#include <gtest/gtest.h>

namespace solution_flow::model {
namespace {

using namespace testing;
using editor::ProblemIdMapping;

// Segments are numbered from 1 to the given count; that count is what makes one flow larger than
// another in the tie tests below.
FlowPtr scoped(const QString& ref, int segments, Kind kind = Kind::problem) {
    std::vector<SegmentPtr> list;
    for (int i = 1; i <= segments; ++i) list.push_back(segment({.id = i}));
    return flow({.segments = list, .kind = kind, .scopeRefId = ref});
}

TEST(SolutionFlowSources, TheFirstListThatHoldsTheScope) {
    const auto global = scoped(QStringLiteral("p1"), 1);
    // The padded reference must still match the scope "p1", which shows that surrounding spaces
    // are ignored.
    const auto draft = scoped(QStringLiteral(" p1 "), 2);
    SolutionFlowSources sources{.fallbackFlows = std::vector{scoped(QStringLiteral("p2"), 1)},
                                .globalFlows = std::vector{global},
                                .scopeKind = Kind::problem,
                                .scopeRefId = QStringLiteral("p1")};
    auto choice = resolveSolutionFlowSource(sources);
    // The fallback list exists but holds only "p2", so a list without a match does not end the
    // search.
    EXPECT_EQ(choice.source, SolutionFlowDraftSourceKind::globalFlows);
    EXPECT_EQ(choice.flow, global);
    sources.fallbackFlows->push_back(draft);
    EXPECT_EQ(resolveSolutionFlowSource(sources).source, SolutionFlowDraftSourceKind::fallbackDrafts);
    sources.sessionFlows = std::vector{draft};
    EXPECT_EQ(resolveSolutionFlowSource(sources).source, SolutionFlowDraftSourceKind::sessionDrafts);
    // The lists still hold "p1", but as problem flows: the kind has to match as well as the id.
    sources.scopeKind = Kind::section;
    choice = resolveSolutionFlowSource(sources);
    EXPECT_EQ(choice.source, SolutionFlowDraftSourceKind::none);
    EXPECT_FALSE(choice.flow);
}

TEST(SolutionFlowSources, ContentIdsFindFlowsUnderEitherId) {
    const QString temp = QStringLiteral("temp-1");
    const QString saved = idText(500);
    // One mapping serves both directions: asking for the saved id finds the flow under "temp-1",
    // and asking for "temp-1" finds the flow under the saved id.
    const ProblemIdMapping mapping({{temp, id(500)}});
    const auto underTemp = scoped(temp, 1);
    const auto underSaved = scoped(saved, 1);
    const auto bigger = scoped(temp, 3);
    EXPECT_EQ(findScopeFlow(std::vector{underTemp}, mapping, Kind::problem, saved), underTemp);
    EXPECT_EQ(findScopeFlow(std::vector{underSaved}, mapping, Kind::problem, temp), underSaved);
    // Both there: the larger flow, on a tie the one under the id asked for.
    EXPECT_EQ(findScopeFlow(std::vector{underSaved, bigger}, mapping, Kind::problem, saved), bigger);
    EXPECT_EQ(findScopeFlow(std::vector{underTemp, underSaved}, mapping, Kind::problem, saved), underSaved);
    // Without the mapping the two ids have nothing to do with each other, so nothing is found.
    EXPECT_EQ(findScopeFlow(std::vector{underTemp}, ProblemIdMapping(), Kind::problem, saved), nullptr);
    EXPECT_EQ(findScopeFlow(std::nullopt, mapping, Kind::problem, saved), nullptr);

    const SolutionFlowPanelSource panel{.scopeRefId = saved, .fallbackFlows = {}, .globalFlows = std::vector{underTemp},
                                        .contentIdMapping = mapping};
    EXPECT_EQ(panel.resolveFlow(), underTemp);
}

TEST(SolutionFlowViewport, ProfilesAndMemory) {
    const auto moved = Transform4::scaleTranslate(2, 120, -340);
    // The default profile drops the scale of 2 and the x offset of 120 and keeps only the vertical
    // offset of -340.
    EXPECT_EQ(constrainViewportTransform(moved), Transform4::translation(0, -340));
    EXPECT_EQ(constrainViewportTransform(moved, FlowViewportProfile::presentationFree), moved);
    EXPECT_EQ(constrainViewportTransform(Transform4()), Transform4());
    // Equality has a tolerance: a difference of 0.0009 still counts as equal, one of 0.002 does
    // not.
    EXPECT_TRUE(Transform4::translation(0, 1) == Transform4::translation(0, 1.0009));
    EXPECT_FALSE(Transform4::translation(0, 1) == Transform4::translation(0, 1.002));

    FlowViewportMemory memory;
    memory.remember(QStringLiteral("k"), moved);
    auto restored = memory.restore(QStringLiteral("k"));
    ASSERT_TRUE(restored);
    // The memory gives back the constrained form, so the scale of 2 that was passed in is gone.
    EXPECT_EQ(restored->scale(), 1);
    EXPECT_EQ(restored->translateY(), -340);
    // Writing to the restored transform must not reach the stored one; the next restore still
    // gives -340.
    restored->setEntry(13, 5);
    EXPECT_EQ(memory.restore(QStringLiteral("k"))->translateY(), -340);
    memory.forget(QStringLiteral("never"));
    EXPECT_EQ(memory.size(), 1u);
    memory.forget(QStringLiteral("k"));
    EXPECT_FALSE(memory.restore(QStringLiteral("k")));

    // 65 keys keep the 64 written last; a rewrite moves its key to the end.
    FlowViewportMemory full;
    for (int i = 0; i < 64; ++i) full.remember(QString::number(i), Transform4());
    // Rewriting "0" puts it behind "63" and leaves "1" as the oldest key, so adding "64" pushes
    // out "1" and not "0".
    full.remember(QStringLiteral("0"), Transform4());
    full.remember(QStringLiteral("64"), Transform4());
    EXPECT_EQ(full.size(), 64u);
    EXPECT_TRUE(full.restore(QStringLiteral("0")));
    EXPECT_FALSE(full.restore(QStringLiteral("1")));
    EXPECT_EQ(full.keys().back(), QStringLiteral("64"));
    EXPECT_EQ(flowViewportKey(Kind::section, QStringLiteral("n1")), QStringLiteral("edit:section:n1"));
}

TEST(SolutionFlowPresentationOrder, DepthFirstThenPosition) {
    std::vector<int> order;
    const auto f = flow({.segments = {segment({.id = 1}), segment({.id = 2}), segment({.id = 3}), segment({.id = 4}),
                                      segment({.id = 5})},
                         .edges = {edge(1, 2), edge(1, 3), edge(2, 4), edge(3, 4)}});
    // Depth is the first sort key and list position the second; this is no depth-first walk.
    // Segments 1 and 5 have no incoming edge and so depth 0, 2 and 3 have depth 1, and 4 has depth
    // 2.
    for (const auto& s : orderSegmentsForPresentation(f)) order.push_back(numberOf(s->id()));
    EXPECT_EQ(order, (std::vector{1, 5, 2, 3, 4}));
    // Every segment on a cycle: the first one starts and is walked again
    // (depths 2 and 3); the one only its own loop reaches comes last.
    order.clear();
    const auto cyclic = flow({.segments = {segment({.id = 1}), segment({.id = 2}), segment({.id = 3})},
                              .edges = {edge(1, 2), edge(2, 1), edge(3, 3)}});
    for (const auto& s : orderSegmentsForPresentation(cyclic)) order.push_back(numberOf(s->id()));
    EXPECT_EQ(order, (std::vector{1, 2, 3}));
}

TEST(SolutionFlowMatchClaims, PreviewAndLinkEdits) {
    using State = MatchClaimPreviewState<int>;
    const auto node = models::ServerNode::create({.id = id(901), .childrenIds = std::vector<Uuid>{}, .title = QStringLiteral("子"),
                                                  .problems = std::vector<models::Ptr<models::Problem>>{}});
    // Counts the calls to the resolver, to prove below that a claim with a token never reaches it.
    int lookups = 0;
    const std::function<std::optional<ClaimTargetResolution<int>>(const Uuid&)> resolve = [&](const Uuid& target) {
        ++lookups;
        return target == id(901) ? std::optional(ClaimTargetResolution<int>{node, 7}) : std::nullopt;
    };
    const auto byId = claim({}, 901);
    const State found = matchClaimPreviewState<int>(byId.get(), resolve);
    EXPECT_EQ(found.node, node);
    EXPECT_EQ(found.syncState, 7);
    // The node itself is titled 子, so the preview's title is not taken from the node.
    EXPECT_EQ(found.title, QStringLiteral("关联节点"));
    // This claim has both a node id and a token. The token wins: it is trimmed, and the node stays
    // unset although the id could be resolved.
    const auto token = models::SolutionMatchClaim::create(
        {.targetSubtypeNodeId = id(901), .targetNodeToken = QStringLiteral(" t "), .stages = Stages{}});
    const State byToken = matchClaimPreviewState<int>(token.get(), resolve);
    EXPECT_TRUE(byToken.hasToken);
    EXPECT_EQ(byToken.token, QStringLiteral("t"));
    EXPECT_FALSE(byToken.node);
    EXPECT_EQ(lookups, 1);  // a token target is not looked up
    EXPECT_FALSE(matchClaimPreviewState<int>(nullptr, resolve).hasToken);

    const auto related = models::SolutionMatchClaim::create(
        {.targetNodeToken = QStringLiteral("t"), .flowRelation = QStringLiteral("parallel"), .stages = {stage({evidence(50)})}});
    const auto second = claim({stage({})});
    // Linking sets the node id on the first claim and clears its token and stages, since those
    // belonged to the former target; the flow relation stays. The second claim is passed on as the
    // same object.
    const auto linked = linkFirstClaimTarget({related, second}, id(902));
    ASSERT_EQ(linked.size(), 2u);
    EXPECT_EQ(linked[0]->targetSubtypeNodeId(), id(902));
    EXPECT_EQ(linked[0]->flowRelation(), QStringLiteral("parallel"));
    EXPECT_TRUE(linked[0]->stages().empty());
    EXPECT_FALSE(linked[0]->targetNodeToken());
    EXPECT_EQ(linked[1], second);
    // With no claim to change, linking creates one, and its relation is "ordered".
    EXPECT_EQ(linkFirstClaimTarget({}, id(902)).at(0)->flowRelation(), QStringLiteral("ordered"));
    // Unlinking clears the node id but keeps the claim in the list; an empty list stays empty and
    // gains no claim.
    const auto unlinked = unlinkFirstClaimTarget(linked);
    EXPECT_FALSE(unlinked[0]->targetSubtypeNodeId());
    EXPECT_EQ(unlinked[1], second);
    EXPECT_TRUE(unlinkFirstClaimTarget({}).empty());
}

}  // namespace
}  // namespace solution_flow::model
