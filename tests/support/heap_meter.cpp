/*
 * Keeps the heap bytes in use and their highest value in two atomics, updated by
 * AddressSanitizer's malloc and free hooks on whichever thread allocates. Without that sanitizer
 * no hook is installed, so both stay zero and available() is false.
 */
#include "support/heap_meter.h"

#include <atomic>
#include <cstddef>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define LORVAN_HEAP_HOOKS 1
#endif
#endif

#ifdef LORVAN_HEAP_HOOKS
#include <sanitizer/allocator_interface.h>
#endif

namespace testing_support::heap {

namespace {

std::atomic<std::int64_t> current{0};
std::atomic<std::int64_t> highest{0};

#ifdef LORVAN_HEAP_HOOKS
void onMalloc(const volatile void*, std::size_t size) {
    const auto now = current.fetch_add(static_cast<std::int64_t>(size), std::memory_order_relaxed) +
                     static_cast<std::int64_t>(size);
    auto seen = highest.load(std::memory_order_relaxed);
    // A failed exchange reloads seen, so the loop ends once this total, or one at least as high,
    // is stored.
    while (now > seen && !highest.compare_exchange_weak(seen, now, std::memory_order_relaxed)) {
    }
}

void onFree(const volatile void* pointer) {
    const void* block = const_cast<const void*>(pointer);
    if (block == nullptr || __sanitizer_get_ownership(block) == 0) return;
    current.fetch_sub(static_cast<std::int64_t>(__sanitizer_get_allocated_size(block)), std::memory_order_relaxed);
}

const bool installed = __sanitizer_install_malloc_and_free_hooks(&onMalloc, &onFree) != 0;
#else
const bool installed = false;
#endif

}  // namespace

bool available() { return installed; }
std::int64_t inUse() { return current.load(std::memory_order_relaxed); }
std::int64_t peak() { return highest.load(std::memory_order_relaxed); }
// Starts from the present total, not zero.
void resetPeak() { highest.store(current.load(std::memory_order_relaxed), std::memory_order_relaxed); }

}  // namespace testing_support::heap
