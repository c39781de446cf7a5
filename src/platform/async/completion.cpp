/*
 * Sets the flag first, so later waits pass straight through, then moves the parked handles into
 * one microtask that owns them.
 */
#include "platform/async/completion.h"

#include "platform/async/microtask.h"

namespace platform::async {

void Completion::complete() {
    if (complete_) return;
    complete_ = true;
    if (waiting_.empty()) return;
    scheduleMicrotask([waiting = std::move(waiting_)] {
        for (const auto handle : waiting) handle.resume();
    });
    waiting_.clear();
}

}  // namespace platform::async
