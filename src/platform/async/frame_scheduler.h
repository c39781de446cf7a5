#pragma once

#include <qcoro/qcorotask.h>

#include <functional>

namespace platform::async {

// Post-frame callbacks: work that must wait until the next frame has been
// painted ("after the next frame"). Queuing a callback asks for a repaint
// through the hook that the root window installs; the window then calls
// runPostFrameCallbacks() after each paint. Without a hook (headless tests)
// callbacks wait until someone runs them by hand.
//
// Everything here belongs to the UI thread.

// Queues `callback` for the end of the next frame. Only the first callback
// of a frame requests the repaint.
void addPostFrameCallback(std::function<void()> callback);

// Installs the repaint request (an empty function removes it). A hook
// installed while callbacks are waiting is called at once.
void setRepaintRequestHook(std::function<void()> hook);

// Runs the callbacks queued before this call, in order. Callbacks queued
// while they run wait for the following frame (and request it). A callback
// that throws is reported to the unhandled-error sink; the others still run.
void runPostFrameCallbacks();

[[nodiscard]] bool hasPostFrameCallbacks();

// Resumes the awaiting coroutine after the next frame.
[[nodiscard]] QCoro::Task<> nextFrame();

}  // namespace platform::async
