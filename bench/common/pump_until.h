#pragma once

// Runs the event loop, the microtasks and the post-frame callbacks until
// `done` answers true or ten seconds have passed (false then): how the
// benchmarks over the real views wait for a page to show.
#include "platform/async/frame_scheduler.h"
#include "platform/async/microtask.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <functional>

namespace bench_support {

inline bool pumpUntil(const std::function<bool()>& done) {
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > 10000) return false;
        platform::async::drainMicrotasks();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        platform::async::runPostFrameCallbacks();
    }
    return true;
}

}  // namespace bench_support
