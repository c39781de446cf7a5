#pragma once

#include <qcoro/qcorotask.h>

#include <coroutine>
#include <exception>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>
#include <variant>

namespace platform::state {

namespace detail {
// How many resumptions of abandonable waiters are on the stack: while one
// is, a generator's code may be running, and it must not be destroyed.
inline thread_local int abandonableResumeDepth = 0;

struct AbandonableResumeScope {
    AbandonableResumeScope() { ++abandonableResumeDepth; }
    ~AbandonableResumeScope() { --abandonableResumeDepth; }
    AbandonableResumeScope(const AbandonableResumeScope&) = delete;
    AbandonableResumeScope& operator=(const AbandonableResumeScope&) = delete;
};
}  // namespace detail

// Awaits a task so that the awaiting coroutine's frame may be destroyed
// while it waits: the task then runs on to its end in a wrapper of its own
// and its outcome is dropped. A QCoro task awaited directly would resume the
// destroyed frame when it ends.
//
// The builds of stream notifiers await through it, because disposing the
// provider destroys the build wherever it stands:
//     while (auto event = co_await abandonable(stream.next())) co_yield *event;
template <class R>
class AbandonableAwait {
    using Stored = std::conditional_t<std::is_void_v<R>, std::monostate, R>;

    struct Shared {
        std::coroutine_handle<> waiter;
        bool suspended = false;
        bool abandoned = false;
        bool done = false;
        std::optional<Stored> value;
        std::exception_ptr error;
    };

public:
    explicit AbandonableAwait(QCoro::Task<R> task) : task_(std::move(task)), shared_(std::make_shared<Shared>()) {}
    AbandonableAwait(AbandonableAwait&&) noexcept = default;
    AbandonableAwait(const AbandonableAwait&) = delete;
    AbandonableAwait& operator=(const AbandonableAwait&) = delete;
    AbandonableAwait& operator=(AbandonableAwait&&) = delete;
    ~AbandonableAwait() {
        if (shared_) shared_->abandoned = true;
    }

    bool await_ready() const noexcept { return false; }

    bool await_suspend(std::coroutine_handle<> waiter) {
        shared_->waiter = waiter;
        // Task coroutines start at once; a task that ended on the spot
        // leaves the awaiter running on without a suspension.
        [[maybe_unused]] auto wrapper = run(shared_, std::move(task_));
        if (shared_->done) return false;
        shared_->suspended = true;
        return true;
    }

    R await_resume() {
        if (shared_->error) std::rethrow_exception(shared_->error);
        if constexpr (!std::is_void_v<R>) return std::move(*shared_->value);
    }

private:
    static QCoro::Task<> run(std::shared_ptr<Shared> shared, QCoro::Task<R> task) {
        try {
            if constexpr (std::is_void_v<R>) {
                co_await std::move(task);
                shared->value.emplace();
            } else {
                shared->value.emplace(co_await std::move(task));
            }
        } catch (...) {
            shared->error = std::current_exception();
        }
        shared->done = true;
        if (shared->suspended && !shared->abandoned) {
            const detail::AbandonableResumeScope scope;
            shared->waiter.resume();
        }
    }

    QCoro::Task<R> task_;
    std::shared_ptr<Shared> shared_;
};

template <class R>
[[nodiscard]] AbandonableAwait<R> abandonable(QCoro::Task<R> task) {
    return AbandonableAwait<R>(std::move(task));
}

}  // namespace platform::state
