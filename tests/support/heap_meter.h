#pragma once

#include <cstdint>

// Heap bytes in use and their peak, counted through the sanitizer's
// allocation hooks, for tests that bound what a piece of work may hold.
// Only sanitizer builds can count; elsewhere available() is false and a
// test skips its bound.
namespace testing_support::heap {

[[nodiscard]] bool available();
[[nodiscard]] std::int64_t inUse();
// The most in use at once since the last resetPeak().
[[nodiscard]] std::int64_t peak();
void resetPeak();

}  // namespace testing_support::heap
