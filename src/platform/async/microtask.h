#pragma once

#include <functional>

namespace platform::async {

// Queues `task` to run once the event being handled now is finished.
//
// Ordering guarantees:
// - Microtasks run in the order they were scheduled (FIFO).
// - A microtask scheduled while microtasks are running joins the same drain:
//   the queue is run until it is empty before control returns to the loop.
// - The drain is delivered as a single high-priority posted event, so it runs
//   ahead of every normal posted event (queued slots, deleteLater, events
//   posted later) and before the event loop reaches its timers again.
// - Timers and sleeps of `platform::async::clock()` drain pending microtasks
//   before they fire, so the order holds even when several timers fall due
//   in one pass of the loop; the virtual clock drains between firings.
// - A microtask that throws is reported through reportUnhandledError and the
//   rest of the queue still runs.
//
// Microtasks run on the application's main thread; scheduling from another
// thread hands the task over to it.
void scheduleMicrotask(std::function<void()> task);

// Runs every pending microtask now, including those they schedule. For tests
// and for places that must see the queue settled before going on; safe to
// call from inside a microtask.
void drainMicrotasks();

// Whether any microtask is waiting to run.
[[nodiscard]] bool hasPendingMicrotasks();

}  // namespace platform::async
