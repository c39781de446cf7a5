#pragma once

// One pass at each of two sizes, in turns inside one run, so that a change
// of the machine's load falls on both alike (separate runs on a shared
// machine can differ by more than the growth being measured). Which size
// goes first alternates, so neither always meets the other's garbage just
// freed. The counters: each size's mean pass and `ratio`, the larger's time
// over the smaller's.

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

template <class SmallPass, class LargePass>
void timeTwoSizesInTurn(benchmark::State& state, const std::string& smallName, SmallPass&& small,
                        const std::string& largeName, LargePass&& large) {
    double smallMs = 0, largeMs = 0;
    const auto timed = [](auto& pass, double& total) {
        const auto start = std::chrono::steady_clock::now();
        pass();
        total += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    };
    std::size_t turn = 0;
    for (auto _ : state) {
        if (turn++ % 2 == 0) {
            timed(small, smallMs);
            timed(large, largeMs);
        } else {
            timed(large, largeMs);
            timed(small, smallMs);
        }
    }
    const auto passes = double(state.iterations());
    state.counters["ms_" + smallName] = smallMs / passes;
    state.counters["ms_" + largeName] = largeMs / passes;
    state.counters["ratio"] = largeMs / smallMs;
}
