#pragma once

#ifndef Q_MOC_RUN
#include "platform/async/completion.h"
#endif
#include "platform/async/unawaited.h"

#include <qcoro/qcorotask.h>

#include <exception>
#include <functional>
#include <memory>
#include <optional>

namespace library::publish {

// One running piece of work that any number of callers await: each gets the
// same value, or the same failure. The work starts at once and runs to its
// end whether or not anybody still waits.
template <class T>
class SharedOutcome {
public:
    SharedOutcome() = default;

    // Starts `work`; `whenDone` runs once it has ended, before any waiter
    // resumes, so that an entry in a map of running work is gone by then.
    static SharedOutcome start(QCoro::Task<T> work, std::function<void()> whenDone = {}) {
        SharedOutcome outcome;
        outcome.state_ = std::make_shared<State>();
        platform::async::startDetached(run(outcome.state_, std::move(work), std::move(whenDone)));
        return outcome;
    }

    [[nodiscard]] bool isValid() const { return state_ != nullptr; }
    [[nodiscard]] bool isDone() const { return state_ && state_->done.isComplete(); }
    [[nodiscard]] bool sameAs(const SharedOutcome& other) const { return state_ == other.state_; }

    [[nodiscard]] QCoro::Task<T> wait() const {
        const auto state = state_;
        co_await state->done.wait();
        if (state->error) std::rethrow_exception(state->error);
        co_return *state->value;
    }

private:
    struct State {
        platform::async::Completion done;
        std::optional<T> value;
        std::exception_ptr error;
    };

    static QCoro::Task<> run(std::shared_ptr<State> state, QCoro::Task<T> work, std::function<void()> whenDone) {
        try {
            state->value = co_await std::move(work);
        } catch (...) {
            state->error = std::current_exception();
        }
        if (whenDone) whenDone();
        state->done.complete();
    }

    std::shared_ptr<State> state_;
};

}  // namespace library::publish
