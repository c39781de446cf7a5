#pragma once

#include "platform/core/failure.h"
#include "platform/state/access.h"
#include "platform/state/subscription.h"

#include <QString>

#include <functional>
#include <memory>
#include <utility>

namespace platform::state {

// What a provider's build (and its notifier) reaches the container through.
// A Ref belongs to one build: once that state is rebuilt or disposed, using
// it throws a StateError, and isMounted() turns false. It is a small handle:
// copy it freely, also into coroutines.
class Ref {
public:
    explicit Ref(std::shared_ptr<detail::RefState> state) : state_(std::move(state)) {}

    // The provider's value; the build runs again when it changes. Only while
    // the build runs (for an asynchronous build: before its first co_await).
    template <detail::Watchable P>
    typename P::Value watch(const P& provider) const {
        auto& self = element("watch");
        if (!self.container().isBuilding(self))
            throw StateError(QStringLiteral("%1 can watch providers only while it builds, before its first wait; "
                                            "use read there instead.")
                                 .arg(self.displayName()));
        return detail::watchFrom(self.container(), self, provider);
    }

    // The provider's value now, without depending on it.
    template <detail::Watchable P>
    typename P::Value read(const P& provider) const {
        auto& self = element("read");
        return detail::readFrom(self.container(), provider);
    }

    // Calls `onChange` on each change of the provider, for as long as this
    // state lives. `onChange` takes (next) or (previous, next).
    template <detail::Watchable P, class F>
    void listen(const P& provider, F&& onChange, bool fireImmediately = false) const {
        listen(provider, std::forward<F>(onChange), ErrorCallback(), fireImmediately);
    }
    template <detail::Watchable P, class F>
    void listen(const P& provider, F&& onChange, ErrorCallback onError, bool fireImmediately = false) const {
        auto& self = element("listen");
        auto& core = self.container();
        auto subscription = detail::listenTo(
            core, provider, detail::adaptChangeCallback<typename P::Value>(std::forward<F>(onChange)),
            std::move(onError), fireImmediately);
        core.addRefSubscription(self, std::move(subscription));
    }

    template <class P>
    void invalidate(const P& provider) const {
        detail::invalidateIn(element("invalidate").container(), provider);
    }
    template <detail::Watchable P>
    typename P::Value refresh(const P& provider) const {
        invalidate(provider);
        return read(provider);
    }

    // Discards this state; it is built again when next needed.
    void invalidateSelf() const;
    // Runs when this state is discarded: before a rebuild, on invalidation
    // and on disposal.
    void onDispose(std::function<void()> callback) const;
    // Keeps this (auto-dispose) state while the link is open.
    [[nodiscard]] KeepAliveLink keepAlive() const;

    [[nodiscard]] bool isMounted() const;
    // The text form of the provider this ref builds.
    [[nodiscard]] QString providerName() const;

    // The element of this build; throws a StateError once it is gone.
    [[nodiscard]] detail::ElementBase& element(const char* operation) const;

private:
    std::shared_ptr<detail::RefState> state_;
};

}  // namespace platform::state
