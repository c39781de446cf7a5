#pragma once

#include "platform/state/element.h"
#include "platform/state/override.h"

#include <cstdint>
#include <deque>
#include <memory>
#include <unordered_map>
#include <vector>

namespace platform::state::detail {

// The live states of one container and the rules that keep them current.
//
// A change marks the watchers of the changed state, and their watchers in
// turn, as "check" (each once, so the walk is linear in the dependents); the
// states that someone listens to are then brought up to date in dependency
// order. Bringing a state up to date first brings the states it watches up
// to date, in the order it watched them, and builds it again only when one of
// them really changed: a provider reached through two paths is built once per
// change, and providers that do not depend on the change are not touched.
// States nobody listens to are built again only when they are next read.
class ContainerCore : public std::enable_shared_from_this<ContainerCore> {
public:
    explicit ContainerCore(std::vector<Override> overrides);
    ~ContainerCore();
    ContainerCore(const ContainerCore&) = delete;
    ContainerCore& operator=(const ContainerCore&) = delete;

    // The element of `id`, made by its override or by `makeDefault` when the
    // container has none yet. Not built yet: call ensureFresh.
    ElementBase& obtain(const ProviderId& id, ElementFactory makeDefault);
    [[nodiscard]] ElementBase* find(const ProviderId& id) const;

    // Builds the element, or builds it again, if anything it depends on
    // changed since. Throws DependencyCycleError when it depends on itself.
    void ensureFresh(ElementBase& element);

    // After a read that does not subscribe: an auto-dispose state that nobody
    // keeps goes at the end of the event.
    void afterRead(ElementBase& element) { scheduleDisposeCheck(element); }

    // A watch made by `dependent`'s build, which must be running.
    void addDependency(ElementBase& dependent, ElementBase& source, std::shared_ptr<Tracker> tracker);
    // The element whose build runs right now, if `element` is that one.
    [[nodiscard]] bool isBuilding(const ElementBase& element) const;
    // Whether an element is being checked or built right now.
    [[nodiscard]] bool isBusy() const { return !progress_.empty(); }

    void addListener(ElementBase& element, std::shared_ptr<ListenerBase> listener);
    void removeListener(ElementBase& element, const ListenerBase* listener);

    // The element's state was set from outside its build (by its notifier or
    // by the end of an asynchronous build): tells everyone who depends on it.
    void stateChanged(ElementBase& element);
    // Throws a StateError when a build runs: builds must not change states.
    void checkMayChange(const ElementBase& element) const;

    // Discards the element's state; it is built again when next needed, at
    // once when someone listens to it or to what depends on it.
    void invalidate(ElementBase& element);
    // Invalidates every live member of a family.
    void invalidateFamily(const ProviderCore* family);

    // Ref::onDispose and Ref::keepAlive of the element's current state.
    void addOnDispose(ElementBase& element, std::function<void()> callback);
    void addRefSubscription(ElementBase& element, Subscription subscription);
    std::uint64_t addKeepAliveLink(ElementBase& element);
    void closeKeepAliveLink(ElementBase& element, std::uint64_t link);

    void scheduleDisposeCheck(ElementBase& element);

    // Disposes every state: onDispose callbacks run, dependents before what
    // they depend on. Later use of the container is a StateError; late
    // results of asynchronous builds are dropped. Rethrows the first failure
    // of an onDispose callback once all of them ran.
    void dispose();
    [[nodiscard]] bool isDisposed() const { return disposed_; }
    void checkUsable() const;

private:
    struct ProgressScope;
    struct BuildScope;

    [[nodiscard]] const Override* findOverride(const ProviderId& id) const;
    void rebuild(ElementBase& element);
    void discardState(ElementBase& element, std::exception_ptr* firstFailure = nullptr);
    void releaseDependency(ElementBase& dependent, ElementBase& source);
    [[nodiscard]] bool edgeChanged(Edge& edge) const;
    void markDependents(ElementBase& element);
    void flush();
    void notifyListeners(ElementBase& element);
    [[nodiscard]] bool isInUse(const ElementBase& element) const;
    void disposeElement(ElementBase& element);
    void enterProgress(ElementBase& element);
    void leaveProgress(ElementBase& element);

    std::vector<Override> overrides_;
    std::unordered_map<ProviderId, std::shared_ptr<ElementBase>, ProviderIdHash> elements_;
    std::deque<std::shared_ptr<ElementBase>> pending_;
    // The elements being checked or built, innermost last: a dependency cycle
    // shows as an element met again on this path.
    std::vector<ElementBase*> progress_;
    std::vector<ElementBase*> building_;
    bool flushing_ = false;
    bool disposed_ = false;
};

}  // namespace platform::state::detail
