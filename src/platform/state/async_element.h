#pragma once

#include "platform/async/clock.h"
#include "platform/async/completion.h"
#include "platform/async/microtask.h"
#include "platform/async/unawaited.h"
#include "platform/state/async_value.h"
#include "platform/state/ref.h"
#include "platform/state/value_element.h"

#include <qcoro/qcorotask.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <utility>

namespace platform::state::detail {

// The element of an asynchronous kind: its state is an AsyncValue built by a
// task. A build shows loading (keeping what was there) until the task ends;
// the result of a task that a newer build or a disposal overtook is dropped.
// A failed build keeps the last data with the error and is tried again by
// retryDelay's policy unless the provider opts out.
template <class T>
class AsyncElement : public ValueElement<AsyncValue<T>> {
public:
    using State = AsyncValue<T>;
    using ValueElement<State>::ValueElement;

    // Moves on when a new build starts and when the state is set from
    // outside a build: watchers of the provider's future() rebuild then, and
    // not when a running build merely ends.
    [[nodiscard]] std::uint64_t futureVersion() const { return futureVersion_; }

    // The state as a notifier's operation sets it. Loading and error keep
    // the data there was, as after a build.
    void setFromOutside(State next) {
        this->container().checkMayChange(*this);
        if (this->value_) next = next.withPrevious(*this->value_);
        ++futureVersion_;
        // Loading set from outside is waited on like a build: its awaiters
        // go on when the notifier sets the outcome or the state goes.
        if (next.isLoading())
            awaitSettling();
        else
            settle();
        if (this->store(std::move(next))) this->container().stateChanged(*this);
    }

    // The value of the current (or next) build: rethrows its failure, and
    // throws a StateError when the state is disposed first. Keeps the state
    // alive while it waits.
    static QCoro::Task<T> awaitValue(std::weak_ptr<ElementBase> weak, QString name) {
        struct Hold {
            explicit Hold(std::weak_ptr<ElementBase> element) : element(std::move(element)) {
                if (auto held = this->element.lock()) held->hold();
            }
            ~Hold() {
                if (auto held = element.lock()) held->release();
            }
            std::weak_ptr<ElementBase> element;
        };
        const Hold hold(weak);
        while (true) {
            auto element = weak.lock();
            if (!element || element->isDisposed())
                throw StateError(QStringLiteral("%1 was disposed before its value was ready.").arg(name));
            if (!element->isFresh()) element->container().ensureFresh(*element);
            auto& self = static_cast<AsyncElement&>(*element);
            const State& state = *self.value_;
            if (!state.isLoading()) {
                if (state.hasError()) std::rethrow_exception(state.error());
                co_return state.value();
            }
            const auto settled = self.settled_;
            element.reset();
            co_await settled->wait();
        }
    }

protected:
    // Starts the kind's build. `keep` receives what the task needs alive
    // until it ends (the build function, the ref, the notifier).
    virtual QCoro::Task<T> startBuild(Ref& ref, std::shared_ptr<const void>& keep) = 0;

    bool performBuild(Ref& ref) override {
        const bool retry = std::exchange(retrying_, false);
        if (!retry) {
            failedAttempts_ = 0;
            ++futureVersion_;
        }
        retryCall_.cancel();
        const auto generation = ++generation_;
        std::shared_ptr<const void> keep;
        syncResult_.reset();
        inSyncBuild_ = true;
        try {
            auto task = startBuild(ref, keep);
            async::startDetached(drive(this->weak_from_this(), generation, std::move(task), std::move(keep)),
                                 this->displayName());
        } catch (...) {
            syncResult_ = State::fromError(std::current_exception());
        }
        inSyncBuild_ = false;
        if (syncResult_) {
            auto result = finish(std::move(*syncResult_));
            syncResult_.reset();
            return this->store(std::move(result));
        }
        // The state may still be loading when its notifier set it so.
        awaitSettling();
        // A retry keeps the failed state as it is until the attempt ends.
        if (retry && this->value_) return false;
        return this->store(this->value_ ? this->value_->asReloading() : State::loading());
    }

