#pragma once

#include "platform/async/completion.h"
#include "platform/async/microtask.h"

#include <qcoro/qcorotask.h>

#include <exception>
#include <memory>
#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

namespace platform::state::testing {

// Stands in for a server: each call() is a task that ends when the test
// answers or fails it, by the call's number.
template <class T>
class PendingCalls {
public:
    PendingCalls() = default;
    PendingCalls(const PendingCalls&) = delete;
    PendingCalls& operator=(const PendingCalls&) = delete;
    // Calls nobody answered fail, so that no coroutine is left suspended.
    ~PendingCalls() {
        for (const auto& pending : calls_) {
            if (pending->done.isComplete()) continue;
            pending->error = std::make_exception_ptr(std::runtime_error("the test ended"));
            pending->done.complete();
        }
        async::drainMicrotasks();
    }

    QCoro::Task<T> call() {
        auto pending = std::make_shared<Pending>();
        calls_.push_back(pending);
        co_await pending->done.wait();
        if (pending->error) std::rethrow_exception(pending->error);
        co_return std::move(*pending->value);
    }

    // Ends call `index` and lets the woken coroutines run.
    void answer(std::size_t index, T value) {
        calls_.at(index)->value.emplace(std::move(value));
        calls_.at(index)->done.complete();
        async::drainMicrotasks();
    }
    template <class E>
    void fail(std::size_t index, E error) {
        calls_.at(index)->error = std::make_exception_ptr(std::move(error));
        calls_.at(index)->done.complete();
        async::drainMicrotasks();
    }

    [[nodiscard]] std::size_t count() const { return calls_.size(); }

private:
    struct Pending {
        async::Completion done;
        std::optional<T> value;
        std::exception_ptr error;
    };
    std::vector<std::shared_ptr<Pending>> calls_;
};

// The outcome of a task that has ended: its value, or its failure rethrown.
// (QCoro::waitFor would spin forever on a failed task.)
template <class T>
T outcomeOf(QCoro::Task<T>& task) {
    if (!task.isReady()) throw std::logic_error("the task has not ended");
    std::optional<T> value;
    std::exception_ptr error;
    auto take = [](QCoro::Task<T>& ended, std::optional<T>& out, std::exception_ptr& failure) -> QCoro::Task<> {
        try {
            out.emplace(co_await ended);
        } catch (...) {
            failure = std::current_exception();
        }
    };
    take(task, value, error);  // ends at once, the task being ready
    if (error) std::rethrow_exception(error);
    return std::move(*value);
}

}  // namespace platform::state::testing
