#include "solution_flow/model/flow_checks.h"
#include "solution_flow/model/proposition_embed_normalization.h"
#include "solution_flow/model/proposition_ledger.h"
#include "solution_flow/model/solution_steps.h"
#include "support/solution_flow/seeded_flow_builder.h"

#include <gtest/gtest.h>

#include <time.h>

namespace solution_flow::model {
namespace {

// The time this thread runs, in milliseconds: other work on a busy machine
// (parallel builds, other tests) does not count against the budget.
qint64 threadMilliseconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<qint64>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

// What the editor runs on every build and a save runs per flow, on a flow
// of 500 segments and about 2,000 edges, must stay far inside a user's
// patience even in the sanitizer build: a quadratic pass, or a text read
// again in every pass, shows here first. (A lightly loaded machine takes about
// 0.5 s of thread time.)
TEST(SolutionFlowCheckTimeGuard, FiveHundredSegmentsWithinTwoSeconds) {
    const auto flow = testing_support::buildSeededFlow({.segments = 500});
    ASSERT_GE(flow->edges().size(), 1900u);
    const qint64 start = threadMilliseconds();
    const auto report = validateSolutionFlow(flow, FlowValidationOptions{});
    const auto labels = solutionStepLabels(flow);
    const auto normalized = normalizePropositionLedger(normalizeFlowPropositionEmbeds(flow));
    const qint64 elapsed = threadMilliseconds() - start;
    EXPECT_LT(elapsed, 2000) << "checks, labels and normalisers took " << elapsed << " ms";
    EXPECT_FALSE(report.mustFix.empty());  // the fixture leaves some
    EXPECT_FALSE(labels.empty());
    EXPECT_TRUE(normalized);
    RecordProperty("elapsed_ms", static_cast<int>(elapsed));
}

}  // namespace
}  // namespace solution_flow::model
