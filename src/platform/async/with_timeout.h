#pragma once

#include "platform/async/cancellation.h"
#include "platform/async/clock.h"
#include "platform/async/unawaited.h"
#include "platform/core/failure.h"

#include <qcoro/qcorotask.h>

#include <concepts>
#include <coroutine>
#include <exception>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>

namespace platform::async {

namespace detail {

// What a task and its time limit share: whichever of the two comes first
// settles the race and wakes the waiting coroutine; the other finds it
// settled and does nothing.
//
// A plain task keeps running after a time-out (nothing can stop a coroutine
// from outside); its late result is dropped and its late failure goes to the
// unhandled-error sink. A cancellable operation is told to stop when the
// limit passes; how it then ends (most often with a cancellation or transfer
// failure) is the expected end of stopped work and is dropped quietly.
template <class T>
struct Race {
    using Value = std::conditional_t<std::is_void_v<T>, bool, T>;

    std::optional<Value> value;
    std::exception_ptr error;
    bool settled = false;
    std::coroutine_handle<> waiting;
    ScheduledCall limit;
    std::optional<CancelSource> stop;
    // The operation that made the task, kept while the task runs: a lambda
    // coroutine's captures live in the lambda, not in the coroutine frame.
    std::shared_ptr<void> operation;

    void settle() {
        settled = true;
        limit.cancel();
        if (const auto resume = std::exchange(waiting, nullptr)) resume.resume();
    }

    void finished(Value result) {
        if (settled) return;
        value.emplace(std::move(result));
        settle();
    }

    void failed(std::exception_ptr failure) {
        if (settled) {
            if (!stop) reportUnhandledError(failure, QStringLiteral("a task that outlived its time limit"));
            return;
        }
        error = failure;
        settle();
    }

    void timedOut() {
        if (settled) return;
        // Settled before the stop, so that whatever the operation does while
        // it stops (an aborted reply ends at once) finds the race decided.
        settled = true;
        limit.cancel();
        if (stop) stop->cancel();
        if (const auto resume = std::exchange(waiting, nullptr)) resume.resume();
    }
};

template <class T>
struct RaceAwaiter {
    std::shared_ptr<Race<T>> race;

    bool await_ready() const noexcept { return race->settled; }
    void await_suspend(std::coroutine_handle<> handle) noexcept { race->waiting = handle; }
    void await_resume() const noexcept {}
};

// Awaits the task on its own frame, which frees itself when the task ends,
// however long after the time limit that is.
template <class T>
QCoro::Task<> watchRace(QCoro::Task<T> task, std::shared_ptr<Race<T>> race) {
    try {
        if constexpr (std::is_void_v<T>) {
            co_await task;
            race->finished(true);
        } else {
            race->finished(co_await task);
        }
    } catch (...) {
        race->failed(std::current_exception());
    }
}

// The task's result, or nothing when `limit` on clock() ran out first. A
// failure of the task within the limit is rethrown.
template <class T>
QCoro::Task<std::optional<typename Race<T>::Value>> raceAgainstClock(QCoro::Task<T> task, milliseconds limit,
                                                                     std::optional<CancelSource> stop = {},
                                                                     std::shared_ptr<void> operation = {}) {
    auto race = std::make_shared<Race<T>>();
    race->stop = std::move(stop);
    race->operation = std::move(operation);
    [[maybe_unused]] auto watcher = watchRace(std::move(task), race);
    if (!race->settled) {
        race->limit = clock().callAfter(limit, [weak = std::weak_ptr<Race<T>>(race)] {
            if (const auto alive = weak.lock()) alive->timedOut();
        });
        co_await RaceAwaiter<T>{race};
    }
    if (race->error) std::rethrow_exception(race->error);
    co_return std::move(race->value);
}

template <class>
struct TaskValue;
template <class T>
struct TaskValue<QCoro::Task<T>> {
    using type = T;
};

// What a cancellable operation gives: the T of the QCoro::Task<T> it returns.
template <class Operation>
using OperationValue = typename TaskValue<std::invoke_result_t<Operation&, CancelToken>>::type;

template <class Operation>
auto raceCancellable(Operation operation, milliseconds limit) {
    CancelSource stop;
    auto held = std::make_shared<Operation>(std::move(operation));
    auto task = (*held)(stop.token());
    return raceAgainstClock(std::move(task), limit, std::move(stop), std::move(held));
}

[[nodiscard]] inline TimeoutError timeoutAfter(milliseconds limit) {
    return TimeoutError(QStringLiteral("Timed out after %1 ms").arg(limit.count()));
}

}  // namespace detail

// Work that can be stopped: called once with the token it must stop on, it
// gives the task that does the work.
template <class Operation>
concept CancellableOperation = std::invocable<Operation&, CancelToken>;

// The task's result, or `fallback` when it does not finish within `limit`
// (measured on clock()). A failure within the limit reaches the caller.
template <class T>
QCoro::Task<T> withTimeout(QCoro::Task<T> task, milliseconds limit, std::type_identity_t<T> fallback) {
    auto result = co_await detail::raceAgainstClock(std::move(task), limit);
    if (!result) co_return std::move(fallback);
    co_return std::move(*result);
}

// The task's result; throws platform::TimeoutError when it does not finish
// within `limit` (measured on clock()).
template <class T>
QCoro::Task<T> withTimeout(QCoro::Task<T> task, milliseconds limit) {
    auto result = co_await detail::raceAgainstClock(std::move(task), limit);
    if (!result) throw detail::timeoutAfter(limit);
    if constexpr (!std::is_void_v<T>) co_return std::move(*result);
}

// The operation's result, or `fallback` when it does not finish within
// `limit`; then its token is cancelled, so that it stops (a transfer is
// aborted) instead of running on unseen, and its late end is dropped quietly.
template <CancellableOperation Operation>
QCoro::Task<detail::OperationValue<Operation>> withTimeout(Operation operation, milliseconds limit,
                                                           detail::OperationValue<Operation> fallback) {
    auto result = co_await detail::raceCancellable(std::move(operation), limit);
    if (!result) co_return std::move(fallback);
    co_return std::move(*result);
}

// The operation's result; when it does not finish within `limit`, its token
// is cancelled and platform::TimeoutError is thrown.
template <CancellableOperation Operation>
QCoro::Task<detail::OperationValue<Operation>> withTimeout(Operation operation, milliseconds limit) {
    auto result = co_await detail::raceCancellable(std::move(operation), limit);
    if (!result) throw detail::timeoutAfter(limit);
    if constexpr (!std::is_void_v<detail::OperationValue<Operation>>) co_return std::move(*result);
}

// Whether a task without a result finished within `limit`; false on time-out.
inline QCoro::Task<bool> completesWithin(QCoro::Task<> task, milliseconds limit) {
    const auto result = co_await detail::raceAgainstClock(std::move(task), limit);
    co_return result.has_value();
}

}  // namespace platform::async
