#pragma once

#include <coroutine>
#include <vector>

namespace platform::async {

// A one-shot signal that any number of coroutines can await. Waiters are
// woken together in one microtask, in the order they began waiting, so that
// completing never runs their code inside the caller's stack; a wait that
// starts after completion goes straight on.
//
// A waiter keeps no reference to the Completion once woken, but the
// Completion must live until complete() is called (share it when waiters may
// outlive its owner).
class Completion {
public:
    Completion() = default;
    Completion(const Completion&) = delete;
    Completion& operator=(const Completion&) = delete;

    void complete();
    [[nodiscard]] bool isComplete() const { return complete_; }

    class Awaiter {
    public:
        explicit Awaiter(Completion& completion) : completion_(completion) {}
        bool await_ready() const noexcept { return completion_.complete_; }
        void await_suspend(std::coroutine_handle<> handle) { completion_.waiting_.push_back(handle); }
        void await_resume() const noexcept {}

    private:
        Completion& completion_;
    };

    [[nodiscard]] Awaiter wait() { return Awaiter(*this); }

private:
    bool complete_ = false;
    std::vector<std::coroutine_handle<>> waiting_;
};

}  // namespace platform::async
