#pragma once

#include "platform/async/cancellation.h"

#include <qcoro/qcorotask.h>

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>

namespace platform::async {

namespace detail {

// Hands `job` to the program's worker threads; it runs there once.
void submitToWorkers(std::function<void()> job);
// Keeps `abandon` until `forgetAtExit(id)`; when the application object goes
// with the wait still open, it is called there (see off_thread.cpp).
[[nodiscard]] std::uint64_t abandonAtExit(std::function<void()> abandon);
void forgetAtExit(std::uint64_t id);
// Keeps `release` until `forgetRelease(id)`, UI thread only. Work that waits
// for the UI thread (a decode reading an answer still arriving) cannot end
// once the event loop has: at exit `release` frees it before the workers are
// waited for.
[[nodiscard]] std::uint64_t releaseBeforeExitWait(std::function<void()> release);
void forgetRelease(std::uint64_t id);
// Whether the caller runs on the UI (main) thread.
[[nodiscard]] bool onUiThread();

// What the awaiting coroutine and the worker share. The worker writes the
// outcome and then hands `finish` to the UI thread (through the microtask
// queue, whose hand-over orders the writes before the read); everything
// else is touched on the UI thread only.
template <class Value>
struct OffThreadJob {
    std::optional<Value> value;
    std::exception_ptr error;
    bool settled = false;
    bool cancelled = false;
    std::coroutine_handle<> waiting;
    CancelRegistration onCancel;
    std::uint64_t exitId = 0;

    void settle() {
        settled = true;
        onCancel.reset();
        if (exitId != 0) forgetAtExit(std::exchange(exitId, 0));
        if (const auto resume = std::exchange(waiting, nullptr)) resume.resume();
    }
};

template <class Value>
struct OffThreadAwaiter {
    std::shared_ptr<OffThreadJob<Value>> job;

    bool await_ready() const noexcept { return job->settled; }
    void await_suspend(std::coroutine_handle<> handle) noexcept { job->waiting = handle; }
    void await_resume() const noexcept {}
};

template <class Work>
decltype(auto) invokeWork(Work& work, const CancelToken& cancel) {
    if constexpr (std::is_invocable_v<Work&, const CancelToken&>)
        return work(cancel);
    else
        return work();
}

template <class Work, bool = std::is_invocable_v<Work&, const CancelToken&>>
struct WorkResult {
    using type = std::invoke_result_t<Work&, const CancelToken&>;
};
template <class Work>
struct WorkResult<Work, false> {
    using type = std::invoke_result_t<Work&>;
};
template <class Work>
using WorkResultOf = typename WorkResult<Work>::type;

void finishOnUiThread(std::function<void()> finish);

}  // namespace detail

// The one way the program moves work off the UI thread: runs `work` on a
// worker thread and resumes the awaiting coroutine on the UI thread with its
// result, or its failure rethrown. Call it on the UI thread.
//
// `work` may take the CancelToken to poll it between steps. Once `cancel`
// is cancelled the awaiting coroutine resumes at once with CancelledError;
// the worker finishes (or skips, when it had not started) on its own and
// its result is dropped.
//
// When the application object goes while the wait is open, the work is let
// finish and the awaiting coroutine resumes with CancelledError there.
//
// Because of that, `work` owns everything it reads: capture by value or
// through shared_ptr<const T>, never a reference to the caller's frame or to
// objects the UI thread may change, and create no Qt GUI objects. Its
// result is moved to the UI thread, so it must be safe to hand over
// (values, QString and other implicitly shared Qt values, shared_ptr<const T>).
template <class Work>
QCoro::Task<detail::WorkResultOf<Work>> runOffThread(Work work, CancelToken cancel = {}) {
    using Result = detail::WorkResultOf<Work>;
    using Value = std::conditional_t<std::is_void_v<Result>, bool, Result>;
    cancel.throwIfCancelled(QStringLiteral("work off the UI thread"));

    auto job = std::make_shared<detail::OffThreadJob<Value>>();
    const auto abandon = [weak = std::weak_ptr(job)] {
        if (const auto alive = weak.lock(); alive && !alive->settled) {
            alive->cancelled = true;
            alive->settle();
        }
    };
    job->onCancel = cancel.onCancel(abandon);
    detail::submitToWorkers([job, work = std::move(work), cancel]() mutable {
        if (!cancel.isCancelled()) {
            try {
                if constexpr (std::is_void_v<Result>) {
                    detail::invokeWork(work, cancel);
                    job->value.emplace(true);
                } else {
                    job->value.emplace(detail::invokeWork(work, cancel));
                }
            } catch (...) {
                job->error = std::current_exception();
            }
        }
        detail::finishOnUiThread([job] {
            if (job->settled) return;
            if (!job->value && !job->error) job->cancelled = true;
            job->settle();
        });
    });

    job->exitId = detail::abandonAtExit(abandon);
    co_await detail::OffThreadAwaiter<Value>{job};
    if (job->cancelled) throw CancelledError(QStringLiteral("work off the UI thread was cancelled"));
    if (job->error) std::rethrow_exception(job->error);
    if constexpr (!std::is_void_v<Result>) co_return std::move(*job->value);
}

}  // namespace platform::async
