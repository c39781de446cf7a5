// Revealing one more step of a seeded flow: the presentation order, the
// revealed subset with its labels and degrees, as the inner view computes
// them on every build. 500 segments against 100 in the same process.
#include "learning/presentation/revealed_flow_subset.h"
#include "support/solution_flow/seeded_flow_builder.h"

#include <chrono>
#include <cstdio>

namespace {

double revealMilliseconds(int segments) {
    const auto flow = testing_support::buildSeededFlow({.segments = segments});
    const int repeats = 20;
    const auto start = std::chrono::steady_clock::now();
    std::size_t shown = 0;
    for (int i = 0; i < repeats; ++i) {
        // One more step than half the flow: the subset grows by one.
        const auto subset = learning::revealedFlowSubset(flow, segments / 2 + i % 2);
        shown += subset.segments.size() + subset.stepLabels.size() + subset.inDegrees.size();
    }
    const auto elapsed = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    if (shown == 0) std::printf("nothing revealed\n");
    return elapsed / repeats;
}

}  // namespace

int main() {
    const auto hundred = revealMilliseconds(100);
    const auto fiveHundred = revealMilliseconds(500);
    std::printf("reveal one more step, 100 segments: %.3f ms\n", hundred);
    std::printf("reveal one more step, 500 segments: %.3f ms (target < 16.7), ratio to 100: %.2f (target <= 6)\n",
                fiveHundred, fiveHundred / hundred);
    return 0;
}
