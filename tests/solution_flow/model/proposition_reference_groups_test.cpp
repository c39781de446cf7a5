/*
 * Checks how the references to a clue become the titled groups and labelled rows that an author
 * sees. One path starts from a flow, collects the references beyond plain links and builds the
 * groups; the other feeds in references made by hand, to reach segments that a flow cannot supply.
 * Rows from the same place merge and carry a count, and the expected strings are the displayed
 * wording itself, so a change of wording shows up here.
 */
#include "flow_fixtures.h"

#include "solution_flow/model/proposition_reference_groups.h"
#include "solution_flow/model/proposition_removal.h"

#include <gtest/gtest.h>

namespace solution_flow::model {
namespace {

using namespace testing;

struct ExpectedGroup {
    QString title;
    std::vector<QString> rows;
};

// Flattens each group to its title and row labels; notes and jump targets are left out and need
// checks of their own.
std::vector<ExpectedGroup> groupsOf(const FlowPtr& f, int clueNumber) {
    std::vector<ExpectedGroup> out;
    for (const auto& group : buildPropositionReferenceGroups(f, propositionRefsBeyondLinks(*f, id(clueNumber)))) {
        out.push_back({group.title, {}});
        for (const auto& row : group.rows) out.back().rows.push_back(propositionReferenceRowLabel(row));
    }
    return out;
}

// Returns void because ASSERT_EQ requires it. The size check ends the helper early, which keeps
// expected[i] in range, but the calling test carries on.
void expectGroups(const std::vector<ExpectedGroup>& actual, const std::vector<ExpectedGroup>& expected) {
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < actual.size(); ++i) {
        EXPECT_EQ(actual[i].title, expected[i].title);
        EXPECT_EQ(actual[i].rows, expected[i].rows);
    }
}

TEST(SolutionFlowReferenceGroups, RowsGroupedMergedAndOrdered) {
    // Presentation order 1, 3, 2: by depth, not by list position.
    const auto f = flow({.segments = {segment({.id = 1, .stepKey = QStringLiteral("a")}),
                                      segment({.id = 2, .stepKey = QStringLiteral("b"),
                                               .claims = {claim({stage({evidence(50, {}, delta({50})), evidence(50)})})},
                                               .derivation = delta({50, 50}),
                                               .output = delta({50})}),
                                      segment({.id = 3, .stepKey = QStringLiteral("c"), .derivation = delta({50})})},
                         .edges = {edge(1, 3), edge(3, 2)},
                         .ledger = Ledger{clue({.id = 50, .text = QStringLiteral("P")}),
                                          clue({.id = 51, .text = QStringLiteral(" 宿主 "), .linked = {1}, .content = delta({50})}),
                                          clue({.id = 52, .text = QStringLiteral(" "), .content = delta({50})})}});
    // Step numbers follow the presentation order, so segment 3 is labelled step 2 and segment 2
    // step 3. The two embeds in one derivation merge into a single row with ×2. The condition row
    // also says ×2, for its two conditions, although three references went into it. Host 51 shows
    // its trimmed name, 52 has a blank one and is shown without it, and the link from 51 to
    // segment 1 makes no row.
    expectGroups(groupsOf(f, 50),
                 {{QStringLiteral("卡片引用"),
                   {QStringLiteral("第2步 · 推导"), QStringLiteral("第3步 · 推导（×2）"), QStringLiteral("第3步 · 最终得出")}},
                  // Both conditions of the stage are one group; its first item also
                  // embeds the clue in its premise.
                  {QStringLiteral("命中条件引用"), {QStringLiteral("第3步 · 条件引用 + 正文嵌入（×2）")}},
                  {QStringLiteral("线索正文引用"),
                   {QStringLiteral("线索总览 · 宿主 · 线索正文"), QStringLiteral("线索总览 · 线索正文")}}});
    const auto groups = buildPropositionReferenceGroups(f, propositionRefsBeyondLinks(*f, id(50)));
    // The merged row jumps to the premise text; the premise group is gone.
    EXPECT_EQ(groups[1].rows[0].target.field, PropositionRefFieldKind::premiseDelta);
    EXPECT_EQ(groups[1].note, QStringLiteral("全部删除后，命中条件中的线索引用将被清空，条件结构仍保留。"));
    EXPECT_EQ(groups[2].note, QStringLiteral("全部删除后，线索正文中的嵌入引用将被清空，宿主线索条目仍保留。"));
    EXPECT_FALSE(groups[0].note);
}

TEST(SolutionFlowReferenceGroups, UnplacedRowsSortLast) {
    // Points at segment 77, which the flow below does not have.
    PropositionRef lost{.propId = id(50), .stepKey = QStringLiteral("x"), .segId = id(77),
                        .field = PropositionRefFieldKind::derivation, .source = PropositionRefSourceType::segmentEmbedRef};
    // Goes one step further and names no segment at all, which calls for a different label.
    PropositionRef noSegment = lost;
    noSegment.segId = std::nullopt;
    noSegment.field = PropositionRefFieldKind::output;
    PropositionRef premise{.propId = id(50), .stepKey = QStringLiteral("a"), .segId = id(1),
                           .field = PropositionRefFieldKind::premiseDelta, .source = PropositionRefSourceType::premiseEmbedRef,
                           .stagePath = std::vector{0, 1}, .evidenceIndex = 2};
    const auto f = flow({.segments = {segment({.id = 1, .stepKey = QStringLiteral("a")})}});
    const auto groups = buildPropositionReferenceGroups(f, {lost, noSegment, premise});
    ASSERT_EQ(groups.size(), 2u);
    // A segment id that cannot be found reads as an unnamed segment, a missing id as an unnamed
    // position; both keep their field name.
    EXPECT_EQ(propositionReferenceRowLabel(groups[0].rows[0]), QStringLiteral("未命名环节 · 推导"));
    EXPECT_EQ(propositionReferenceRowLabel(groups[0].rows[1]), QStringLiteral("未命名位置 · 最终得出"));
    EXPECT_EQ(groups[1].title, QStringLiteral("依据前提引用"));
    EXPECT_EQ(propositionReferenceRowLabel(groups[1].rows[0]), QStringLiteral("第1步 · 依据前提"));
    // The key joins the segment id, the stage path with dots and the evidence index: path {0, 1}
    // and index 2 give ":0.1:2". A derivation reference has neither path nor index, hence no key.
    EXPECT_EQ(evidenceReferenceKey(premise), idText(1) + QStringLiteral(":0.1:2"));
    EXPECT_FALSE(evidenceReferenceKey(lost));
    EXPECT_TRUE(buildPropositionReferenceGroups(f, {}).empty());

    // A lone condition with no embed in its premise gets the short label, without a count or the
    // mention of an embed.
    const auto condition = flow({.segments = {segment({.id = 1, .claims = {claim({stage({evidence(50)})})}})}});
    expectGroups(groupsOf(condition, 50), {{QStringLiteral("命中条件引用"), {QStringLiteral("第1步 · 命中条件")}}});
}

}  // namespace
}  // namespace solution_flow::model
