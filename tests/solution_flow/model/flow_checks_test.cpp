/*
 * Checks validateSolutionFlow, which returns two separate results: warnings in issueReport and
 * references that must be fixed in mustFix. Most tests build a small flow from fixtures, run the
 * validator and compare the warnings with a table, in order and with their locators. The must-fix
 * tests read the second list directly. The last test covers the step before validation, where the
 * options are derived from the spectrum being edited.
 */
#include "flow_fixtures.h"

#include "solution_flow/model/flow_checks.h"
#include "spectrum_editor/session/state/edit_mindmap_state.h"
#include "spectrum_editor/session/state/mindmap_snapshot.h"

#include <gtest/gtest.h>

namespace solution_flow::model {
namespace {

using namespace testing;

// The parts of a warning that differ between cases. Severity, source and scope are the same
// throughout and are checked in expectIssues itself.
struct ExpectedIssue {
    QString message;
    QString fieldPath;
    int segment = 0;  // 0: none
    // Left unset when the issue points at no segment or at a segment without a step key; the
    // comparison is exact either way.
    std::optional<QString> stepKey;
};

// Compares position by position, so the order in which the validator reports is part of what the
// tests pin.
void expectIssues(const FlowPtr& f, const std::vector<ValidationIssue>& issues, const std::vector<ExpectedIssue>& expected) {
    // Stops before the loop could index past the shorter list. A failed ASSERT leaves only this
    // helper, so the remaining cases of a table still run.
    ASSERT_EQ(issues.size(), expected.size());
    for (std::size_t i = 0; i < issues.size(); ++i) {
        SCOPED_TRACE(issues[i].message.toStdString());
        EXPECT_EQ(issues[i].message, expected[i].message);
        EXPECT_EQ(issues[i].severity, IssueSeverity::warning);
        EXPECT_EQ(issues[i].source, IssueSource::solutionFlow);
        const auto& at = issues[i].locator;
        EXPECT_EQ(at.fieldPath, expected[i].fieldPath);
        EXPECT_EQ(at.segmentId, expected[i].segment ? std::optional<Uuid>(id(expected[i].segment)) : std::nullopt);
        EXPECT_EQ(at.stepKey, expected[i].stepKey);
        // The scope in the locator must be that of the flow itself, while node and problem stay
        // unset at this level.
        EXPECT_EQ(at.scopeKind, f->scopeKind());
        EXPECT_EQ(at.scopeRefId, f->scopeRefId());
        EXPECT_FALSE(at.nodeId);
        EXPECT_FALSE(at.problem);
    }
}

// Default options mean no list of child ids and token targets refused, so a case that needs either
// must pass its own.
std::vector<ValidationIssue> warningsOf(const FlowPtr& f, FlowValidationOptions options = {}) {
    return validateSolutionFlow(f, options).issueReport.issues;
}

TEST(SolutionFlowChecks, StructureWarnings) {
    const auto edges = QStringLiteral("edges");
    struct Case {
        const char* name;
        FlowPtr flow;
        std::vector<ExpectedIssue> issues;
    };
    // In the third case both merges are empty and no broken chain is reported. In the fourth, 1
    // leads to 2 and 3 stands alone, so the starts are 1 and 3 and the ends 2 and 3: one warning
    // for each side. In the cycle both segments have an incoming and an outgoing edge, so there is
    // no start and no end, and the loop is reported as a third issue.
    const Case cases[] = {
        {"one segment, no edges", flow({.segments = {completeSegment(1)}}), {}},
        {"two unconnected", flow({.segments = {completeSegment(1), completeSegment(2)}}),
         {{QStringLiteral("结构断链：多个步骤之间缺少连接。"), edges}}},
        {"only empty merges", flow({.segments = {segment({.id = 1, .role = Role::merge}), segment({.id = 2, .role = Role::merge})}}),
         {}},
        {"a narrative beside the chain",
         flow({.segments = {completeSegment(1), completeSegment(2),
                            segment({.id = 3, .type = Type::narrative, .narrative = text(QStringLiteral("旁白"))})},
               .edges = chain({1, 2})}),
         {{QStringLiteral("结构异常：存在多个起点，请保持唯一起点。"), edges},
          {QStringLiteral("结构异常：存在多个终点，请通过主干收束为唯一终点。"), edges}}},
        {"a cycle", flow({.segments = {completeSegment(1), completeSegment(2)}, .edges = {edge(1, 2), edge(2, 1)}}),
         {{QStringLiteral("结构异常：缺少初始步骤。"), edges},
          {QStringLiteral("结构异常：缺少最终结论步骤。"), edges},
          {QStringLiteral("结构异常：存在环路，步骤必须是有向无环图。"), edges}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        expectIssues(c.flow, warningsOf(c.flow), c.issues);
    }
}

TEST(SolutionFlowChecks, ClueWarnings) {
    // Traced by clue: 53 and 54 are drafts placed nowhere and give the first two warnings. 51
    // stands in the derivation without content and gives the third, located at segment 1. 55 is
    // reached through the content of 54 and gives the fourth, which names the ledger and no
    // segment. 52 is used but has text, so it gives none.
    const auto f = flow({.segments = {segment({.id = 1,
                                               .claims = {claim({stage({evidence(52)})}, 901)},
                                               .derivation = delta({51}),
                                               .intros = std::vector{50, 51, 52}})},
                         .ledger = Ledger{clue({.id = 50, .text = QStringLiteral(" 草稿 "), .linked = {1}}),
                                          clue({.id = 51, .linked = {1}}),
                                          clue({.id = 52, .text = QStringLiteral("有字")}),
                                          clue({.id = 53, .draft = true}),
                                          clue({.id = 54, .draft = true, .content = delta({55})}),
                                          clue({.id = 55})}});
    // 50 is only introduced: no empty-content warning although it has no
    // content. 55 is used only inside another clue's content.
    expectIssues(f, warningsOf(f),
                 {{QStringLiteral("线索「未命名线索」尚未落点到任何环节，学习侧不会展示。"),
                   QStringLiteral("propositionLedger.isUnplacedDraft")},
                  {QStringLiteral("线索「未命名线索」尚未落点到任何环节，学习侧不会展示。"),
                   QStringLiteral("propositionLedger.isUnplacedDraft")},
                  {QStringLiteral("存在未填写内容的线索"), QStringLiteral("derivationDelta"), 1},
                  {QStringLiteral("存在未填写内容的线索"), QStringLiteral("propositionLedger")}});
}

TEST(SolutionFlowChecks, SegmentRequirements) {
    // A step key is set on the cases that expect issues, so that the locator is seen to carry it
    // along with the segment id.
    const QString stepKey = QStringLiteral("k");
    const auto key = std::optional(stepKey);
    struct Case {
        const char* name;
        SegmentPtr segment;
        FlowValidationOptions options;
        std::vector<ExpectedIssue> issues;
    };
    // The stem case has neither claims nor derivation, like the first one, and differs only in its
    // step key; that key alone lifts both requirements. A narrative is asked for its text instead
    // of a claim and a derivation, and white space does not count as text. In the child case 901
    // is not in the set {902}, and the two claims together give one issue.
    const Case cases[] = {
        {"nothing filled", segment({.id = 1, .stepKey = stepKey}), {},
         {{QStringLiteral("第1步：缺少“命中子题型”。"), QStringLiteral("matchClaims"), 1, key},
          {QStringLiteral("第1步：缺少“推导”。"), QStringLiteral("derivationDelta"), 1, key}}},
        {"token target refused", segment({.id = 1, .stepKey = stepKey, .claims = {models::SolutionMatchClaim::create(
                                                                             {.targetNodeToken = QStringLiteral("tok"),
                                                                              .stages = Stages{}})},
                                          .derivation = text(QStringLiteral("d"))}),
         {},
         {{QStringLiteral("第1步：未选择“命中子题型”。"), QStringLiteral("matchClaims.targetSubtypeNodeId"), 1, key}}},
        {"token target allowed", segment({.id = 1, .stepKey = stepKey, .claims = {models::SolutionMatchClaim::create(
                                                                             {.targetNodeToken = QStringLiteral("tok"),
                                                                              .stages = Stages{}})},
                                          .derivation = text(QStringLiteral("d"))}),
         {std::nullopt, true}, {}},
        {"not a direct child", segment({.id = 1, .stepKey = stepKey, .claims = {claim({}, 901), claim({})},
                                        .derivation = text(QStringLiteral("d"))}),
         {std::unordered_set<Uuid>{id(902)}, false},
         {{QStringLiteral("第1步：命中子题型必须是当前节点的直接子节点。"), QStringLiteral("matchClaims.targetSubtypeNodeId"),
           1, key}}},
        {"no child ids: no child test", segment({.id = 1, .stepKey = stepKey, .claims = {claim({}, 901)},
                                                 .derivation = text(QStringLiteral("d"))}),
         {}, {}},
        {"blank narrative", segment({.id = 1, .type = Type::narrative, .stepKey = stepKey,
                                     .narrative = QStringLiteral("[{\"insert\":\" \\n\"}]")}),
         {}, {{QStringLiteral("补充叙述：缺少“叙述内容”。"), QStringLiteral("narrativeDelta"), 1, key}}},
        {"stem segment", segment({.id = 1, .stepKey = stemKey()}), {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A flow of one segment makes it step 1 in the messages and adds no structure warning, so
        // the issues come from the segment alone.
        const auto f = flow({.segments = {c.segment}});
        expectIssues(f, warningsOf(f, c.options), c.issues);
    }
}

TEST(SolutionFlowChecks, MustFixReferences) {
    // Segment 1 uses 50 twice in its derivation and once in a condition, and
    // 51 inside a premise; 52 is introduced; 60 is no ledger clue.
    const auto f = flow({.segments = {completeSegment(2), segment({.id = 1,
                                                                   .claims = {claim({stage({evidence(50, {}, delta({51}))})}, 901)},
                                                                   .derivation = delta({50, 50, 52, 60}),
                                                                   .intros = std::vector{52}})},
                         .edges = chain({2, 1}),
                         .ledger = Ledger{clue({.id = 50, .text = QStringLiteral("a")}),
                                          clue({.id = 51, .text = QStringLiteral("b")}),
                                          clue({.id = 52, .text = QStringLiteral("c")})}});
    const auto mustFix = validateSolutionFlow(f, FlowValidationOptions{}).mustFix;
    // Three uses of 50 collapse into one issue, and 51 gives the other. 52 gives none because the
    // segment introduces it, and 60 gives none because the ledger does not hold it.
    ASSERT_EQ(mustFix.size(), 2u);
    // Segment 1 is step 2 because it follows segment 2. The clue id is cut to its first 16
    // characters in the message.
    EXPECT_EQ(mustFix[0].message, QStringLiteral("第2步：条件引用了未引入此环节的线索 (00000000-0000-40…)，请先引入该线索或移除引用。"));
    // The condition is named as the source although the derivation uses the same clue, so the path
    // and index below lead to the evidence item.
    EXPECT_EQ(mustFix[0].source, PropositionRefSourceType::conditionRef);
    EXPECT_EQ(mustFix[0].stagePath, std::vector{0});
    EXPECT_EQ(mustFix[0].evidenceIndex, 0);
    EXPECT_EQ(mustFix[1].propositionId, id(51));
    // An embed inside a premise has its own source type but shares the wording for conditions.
    EXPECT_EQ(mustFix[1].source, PropositionRefSourceType::premiseEmbedRef);
    EXPECT_TRUE(mustFix[1].message.startsWith(QStringLiteral("第2步：条件引用了")));

    const auto inText = flow({.segments = {segment({.id = 1, .derivation = delta({50})})},
                              .ledger = Ledger{clue({.id = 50})}});
    // A use in the derivation alone gets the wording for body text. Reading with at() makes an
    // empty list fail by an exception instead of an invalid read.
    EXPECT_EQ(validateSolutionFlow(inText, FlowValidationOptions{}).mustFix.at(0).message,
              QStringLiteral("第1步：正文引用了未引入此环节的线索 (00000000-0000-40…)，请先引入该线索或移除引用。"));
}

TEST(SolutionFlowChecks, MustFixReadsTheFlowAsGiven) {
    // The embedding segment is an empty-looking merge whose only content is
    // the embed; the warnings read the collapsed flow, the must-fix issues
    // the flow as given.
    const auto f = flow({.segments = {completeSegment(1)}, .ledger = Ledger{clue({.id = 50, .text = QStringLiteral("a")})}});
    // Being in the ledger is not enough for a must-fix issue: clue 50 is listed there but the flow
    // gives none.
    EXPECT_TRUE(validateSolutionFlow(f, FlowValidationOptions{}).mustFix.empty());
    EXPECT_EQ(stripTrailingFullWidthColon(QStringLiteral("推导：")), QStringLiteral("推导"));
    // Only the full-width colon is stripped; the ASCII one stays.
    EXPECT_EQ(stripTrailingFullWidthColon(QStringLiteral("推导:")), QStringLiteral("推导:"));
}

// Children are given as ids only, so a node can list children that are not built anywhere.
models::Ptr<models::ServerNode> node(int n, std::vector<Uuid> children) {
    return models::ServerNode::create({.id = id(n), .childrenIds = std::move(children), .title = QStringLiteral("n"),
                                       .problems = std::vector<models::Ptr<models::Problem>>{}});
}

// The child ids have two different empty forms. An unset value switches the child test off, as in
// the case without child ids above, while an empty set is still a set. Node 9 gives the empty set
// although its record lists 2, and a missing state gives the unset value.
TEST(SolutionFlowChecks, OptionsFromTheSpectrumInEdit) {
    const auto parent = node(1, ids({2, 3}));
    const editor::EditMindmapState state({.snapshot = editor::MindmapSnapshot::create(
                                              {.nodes = editor::NodeList({parent, node(2, {}), node(3, {})})})});
    // The record the editor holds is older than the state's: the state's
    // node and its children count.
    const auto options = buildFlowValidationOptions(&state, *node(1, ids({2})));
    // The record passed in lists only 2, so the 3 can only have come from the state's own node 1.
    EXPECT_EQ(options.childNodeIds, (std::unordered_set<Uuid>{id(2), id(3)}));
    EXPECT_FALSE(options.allowTokenTargets);
    // A node the state does not know: its own record, not found in the index.
    EXPECT_EQ(buildFlowValidationOptions(&state, *node(9, ids({2}))).childNodeIds, std::unordered_set<Uuid>{});
    // While the spectrum loads: no child test at all.
    EXPECT_FALSE(buildFlowValidationOptions(nullptr, *parent).childNodeIds);
}

}  // namespace
}  // namespace solution_flow::model
