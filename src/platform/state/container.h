#pragma once

#include "platform/state/access.h"
#include "platform/state/disposed_container_error.h"
#include "platform/state/family.h"
#include "platform/state/override.h"
#include "platform/state/subscription.h"

#include <initializer_list>
#include <memory>
#include <utility>
#include <vector>

namespace platform::state {

class WeakContainer;

// Holds the live states of providers. States are created on first use;
// overrides replace what some providers give in this container.
//
//     Container container({overrideWithValue(clientProvider, client)});
//     auto sub = container.listen(userProvider, [](const User& user) { ... });
//     container.read(counterProvider.notifier())->increment();
//
// Everything runs on the UI thread. Listener callbacks run synchronously,
// in dependency order, right after the change that caused them.
class Container {
public:
    Container() : Container(std::vector<Override>{}) {}
    Container(std::initializer_list<Override> overrides) : Container(std::vector<Override>(overrides)) {}
    explicit Container(std::vector<Override> overrides);
    ~Container();
    Container(const Container&) = delete;
    Container& operator=(const Container&) = delete;

    // The provider's value now (building it if needed). For an auto-dispose
    // provider that nothing else keeps, the state goes at the end of the event.
    template <detail::Watchable P>
    [[nodiscard]] typename P::Value read(const P& provider) {
        return detail::readFrom(*core_, provider);
    }

    // Calls `onChange` with (next) or (previous, next) on each change, for as
    // long as the subscription is kept. A failed state goes to `onError`, or
    // to the unhandled-error sink when none is given.
    template <detail::Watchable P, class F>
    [[nodiscard]] Subscription listen(const P& provider, F&& onChange, bool fireImmediately = false) {
        return listen(provider, std::forward<F>(onChange), ErrorCallback(), fireImmediately);
    }
    template <detail::Watchable P, class F>
    [[nodiscard]] Subscription listen(const P& provider, F&& onChange, ErrorCallback onError,
                                      bool fireImmediately = false) {
        return detail::listenTo(*core_, provider,
                                detail::adaptChangeCallback<typename P::Value>(std::forward<F>(onChange)),
                                std::move(onError), fireImmediately);
    }

    // Discards the provider's state; it is built again when next needed (at
    // once when someone listens), and what watches it is rebuilt in turn.
    template <detail::Invalidatable P>
    void invalidate(const P& provider) {
        detail::invalidateIn(*core_, provider);
    }
    // Every live member of the family.
    template <class K, class P>
    void invalidate(const Family<K, P>& family) {
        core_->checkUsable();
        core_->invalidateFamily(family.familyCore());
    }
    template <detail::Invalidatable P>
    typename P::Value refresh(const P& provider) {
        invalidate(provider);
        return read(provider);
    }

    // Whether the container holds a state of the provider now.
    template <detail::Invalidatable P>
    [[nodiscard]] bool exists(const P& provider) const {
        return !core_->isDisposed() && core_->find(provider.id()) != nullptr;
    }

    // Disposes every state (their onDispose callbacks run, dependents first);
    // afterwards the container can no longer be used and late results of
    // asynchronous builds are dropped. Rethrows the first failure of an
    // onDispose callback after all of them ran.
    void dispose();
    [[nodiscard]] bool isDisposed() const { return core_->isDisposed(); }

    // A handle for work that may run after the container is gone (a
    // microtask queued by a closing screen).
    [[nodiscard]] WeakContainer weak() const;

private:
    std::shared_ptr<detail::ContainerCore> core_;
};

// Reads through a container without keeping it: once the container is
// disposed or destroyed, a read throws DisposedContainerError.
class WeakContainer {
public:
    WeakContainer() = default;

    template <detail::Watchable P>
    [[nodiscard]] typename P::Value read(const P& provider) const {
        const auto core = core_.lock();
        if (!core) throw DisposedContainerError();
        return detail::readFrom(*core, provider);
    }

private:
    friend class Container;
    explicit WeakContainer(std::weak_ptr<detail::ContainerCore> core) : core_(std::move(core)) {}

    std::weak_ptr<detail::ContainerCore> core_;
};

inline WeakContainer Container::weak() const { return WeakContainer(core_); }

}  // namespace platform::state
