#pragma once

#include "platform/async/clock.h"
#include "platform/async/unawaited.h"
#include "platform/core/failure.h"

#include <qcoro/qcorotask.h>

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
// settled and does nothing. The task keeps running after a time-out (nothing
// can stop a coroutine from outside); its late result is dropped and its late
// failure goes to the unhandled-error sink.
template <class T>
struct Race {
    using Value = std::conditional_t<std::is_void_v<T>, bool, T>;

    std::optional<Value> value;
    std::exception_ptr error;
    bool settled = false;
    std::coroutine_handle<> waiting;
    ScheduledCall limit;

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
            reportUnhandledError(failure, QStringLiteral("a task that outlived its time limit"));
            return;
        }
        error = failure;
        settle();
    }

    void timedOut() {
        if (!settled) settle();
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
QCoro::Task<std::optional<typename Race<T>::Value>> raceAgainstClock(QCoro::Task<T> task,
                                                                     milliseconds limit) {
    auto race = std::make_shared<Race<T>>();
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

[[nodiscard]] inline TimeoutError timeoutAfter(milliseconds limit) {
    return TimeoutError(QStringLiteral("Timed out after %1 ms").arg(limit.count()));
}

}  // namespace detail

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

// Whether a task without a result finished within `limit`; false on time-out.
inline QCoro::Task<bool> completesWithin(QCoro::Task<> task, milliseconds limit) {
    const auto result = co_await detail::raceAgainstClock(std::move(task), limit);
    co_return result.has_value();
}

}  // namespace platform::async
