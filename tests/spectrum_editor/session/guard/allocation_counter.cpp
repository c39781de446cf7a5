/*
 * Replaces the global operator new and delete with versions built on malloc and free that keep a
 * tally while counting is on. The new operators go through allocate or allocateAligned, the delete
 * operators through release, so both sides measure blocks in the same way. A caller starts the
 * count, runs the code under test and stops it to get the totals. The counters are shared by the
 * whole process, so allocations of other threads in that span are included.
 */
#include "allocation_counter.h"

#include <malloc.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace editor::testing {

namespace {

// Atomic because any thread may allocate. Their constant initial values also make them ready
// before dynamic initialisation, when operator new can already be called.
std::atomic<bool> counting{false};
std::atomic<std::size_t> watched{0};
std::atomic<std::size_t> allocations{0};
std::atomic<std::size_t> bytes{0};
std::atomic<std::size_t> ofWatchedSize{0};
std::atomic<std::size_t> lastSize{0};
// Signed, since freeing blocks from before the start can take it below zero.
std::atomic<long long> growth{0};

// Takes the size as requested, before any rounding, so that it can be compared with the watched
// size. Runs ahead of malloc, so a request that then fails is counted too.
void note(std::size_t size) {
    if (!counting.load(std::memory_order_relaxed)) return;
    allocations.fetch_add(1, std::memory_order_relaxed);
    bytes.fetch_add(size, std::memory_order_relaxed);
    lastSize.store(size, std::memory_order_relaxed);
    if (size == watched.load(std::memory_order_relaxed)) ofWatchedSize.fetch_add(1, std::memory_order_relaxed);
}

// Adds the usable size, which can exceed the request; release subtracts the same measure, so a
// block allocated and freed while counting adds up to zero.
void grew(void* memory) {
    if (counting.load(std::memory_order_relaxed))
        growth.fetch_add(static_cast<long long>(malloc_usable_size(memory)), std::memory_order_relaxed);
}

void* allocate(std::size_t size) {
    note(size);
    // malloc(0) may return null, which would look like a failure here, so an empty request takes
    // one byte.
    if (void* memory = std::malloc(size ? size : 1)) {
        grew(memory);
        return memory;
    }
    throw std::bad_alloc();
}

void* allocateAligned(std::size_t size, std::align_val_t alignment) {
    note(size);
    const auto align = static_cast<std::size_t>(alignment);
    // Rounds up to a multiple of the alignment for aligned_alloc: 20 bytes at 16 become 35 / 16 *
    // 16 = 32. A size of 0 stays 0 and takes one full alignment unit instead.
    const std::size_t rounded = (size + align - 1) / align * align;
    if (void* memory = std::aligned_alloc(align, rounded ? rounded : align)) {
        grew(memory);
        return memory;
    }
    throw std::bad_alloc();
}

}  // namespace

void release(void* memory) noexcept {
    // The size has to be read before free, while the block is still valid.
    if (memory && counting.load(std::memory_order_relaxed))
        growth.fetch_sub(static_cast<long long>(malloc_usable_size(memory)), std::memory_order_relaxed);
    std::free(memory);
}

void startCountingAllocations(std::size_t watchedSize) {
    allocations = 0;
    bytes = 0;
    ofWatchedSize = 0;
    lastSize = 0;
    growth = 0;
    watched = watchedSize;
    // Switched on last, so that nothing is counted into totals that are still being reset.
    counting = true;
}

AllocationCount stopCountingAllocations() {
    // Switched off first, so the totals are read once counting has ended.
    counting = false;
    return {allocations.load(), bytes.load(), ofWatchedSize.load(), lastSize.load(), growth.load()};
}

}  // namespace editor::testing

void* operator new(std::size_t size) { return editor::testing::allocate(size); }
void* operator new[](std::size_t size) { return editor::testing::allocate(size); }
// The nothrow forms turn bad_alloc into null; an exception leaving a noexcept function would end
// the program.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return editor::testing::allocate(size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return editor::testing::allocate(size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new(std::size_t size, std::align_val_t alignment) {
    return editor::testing::allocateAligned(size, alignment);
}
void* operator new[](std::size_t size, std::align_val_t alignment) {
    return editor::testing::allocateAligned(size, alignment);
}
void* operator new(std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
    try {
        return editor::testing::allocateAligned(size, alignment);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
    try {
        return editor::testing::allocateAligned(size, alignment);
    } catch (...) {
        return nullptr;
    }
}

// The delete forms ignore size and alignment, because free takes blocks from malloc and
// aligned_alloc alike.
void operator delete(void* memory) noexcept { editor::testing::release(memory); }
void operator delete[](void* memory) noexcept { editor::testing::release(memory); }
void operator delete(void* memory, std::size_t) noexcept { editor::testing::release(memory); }
void operator delete[](void* memory, std::size_t) noexcept { editor::testing::release(memory); }
void operator delete(void* memory, const std::nothrow_t&) noexcept { editor::testing::release(memory); }
void operator delete[](void* memory, const std::nothrow_t&) noexcept { editor::testing::release(memory); }
void operator delete(void* memory, std::align_val_t) noexcept { editor::testing::release(memory); }
void operator delete[](void* memory, std::align_val_t) noexcept { editor::testing::release(memory); }
void operator delete(void* memory, std::size_t, std::align_val_t) noexcept { editor::testing::release(memory); }
void operator delete[](void* memory, std::size_t, std::align_val_t) noexcept { editor::testing::release(memory); }
void operator delete(void* memory, std::align_val_t, const std::nothrow_t&) noexcept {
    editor::testing::release(memory);
}
void operator delete[](void* memory, std::align_val_t, const std::nothrow_t&) noexcept {
    editor::testing::release(memory);
}
