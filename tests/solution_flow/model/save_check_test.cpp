#include "flow_fixtures.h"

#include "solution_flow/model/flow_checks.h"
#include "solution_flow/model/solution_flow_model_logic.h"
#include "spectrum_editor/session/flows/solution_flow_normalization.h"
#include "spectrum_editor/session/flows/solution_flow_save_check.h"

#include <gtest/gtest.h>

namespace solution_flow::model {
namespace {

using namespace testing;

// The editing session's save check, answered by this model as at start-up:
// a segment citing a ledger clue it does not introduce blocks the save with
// the check's message, although normalising would reconcile it.
TEST(SolutionFlowSaveCheck, BlocksAClueUsedWithoutIntroductionUntilItIsIntroduced) {
    const auto cited = [](std::optional<std::vector<int>> intros) {
        return flow({.segments = {segment({.id = 1, .role = Role::main, .stepKey = stemKey(), .intros = std::vector{50}}),
                                  segment({.id = 2, .claims = {claim({}, 901)}, .derivation = delta({QStringLiteral("由"), 50}),
                                           .intros = std::move(intros)})},
                     .edges = chain({1, 2}),
                     .ledger = Ledger{clue({.id = 50, .text = QStringLiteral("已知"), .linked = {1}})}});
    };
    const auto blocked = editor::SolutionFlowSaveCheck::build({}, {cited(std::nullopt)});
    ASSERT_TRUE(blocked.isBlocking());
    EXPECT_EQ(blocked.mustFix.front(),
              QStringLiteral("第1步：正文引用了未引入此环节的线索 (00000000-0000-40…)，请先引入该线索或移除引用。"));
    ASSERT_EQ(blocked.fixRecords.size(), 1u);
    EXPECT_EQ(blocked.fixRecords[0].label, QStringLiteral("p1"));
    // Through the session's interface the issue keeps where it points, so a
    // caller can take the author to the offending reference.
    const auto report = editor::solutionFlowLogic().validateSolutionFlow(std::nullopt, cited(std::nullopt), false);
    ASSERT_FALSE(report.mustFix.empty());
    EXPECT_EQ(report.mustFix[0].segmentId, id(2));
    EXPECT_EQ(report.mustFix[0].propositionId, id(50));
    EXPECT_EQ(report.mustFix[0].message, blocked.mustFix.front());

    const auto passed = editor::SolutionFlowSaveCheck::build({}, {cited(std::vector{50})});
    EXPECT_FALSE(passed.isBlocking());
    ASSERT_EQ(passed.flows.size(), 1u);
    // The normalised flow keeps the clue, linked to both segments.
    const auto& ledger = ledgerOf(*passed.flows[0]);
    ASSERT_EQ(ledger.size(), 1u);
    EXPECT_EQ(ledger[0]->linkedSegmentIds(), ids({1, 2}));
}

TEST(SolutionFlowSaveCheck, TheSessionReachesThisModel) {
    const auto f = flow({.segments = {segment({.id = 1}), segment({.id = 10, .role = Role::merge}), segment({.id = 2})},
                         .edges = chain({1, 10, 2})});
    const auto& logic = editor::solutionFlowLogic();
    EXPECT_EQ(logic.collapseEmptyMergeSegments(f)->segments().size(), 2u);
    EXPECT_EQ(logic.solutionStepLabels(f).at(id(2)), QStringLiteral("第2步"));
    const auto report = logic.validateSolutionFlow(std::nullopt, f, false);
    ASSERT_FALSE(report.issueReport.issues.empty());
    EXPECT_EQ(report.issueReport.issues[0].message, QStringLiteral("第1步：缺少“命中子题型”。"));
    EXPECT_EQ(report.issueReport.issues, validateSolutionFlow(f, std::nullopt).issueReport.issues);
    EXPECT_EQ(report.issueReport.issues[0].locator.segmentId, id(1));
    EXPECT_EQ(editor::normalizeSolutionFlow(f)->edges().size(), 2u);
}

}  // namespace
}  // namespace solution_flow::model
