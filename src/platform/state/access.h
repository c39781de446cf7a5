#pragma once

#include "platform/async/unawaited.h"
#include "platform/state/container_core.h"
#include "platform/state/subscription.h"

#include <concepts>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>

namespace platform::state {

using ErrorCallback = std::function<void(std::exception_ptr)>;

namespace detail {

// What read, watch and listen need of a handle (a provider, a family member,
// a selection, a notifier or future handle):
//   obtain(core)             the element of the provider behind it
//   makeTracker(element)     how a watch decides that a change reaches it
//                            (nullptr: any change of the state does)
//   extract(element, tracker) the value it gives from a fresh element
//   kSelective               listeners are told only when that value is
//                            unequal to the one they were told before
template <class P>
concept Watchable = requires(const P& handle, ContainerCore& core, ElementBase& element) {
    typename P::Value;
    { handle.obtain(core) } -> std::same_as<ElementBase&>;
    { handle.makeTracker(element) } -> std::convertible_to<std::shared_ptr<Tracker>>;
    { handle.extract(element, static_cast<Tracker*>(nullptr)) } -> std::convertible_to<typename P::Value>;
    { P::kSelective } -> std::convertible_to<bool>;
};

// Providers and family members, as opposed to selections of them.
template <class P>
concept Invalidatable = requires(const P& handle) {
    { handle.id() } -> std::same_as<const ProviderId&>;
};

template <Watchable P>
typename P::Value readFrom(ContainerCore& core, const P& handle) {
    auto& element = handle.obtain(core);
    core.ensureFresh(element);
    core.afterRead(element);
    return handle.extract(element, nullptr);
}

template <Watchable P>
typename P::Value watchFrom(ContainerCore& core, ElementBase& dependent, const P& handle) {
    auto& element = handle.obtain(core);
    core.ensureFresh(element);
    auto tracker = handle.makeTracker(element);
    auto* tracked = tracker.get();
    // Made before the value is taken, so a watch of a failed state still
    // brings the watcher back once that state recovers.
    core.addDependency(dependent, element, std::move(tracker));
    return handle.extract(element, tracked);
}

template <class Value>
using ChangeCallback = std::function<void(const std::optional<Value>& previous, const Value& next)>;

// Accepts callbacks of the form (next) and (previous, next).
template <class Value, class F>
ChangeCallback<Value> adaptChangeCallback(F&& callback) {
    if constexpr (std::is_invocable_v<F&, const std::optional<Value>&, const Value&>) {
        return ChangeCallback<Value>(std::forward<F>(callback));
    } else {
        static_assert(std::is_invocable_v<F&, const Value&>,
                      "a listener takes (const Value& next) or (const std::optional<Value>& previous, const Value& next)");
        return [callback = std::forward<F>(callback)](const std::optional<Value>&, const Value& next) mutable {
            callback(next);
        };
    }
}

template <Watchable P>
class ValueListener final : public ListenerBase {
public:
    using Value = typename P::Value;

    ValueListener(P handle, ChangeCallback<Value> onChange, ErrorCallback onError)
        : handle_(std::move(handle)), onChange_(std::move(onChange)), onError_(std::move(onError)) {}

    // The current value counts as told.
    void prime(ElementBase& source) {
        try {
            last_.emplace(handle_.extract(source, nullptr));
        } catch (...) {
            last_.reset();
        }
    }

    void notify(ElementBase& source) override {
        std::optional<Value> next;
        try {
            next.emplace(handle_.extract(source, nullptr));
        } catch (...) {
            last_.reset();
            fail(std::current_exception(), source);
            return;
        }
        if constexpr (P::kSelective) {
            if (last_ && *last_ == *next) return;
        }
        auto previous = std::exchange(last_, next);
        onChange_(previous, *next);
    }

    void fireNow(ElementBase& source) {
        std::optional<Value> current;
        try {
            current.emplace(handle_.extract(source, nullptr));
        } catch (...) {
            fail(std::current_exception(), source);
            return;
        }
        onChange_(std::nullopt, *current);
    }

private:
    void fail(std::exception_ptr error, ElementBase& source) {
        if (onError_)
            onError_(std::move(error));
        else
            async::reportUnhandledError(std::move(error), QStringLiteral("listener of %1").arg(source.displayName()));
    }

    P handle_;
    ChangeCallback<Value> onChange_;
    ErrorCallback onError_;
    std::optional<Value> last_;
};

template <Watchable P>
Subscription listenTo(ContainerCore& core, const P& handle, ChangeCallback<typename P::Value> onChange,
                      ErrorCallback onError, bool fireImmediately) {
    auto& element = handle.obtain(core);
    core.ensureFresh(element);
    auto listener = std::make_shared<ValueListener<P>>(handle, std::move(onChange), std::move(onError));
    listener->prime(element);
    core.addListener(element, listener);
    Subscription subscription(element.weak_from_this(), listener);
    if (fireImmediately) listener->fireNow(element);
    return subscription;
}

template <Invalidatable P>
void invalidateIn(ContainerCore& core, const P& handle) {
    core.checkUsable();
    if (auto* element = core.find(handle.id())) core.invalidate(*element);
}

}  // namespace detail
}  // namespace platform::state
