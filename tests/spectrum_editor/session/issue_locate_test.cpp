/*
 * Pins how an issue's locate target becomes a signature string, a flow focus request and, in the
 * end, a node with an optional problem slot. The first two tests work on plain target values and
 * need no editing state. The last one builds a state from a small spectrum and resolves targets
 * against its nodes, going from the most specific hint to the least specific.
 */
#include "spectrum_editor/session/index/mind_map_index.h"
#include "spectrum_editor/session/locate/issue_locate_target.h"
#include "spectrum_editor/session/state/edit_mindmap_state.h"
#include "spectrum_editor/session/state/initial_state.h"

#include "fixtures.h"

#include <gtest/gtest.h>

namespace editor {
namespace {

using namespace testing;
using models::SolutionFlowScopeKind;

// The signature has a fixed number of positions, so two targets can be compared as strings field
// by field. Equality of the targets themselves has to agree with it.
TEST(IssueLocateTest, SignaturesWriteAbsentValuesAndKeepKeywordOrder) {
    const IssueLocateTarget bare{.spectrumId = 7};
    // Nine positions joined by colons: the spectrum id, then a dash for each of the eight absent
    // values.
    EXPECT_EQ(bare.signature(), QStringLiteral("7:-:-:-:-:-:-:-:-"));
    EXPECT_FALSE(bare.hasNodeTarget());
    EXPECT_FALSE(bare.toFlowFocusRequest());

    const IssueFieldLocator locator{.quote = QStringLiteral("q"), .keywords = {QStringLiteral("a"), QStringLiteral("b")}};
    // The literal is broken before a and b because both are hex digits, and a \x escape takes in
    // every hex digit that follows it. Keywords are joined by 0x1F, while 0x1E separates the
    // fields, so absent fields show as a run of 0x1E.
    EXPECT_EQ(signature(locator), QStringLiteral("\x1Eq\x1E" "a\x1F" "b\x1E\x1E\x1E\x1E"));
    IssueLocateTarget full{.spectrumId = 7,
                           .nodeId = id(1),
                           .scopeKind = SolutionFlowScopeKind::section,
                           .scopeRefId = QStringLiteral("r"),
                           .locator = locator};
    // The node id takes position two, the scope kind and its reference positions five and six, and
    // the locator's own signature closes the string at position nine.
    EXPECT_EQ(full.signature(), QStringLiteral("7:") + id(1).toString() + QStringLiteral(":-:-:section:r:-:-:") +
                                    signature(locator));
    auto swapped = full;
    swapped.locator->keywords = {QStringLiteral("b"), QStringLiteral("a")};
    // Keyword order is part of a target's identity: the same two words swapped give another
    // signature and an unequal target.
    EXPECT_NE(swapped.signature(), full.signature());
    EXPECT_NE(swapped, full);
}

TEST(IssueLocateTest, NodeTargetsAndFlowFocus) {
    const IssueLocateTarget blankScope{.spectrumId = 1, .scopeKind = SolutionFlowScopeKind::section,
                                       .scopeRefId = QStringLiteral("  ")};
    // A scope reference of blanks alone counts as absent, even with a scope kind set.
    EXPECT_FALSE(blankScope.hasNodeTarget());

    const IssueLocateTarget evidence{.spectrumId = 1, .nodeId = id(1),
                                     .fieldPath = QStringLiteral(" solutionFlow.evidence.3 ")};
    // The path is read without its outer blanks, and evidence paths belong to the matchClaims
    // group. The focus request below carries the trimmed path, index included.
    EXPECT_EQ(flowFieldGroupOfPath(evidence.fieldPath), QStringLiteral("matchClaims"));
    EXPECT_EQ(evidence.toFlowFocusRequest()->fieldPath, QStringLiteral("solutionFlow.evidence.3"));

    const IssueLocateTarget title{.spectrumId = 1, .nodeId = id(1), .fieldPath = QStringLiteral("title")};
    // A node id is not enough for a flow focus: title is a path outside the solution flow, so no
    // request is made.
    EXPECT_FALSE(title.toFlowFocusRequest());
    // A segment without a path focuses the flow as a whole.
    const IssueLocateTarget segment{.spectrumId = 1, .segmentId = id(9), .field = QStringLiteral("derivationDelta")};
    const auto focus = segment.toFlowFocusRequest();
    ASSERT_TRUE(focus);
    EXPECT_EQ(focus->fieldPath, QStringLiteral("solutionFlow"));
    EXPECT_EQ(focus->segmentId, id(9));
    // A scope alone, without a path, also points into its flow.
    const IssueLocateTarget scope{.spectrumId = 1, .scopeKind = SolutionFlowScopeKind::problem,
                                  .scopeRefId = QStringLiteral("x")};
    EXPECT_TRUE(scope.toFlowFocusRequest());

    // The group follows from the leading part of the path, with or without the solutionFlow
    // prefix, and indexes and sub-fields after it do not matter. A path such as refs, or an empty
    // one, has no group.
    for (const auto& [path, group] : std::vector<std::pair<QString, std::optional<QString>>>{
             {QStringLiteral("narrativeDelta"), QStringLiteral("narrative")},
             {QStringLiteral("solutionFlow.output"), QStringLiteral("output")},
             {QStringLiteral("matchClaims.2.text"), QStringLiteral("matchClaims")},
             {QStringLiteral("propositionIds"), QStringLiteral("propositions")},
             {QStringLiteral("refs"), std::nullopt},
             {QString(), std::nullopt}})
        EXPECT_EQ(flowFieldGroupOfPath(path), group) << path.toStdString();
    EXPECT_TRUE(isSolutionFlowFieldPath(QStringLiteral("edges")));
    EXPECT_FALSE(isSolutionFlowFieldPath(QStringLiteral("  ")));
}

TEST(IssueLocateTest, TargetsResolveByProblemSlotThenScopeThenNode) {
    // Node 2 holds contents 20 and 21; node 3 holds 30; node 4 is a section.
    const auto state = buildInitialEditMindmapState(
        {.loaded = editSpectrum(spectrum({node(1, {2, 3, 4}), problemNode(2, {problem(20), problem(21)}),
                                          problemNode(3, {problem(30)}), node(4)},
                                         ids({1})))});
    // Binds the one state, so that each case below differs only in the hints of its target.
    const auto resolve = [&](IssueLocateTarget target) { return resolveIssueLocateTargetInState(state, target); };
    auto slot = resolve({.spectrumId = 1, .problemContentId = id(21)});
    ASSERT_TRUE(slot);
    EXPECT_EQ(slot->first->id(), id(2));
    // Slots count from zero: content 21 is the second problem of node 2, hence 1.
    EXPECT_EQ(slot->second, 1);

    // An unknown content id falls through to the scope, then to the node.
    slot = resolve({.spectrumId = 1, .problemContentId = id(99), .scopeKind = SolutionFlowScopeKind::problem,
                    .scopeRefId = QStringLiteral(" ") + id(30).toString()});
    ASSERT_TRUE(slot);
    EXPECT_EQ(slot->first->id(), id(3));
    // The scope reference resolves despite its leading blank. Content 30 is the first problem of
    // node 3, hence slot 0.
    EXPECT_EQ(slot->second, 0);
    slot = resolve({.spectrumId = 1, .scopeKind = SolutionFlowScopeKind::section, .scopeRefId = id(4).toString()});
    ASSERT_TRUE(slot);
    EXPECT_EQ(slot->first->id(), id(4));
    // A section scope refers to the node itself, so the node comes back without a slot.
    EXPECT_FALSE(slot->second);
    // Content 99 is unknown and there is no scope, which leaves the node id as the last hint.
    slot = resolve({.spectrumId = 1, .nodeId = id(3), .problemContentId = id(99)});
    ASSERT_TRUE(slot);
    EXPECT_EQ(slot->first->id(), id(3));
    // When the last hint names no node either, the result is empty.
    EXPECT_FALSE(resolve({.spectrumId = 1, .nodeId = id(8)}));
}

}  // namespace
}  // namespace editor
