/*
 * Keeps one process-wide queue of callbacks and the hook that asks for a paint. Queuing into an
 * empty queue calls the hook, and running the queue empties it first, so the next callback asks
 * again. A coroutine awaiting nextFrame is resumed from such a callback.
 */
#include "platform/async/frame_scheduler.h"

#include "platform/async/unawaited.h"

#include <coroutine>
#include <vector>

namespace platform::async {

namespace {

struct FrameState {
    std::vector<std::function<void()>> callbacks;
    std::function<void()> repaintRequest;
};

FrameState& state() {
    static FrameState frames;
    return frames;
}

void requestRepaint() {
    // Copied: the hook may replace itself while it runs.
    if (const auto hook = state().repaintRequest) hook();
}

struct NextFrameAwaiter {
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> handle) {
        addPostFrameCallback([handle] { handle.resume(); });
    }
    void await_resume() const noexcept {}
};

}  // namespace

void addPostFrameCallback(std::function<void()> callback) {
    if (!callback) return;
    auto& frames = state();
    // Read before the push, since afterwards the queue is never empty.
    const bool first = frames.callbacks.empty();
    frames.callbacks.push_back(std::move(callback));
    if (first) requestRepaint();
}

void setRepaintRequestHook(std::function<void()> hook) {
    auto& frames = state();
    frames.repaintRequest = std::move(hook);
    if (!frames.callbacks.empty()) requestRepaint();
}

void runPostFrameCallbacks() {
    auto& frames = state();
    // The batch is moved to a local, so callbacks that queue more work cannot invalidate this
    // loop; clear() then guarantees an empty queue, which addPostFrameCallback needs to request
    // another repaint.
    const auto callbacks = std::move(frames.callbacks);
    frames.callbacks.clear();
    for (const auto& callback : callbacks) {
        try {
            callback();
        } catch (...) {
            reportUnhandledError(std::current_exception(), QStringLiteral("post-frame callback"));
        }
    }
}

bool hasPostFrameCallbacks() { return !state().callbacks.empty(); }

QCoro::Task<> nextFrame() { co_await NextFrameAwaiter{}; }

}  // namespace platform::async
