#pragma once

#include "platform/async/microtask.h"
#include "platform/ui/overlay_host.h"

#include <QCoreApplication>

#include <QTest>
#include <QWidget>

namespace account_testing {

// Whether every dialog under `root` has come to rest: fully shown, and none
// still closing.
inline bool transitionsAtRest(const QWidget& root) {
    for (const auto* route : root.findChildren<platform::ui::ModalRoute*>())
        if (route->isClosing() || route->presence() < 1) return false;
    return true;
}

// Runs the event loop until the transitions under `root` have ended: the
// wait for a dialog's opening or closing, without guessing how long it
// takes.
[[nodiscard]] inline bool waitForTransitions(const QWidget& root, int limit = 5000) {
    return QTest::qWaitFor([&] { return transitionsAtRest(root); }, limit);
}

// A few turns of the event loop and the microtask queue: for the task that
// opened a dialog to end once the dialog is gone.
inline void finishTurns() {
    for (int turn = 0; turn < 3; ++turn) {
        QCoreApplication::processEvents();
        platform::async::drainMicrotasks();
    }
}

}  // namespace account_testing
