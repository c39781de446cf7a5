#pragma once

#include "platform/async/frame_scheduler.h"
#include "platform/async/microtask.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <functional>

// Tests of whole pages over the real server run on the real clock: the
// microtasks, events and end-of-frame callbacks are pumped for a time, or
// until a condition holds.
namespace testing_support {

inline void pump(int ms) {
    QElapsedTimer timer;
    timer.start();
    do {
        platform::async::drainMicrotasks();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        platform::async::runPostFrameCallbacks();
        platform::async::drainMicrotasks();
    } while (timer.elapsed() < ms);
}

inline bool pumpUntil(const std::function<bool()>& done, int limitMs = 10000) {
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > limitMs) return false;
        pump(1);
    }
    return true;
}

}  // namespace testing_support
