#pragma once

#include "platform/async/frame_scheduler.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <functional>

// The flow editor tests over the real server run on the real clock: events
// and the end-of-frame callbacks are pumped for a time, or until a
// condition holds.
namespace flow_editor_testing {

inline void pump(int ms) {
    QElapsedTimer timer;
    timer.start();
    do {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        platform::async::runPostFrameCallbacks();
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

}  // namespace flow_editor_testing
