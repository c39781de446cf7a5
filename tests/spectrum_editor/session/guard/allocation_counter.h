#pragma once

#include <cstddef>

// Counts the heap allocations of the program while counting is on, through a
// replacement of the global operator new. Link allocation_counter.cpp into
// an executable of its own: the replacement holds for the whole program.
namespace editor::testing {

struct AllocationCount {
    std::size_t allocations = 0;
    std::size_t bytes = 0;
    // Allocations of exactly the watched size.
    std::size_t ofWatchedSize = 0;
    // The size of the last allocation counted.
    std::size_t lastSize = 0;
    // What the heap grew by: usable bytes allocated minus those freed while
    // counting (frees of older blocks included).
    long long growth = 0;
};

void startCountingAllocations(std::size_t watchedSize = 0);
AllocationCount stopCountingAllocations();

// Frees a block the counter's operator new gave.
void release(void* memory) noexcept;

}  // namespace editor::testing