    void releaseState() override {
        ++generation_;
        retryCall_.cancel();
        settle();
    }

private:
    static QCoro::Task<> drive(std::weak_ptr<ElementBase> element, std::uint64_t generation, QCoro::Task<T> task,
                               std::shared_ptr<const void> keep) {
        std::optional<State> result;
        try {
            result.emplace(State::data(co_await task));
        } catch (...) {
            result.emplace(State::fromError(std::current_exception()));
        }
        if (auto target = element.lock())
            static_cast<AsyncElement&>(*target).complete(generation, std::move(*result));
    }

    void complete(std::uint64_t generation, State result) {
        if (this->isDisposed() || generation != generation_) return;
        if (inSyncBuild_) {
            syncResult_.emplace(std::move(result));
            return;
        }
        auto& core = this->container();
        if (core.isBusy()) {
            // A task can only end inside a build when that build resumed it;
            // the result then lands right after, outside of any build.
            async::scheduleMicrotask([weak = this->weak_from_this(), generation, result = std::move(result)]() mutable {
                if (auto target = weak.lock())
                    static_cast<AsyncElement&>(*target).complete(generation, std::move(result));
            });
            return;
        }
        // The end of a retry brings a new outcome to watchers of future().
        if (!this->value_ || !this->value_->isLoading()) ++futureVersion_;
        auto next = finish(std::move(result));
        if (this->store(std::move(next))) core.stateChanged(*this);
    }

    State finish(State result) {
        if (result.hasError()) {
            if (this->value_) result = result.withPrevious(*this->value_);
            scheduleRetry(result.error());
        } else {
            failedAttempts_ = 0;
        }
        settle();
        return result;
    }

    void scheduleRetry(const std::exception_ptr& error) {
        if (this->options().retry == Retry::never) return;
        const auto delay = retryDelay(++failedAttempts_, error);
        if (!delay) return;
        retryCall_ = async::clock().callAfter(*delay, [weak = this->weak_from_this()] {
            auto target = weak.lock();
            if (!target || target->isDisposed()) return;
            auto& self = static_cast<AsyncElement&>(*target);
            self.retrying_ = true;
            target->container().invalidate(*target);
        });
    }

    // A wait for the next outcome; one still pending already is that wait.
    void awaitSettling() {
        if (!settled_ || settled_->isComplete()) settled_ = std::make_shared<async::Completion>();
    }

    void settle() {
        if (settled_) settled_->complete();
    }

    std::uint64_t generation_ = 0;
    std::uint64_t futureVersion_ = 0;
    int failedAttempts_ = 0;
    bool retrying_ = false;
    bool inSyncBuild_ = false;
    std::optional<State> syncResult_;
    async::ScheduledCall retryCall_;
    std::shared_ptr<async::Completion> settled_;
};

// `provider.future()`: reading or watching it gives a task with the value of
// the provider's current build. A watch rebuilds the watcher when the
// provider starts a new build or its notifier sets the state.
template <class P, class T>
class FutureOf {
public:
    using Value = QCoro::Task<T>;
    static constexpr bool kSelective = false;

    explicit FutureOf(P provider) : provider_(std::move(provider)) {}

    [[nodiscard]] QString toString() const { return provider_.toString() + QStringLiteral(".future"); }

    ElementBase& obtain(ContainerCore& core) const { return provider_.obtain(core); }

    std::shared_ptr<Tracker> makeTracker(ElementBase& source) const { return std::make_shared<VersionTracker>(source); }

    Value extract(ElementBase& source, Tracker*) const {
        return AsyncElement<T>::awaitValue(source.weak_from_this(), source.displayName());
    }

private:
    class VersionTracker final : public Tracker {
    public:
        explicit VersionTracker(ElementBase& source) : seen_(version(source)) {}
        bool update(ElementBase& source) override {
            const auto now = version(source);
            const bool changed = now != seen_;
            seen_ = now;
            return changed;
        }

    private:
        static std::uint64_t version(ElementBase& source) {
            return static_cast<AsyncElement<T>&>(source).futureVersion();
        }
        std::uint64_t seen_;
    };

    P provider_;
};

}  // namespace platform::state::detail
