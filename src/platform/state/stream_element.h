#pragma once

#include "platform/async/microtask.h"
#include "platform/state/abandonable_await.h"
#include "platform/state/async_value.h"
#include "platform/state/ref.h"
#include "platform/state/value_element.h"

#include <qcoro/qcoroasyncgenerator.h>

#include <coroutine>
#include <cstdint>
#include <exception>
#include <memory>
#include <optional>
#include <utility>

namespace platform::state::detail {

// The element of a stream kind: its build is an asynchronous generator, and
// every value it yields becomes the state's data. Listeners hear each value,
// also one equal to the last, since a stream's values are events. The
// generator's end keeps the last value; its failure becomes the error (with
// the last value kept). A rebuild or disposal destroys the generator, which
// lets go of what its frame holds (a method stream closes).
template <class T>
class StreamElement : public ValueElement<AsyncValue<T>> {
public:
    using State = AsyncValue<T>;
    using ValueElement<State>::ValueElement;

protected:
    // Starts the kind's build; the generator has not run yet.
    virtual QCoro::AsyncGenerator<T> startStream(Ref& ref, std::shared_ptr<const void>& keep) = 0;

    bool performBuild(Ref& ref) override {
        retireRun();
        syncResult_.reset();
        inSyncBuild_ = true;
        try {
            std::shared_ptr<const void> keep;
            auto generator = startStream(ref, keep);
            auto run = std::make_shared<Run>(std::move(generator), std::move(keep));
            run_ = run;
            const AbandonableResumeScope scope;
            run->pump = pump(this->weak_from_this(), run.get());
        } catch (...) {
            syncResult_ = State::fromError(std::current_exception());
        }
        inSyncBuild_ = false;
        if (syncResult_) {
            auto result = std::move(*syncResult_);
            syncResult_.reset();
            if (this->value_ && result.hasError()) result = result.withPrevious(*this->value_);
            return this->store(std::move(result));
        }
        return this->store(this->value_ ? this->value_->asReloading() : State::loading());
    }

    void releaseState() override { retireRun(); }

private:
    // The coroutine that consumes the generator. It starts at once and stays
    // suspended at its end, so that its owner destroys it.
    struct Pump {
        struct promise_type {
            Pump get_return_object() { return Pump(std::coroutine_handle<promise_type>::from_promise(*this)); }
            std::suspend_never initial_suspend() noexcept { return {}; }
            std::suspend_always final_suspend() noexcept { return {}; }
            void return_void() noexcept {}
            void unhandled_exception() noexcept { std::terminate(); }
        };
        Pump() = default;
        explicit Pump(std::coroutine_handle<promise_type> handle) : handle(handle) {}
        Pump(Pump&& other) noexcept : handle(std::exchange(other.handle, {})) {}
        Pump& operator=(Pump&& other) noexcept {
            std::swap(handle, other.handle);
            return *this;
        }
        ~Pump() {
            if (handle) handle.destroy();
        }
        std::coroutine_handle<promise_type> handle;
    };

    // One build's generator and its consumer. The consumer goes first: it
    // waits on the generator, never the other way round.
    struct Run {
        Run(QCoro::AsyncGenerator<T> generator, std::shared_ptr<const void> keep)
            : keep(std::move(keep)), generator(std::move(generator)) {}
        ~Run() {
            pump = Pump();
            generator = QCoro::AsyncGenerator<T>();
        }
        // What the generator's frame needs alive (the notifier it is a
        // member coroutine of); it outlives the frame.
        std::shared_ptr<const void> keep;
        QCoro::AsyncGenerator<T> generator;
        Pump pump;
        bool retired = false;
    };

    static Pump pump(std::weak_ptr<ElementBase> element, Run* run) {
        try {
            auto it = co_await run->generator.begin();
            while (it != run->generator.end()) {
                deliver(element, run, State::data(*it));
                // A retired run's generator must not go on: it stays where
                // it is until the run is destroyed.
                if (run->retired) co_await std::suspend_always{};
                co_await ++it;
            }
        } catch (...) {
            deliver(element, run, State::fromError(std::current_exception()));
        }
    }

    static void deliver(const std::weak_ptr<ElementBase>& weak, Run* run, State next) {
        auto target = weak.lock();
        if (!target || run->retired) return;
        auto& self = static_cast<StreamElement&>(*target);
        if (self.isDisposed()) return;
        if (self.inSyncBuild_) {
            // A value yielded before the generator's first wait is the
            // build's own result.
            self.syncResult_.emplace(std::move(next));
            return;
        }
        if (self.container().isBusy()) {
            // Not inside another build: each value lands on its own, in
            // order, so that listeners hear all of them.
            async::scheduleMicrotask([weak, keep = self.run_, run, next = std::move(next)]() mutable {
                deliver(weak, run, std::move(next));
            });
            return;
        }
        if (self.value_ && next.hasError()) next = next.withPrevious(*self.value_);
        self.value_ = std::move(next);
        self.error_ = nullptr;
        self.container().stateChanged(self);
    }

    // The run goes at once, unless its code may be on the stack (a
    // listener of a value, or the generator itself, rebuilt or disposed
    // this state): then at the next microtask.
    void retireRun() {
        if (!run_) return;
        run_->retired = true;
        auto run = std::move(run_);
        if (abandonableResumeDepth == 0) return;
        async::scheduleMicrotask([run = std::move(run)]() mutable { run.reset(); });
    }

    std::shared_ptr<Run> run_;
    bool inSyncBuild_ = false;
    std::optional<State> syncResult_;
};

}  // namespace platform::state::detail
