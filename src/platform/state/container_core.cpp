/*
 * Keeps the graph of provider states and brings it up to date on demand. A change raises the
 * element's version, marks clean dependents downstream as check and queues those with listeners;
 * flush then refreshes each queued element through ensureFresh and calls its listeners.
 * ensureFresh compares versions edge by edge and rebuilds an element only when it is dirty or a
 * watched source changed. progress_ and building_ record what is under way, so that cycles are
 * found and changes from within a build are refused. Auto-dispose states that nothing uses go in a
 * microtask.
 */
#include "platform/state/container_core.h"

#include "platform/async/microtask.h"
#include "platform/async/unawaited.h"
#include "platform/core/failure.h"
#include "platform/state/dependency_cycle_error.h"
#include "platform/state/disposed_container_error.h"
#include "platform/state/ref.h"
#include "platform/state/subscription.h"

#include <QScopeGuard>

#include <unordered_set>

namespace platform::state::detail {

// Marks `element` as the innermost running build for isBuilding and checkMayChange. Builds nest,
// so this is a stack, and the destructor pops it even when the build throws.
struct ContainerCore::BuildScope {
    BuildScope(ContainerCore& core, ElementBase& element) : core(core) { core.building_.push_back(&element); }
    ~BuildScope() { core.building_.pop_back(); }
    ContainerCore& core;
};

ContainerCore::ContainerCore(std::vector<Override> overrides) : overrides_(std::move(overrides)) {
    for (std::size_t i = 0; i < overrides_.size(); ++i) {
        for (std::size_t j = i + 1; j < overrides_.size(); ++j) {
            // The flags must match too, so an override of a whole family may stand beside one of a
            // single member; findOverride lets the single member win.
            if (overrides_[i].isForWholeFamily() == overrides_[j].isForWholeFamily() &&
                overrides_[i].target() == overrides_[j].target())
                throw ArgumentError(QStringLiteral("%1 is overridden twice in one container.")
                                        .arg(overrides_[i].target().toString()));
        }
    }
}

ContainerCore::~ContainerCore() {
    try {
        dispose();
    } catch (...) {
        async::reportUnhandledError(std::current_exception(), QStringLiteral("disposal of a state container"));
    }
}

// Looks for an exact match first, then, for an id with an argument, for an override of its whole
// family, where only the core is compared and the argument is ignored.
const Override* ContainerCore::findOverride(const ProviderId& id) const {
    for (const auto& entry : overrides_)
        if (!entry.isForWholeFamily() && entry.target() == id) return &entry;
    if (id.arg) {
        for (const auto& entry : overrides_)
            if (entry.isForWholeFamily() && entry.target().core == id.core) return &entry;
    }
    return nullptr;
}

ElementBase& ContainerCore::obtain(const ProviderId& id, ElementFactory makeDefault) {
    checkUsable();
    if (const auto it = elements_.find(id); it != elements_.end()) return *it->second;
    const auto* replacement = findOverride(id);
    auto element = replacement ? replacement->create()(*this, id) : makeDefault(*this, id);
    // Taken before the move. The map holds pointers, so the reference stays valid when later
    // insertions rearrange the map.
    auto& created = *element;
    elements_.emplace(id, std::move(element));
    // A state that ends up neither watched nor listened to goes at the end of
    // the event (for auto-dispose providers).
    scheduleDisposeCheck(created);
    return created;
}

ElementBase* ContainerCore::find(const ProviderId& id) const {
    const auto it = elements_.find(id);
    return it == elements_.end() ? nullptr : it->second.get();
}

void ContainerCore::checkUsable() const {
    if (disposed_) throw DisposedContainerError();
}

// Throws before it changes anything, so a caller has nothing to undo for the element that was
// refused. With A, B, C in progress, entering B again walks back from the end to B and reports B,
// C, B; A only led there and is left out.
void ContainerCore::enterProgress(ElementBase& element) {
    if (element.inProgress_) {
        QStringList cycle;
        auto it = progress_.end();
        while (it != progress_.begin() && *(it - 1) != &element) --it;
        if (it != progress_.begin()) --it;
        for (; it != progress_.end(); ++it) cycle << (*it)->displayName();
        cycle << element.displayName();
        throw DependencyCycleError(cycle);
    }
    element.inProgress_ = true;
    progress_.push_back(&element);
}

// Pops the last entry without looking at it, so elements must leave in the reverse order of
// entering.
void ContainerCore::leaveProgress(ElementBase& element) {
    element.inProgress_ = false;
    progress_.pop_back();
}

// Walks up the stale part of the graph with an explicit stack rather than by
// recursion, so that a chain of thousands of providers cannot exhaust the
// call stack. Each element's watches are compared in the order it made them;
// the first one that changed decides that it is built again, so a watch that
// the new build no longer makes is not brought up to date for nothing.
void ContainerCore::ensureFresh(ElementBase& target) {
    if (target.freshness_ == Freshness::clean) return;
    checkUsable();
    struct Frame {
        ElementBase* element;
        // Index of the watch to compare next. It stays on a watch while its source is brought up
        // to date, so that the same edge is compared once the source's frame is gone.
        std::size_t next;
    };
    std::vector<Frame> frames;
    enterProgress(target);
    frames.push_back({&target, 0});
    try {
        while (!frames.empty()) {
            auto& element = *frames.back().element;
            if (element.freshness_ == Freshness::check) {
                bool descended = false;
                // Refers into `frames`, so it must not be used after the push_back below, which
                // may move the frames; the loop is left right after it.
                auto& next = frames.back().next;
                while (next < element.dependencies_.size()) {
                    auto& edge = element.dependencies_[next];
                    auto& source = *edge.source;
                    if (source.freshness_ != Freshness::clean) {
                        enterProgress(source);
                        frames.push_back({&source, 0});
                        descended = true;
                        break;
                    }
                    if (edgeChanged(edge)) {
                        element.freshness_ = Freshness::dirty;
                        break;
                    }
                    ++next;
                }
                if (descended) continue;
                // Still check means that no watch changed, so the state is kept without a build.
                // If A watches B and B's rebuild left its version at 4, A turns clean here.
                if (element.freshness_ == Freshness::check) element.freshness_ = Freshness::clean;
            }
            if (element.freshness_ == Freshness::dirty) rebuild(element);
            leaveProgress(element);
            frames.pop_back();
        }
    } catch (...) {
        // Leaves in reverse order, as leaveProgress needs. The elements keep their freshness, so
        // those still stale are examined again at the next request.
        while (!frames.empty()) {
            leaveProgress(*frames.back().element);
            frames.pop_back();
        }
        throw;
    }
}

// Remembers the new version before asking the tracker, so one that finds nothing of interest is
// not asked again for the same version. With 3 seen and the source at 5, 5 is stored and the
// tracker decides; without a tracker the edge counts as changed.
bool ContainerCore::edgeChanged(Edge& edge) const {
    if (edge.source->version_ == edge.seenVersion) return false;
    edge.seenVersion = edge.source->version_;
    return !edge.tracker || edge.tracker->update(*edge.source);
}

void ContainerCore::rebuild(ElementBase& element) {
    // Keeps the element alive to the end, whatever the build and the callbacks it runs let go of.
    const auto keep = element.shared_from_this();
    auto previous = std::move(element.dependencies_);
    element.dependencies_.clear();
    bool changed = true;
    {
        const BuildScope scope(*this, element);
        // Inside the scope, so when an onDispose callback of the old state tries to change a
        // provider, checkMayChange refuses and names this element.
        discardState(element);
        auto refState = std::make_shared<RefState>();
        refState->element = element.weak_from_this();
        refState->id = element.id_;
        element.refState_ = refState;
        // Set before the build, so that what a failing build registered is still cleaned up by the
        // next discardState.
        element.stateLive_ = true;
        Ref ref(refState);
        try {
            changed = element.performBuild(ref);
        } catch (...) {
            // The kinds keep the failures of builds in the state; what reaches
            // here failed in the container itself.
            async::reportUnhandledError(std::current_exception(), QStringLiteral("build of %1").arg(element.displayName()));
        }
    }
    // Dropped only now, so that a state watched again by the new build never
    // looked unused in between.
    for (const auto& edge : previous) releaseDependency(element, *edge.source);
    const bool first = !element.built_;
    element.built_ = true;
    element.freshness_ = Freshness::clean;
    // The first build counts even when performBuild returns false. Later a false leaves the
    // version alone, and dependents that were only marked check need no build. A build that threw
    // counts as changed.
    if (changed || first) ++element.version_;
}

// Ends the current state but leaves the element, its watches and its listeners in place. The flag
// is cleared first, so a nested call returns at once. The Ref goes dead and releaseState runs
// before the callbacks, which therefore meet a state already let go. With `firstFailure` the first
// exception is handed to the caller and later ones are reported; without it all are reported.
void ContainerCore::discardState(ElementBase& element, std::exception_ptr* firstFailure) {
    if (!element.stateLive_) return;
    element.stateLive_ = false;
    if (element.refState_) {
        element.refState_->alive = false;
        element.refState_.reset();
    }
    auto callbacks = std::move(element.onDispose_);
    element.onDispose_.clear();
    auto subscriptions = std::move(element.refSubscriptions_);
    element.refSubscriptions_.clear();
    element.keepAliveLinks_.clear();
    element.releaseState();
    for (auto& callback : callbacks) {
        try {
            callback();
        } catch (...) {
            if (firstFailure && !*firstFailure)
                *firstFailure = std::current_exception();
            else
                async::reportUnhandledError(std::current_exception(),
                                            QStringLiteral("onDispose of %1").arg(element.displayName()));
        }
    }
    subscriptions.clear();
}

// Links both directions and stores the source's version of this moment, so only later changes make
// the edge count as changed.
void ContainerCore::addDependency(ElementBase& dependent, ElementBase& source, std::shared_ptr<Tracker> tracker) {
    dependent.dependencies_.push_back({&source, source.version_, std::move(tracker)});
    source.dependents_.add(&dependent);
}

void ContainerCore::releaseDependency(ElementBase& dependent, ElementBase& source) {
    if (source.dependents_.remove(&dependent) && source.dependents_.empty()) scheduleDisposeCheck(source);
}

bool ContainerCore::isBuilding(const ElementBase& element) const {
    return !building_.empty() && building_.back() == &element;
}

void ContainerCore::addListener(ElementBase& element, std::shared_ptr<ListenerBase> listener) {
    // A new listener starts at the current version and hears only of what comes after it.
    listener->seenVersion = element.version_;
    element.listeners_.push_back(std::move(listener));
}

void ContainerCore::removeListener(ElementBase& element, const ListenerBase* listener) {
    auto& listeners = element.listeners_;
    for (auto it = listeners.begin(); it != listeners.end(); ++it) {
        if (it->get() == listener) {
            listeners.erase(it);
            break;
        }
    }
    if (listeners.empty()) scheduleDisposeCheck(element);
}

void ContainerCore::checkMayChange(const ElementBase& element) const {
    checkUsable();
    // progress_ also covers elements whose watches are merely being compared. The error names the
    // innermost build or, when none runs yet, the element being compared.
    if (!progress_.empty()) {
        const auto* busy = building_.empty() ? progress_.back() : building_.back();
        throw StateError(QStringLiteral("%1 cannot change while %2 builds: a build must not change providers.")
                             .arg(element.displayName(), busy->displayName()));
    }
}

void ContainerCore::stateChanged(ElementBase& element) {
    if (disposed_ || element.disposed_) return;
    ++element.version_;
    markDependents(element);
    if (progress_.empty()) {
        flush();
    } else {
        async::scheduleMicrotask([core = weak_from_this()] {
            if (auto alive = core.lock()) alive->flush();
        });
    }
}

// The element itself becomes dirty, its dependents only check: they rebuild if its new version
// reaches them. The flush rebuilds at once only what a listener needs; otherwise the element stays
// dirty until ensureFresh is asked for it. An element never built has nothing to discard.
void ContainerCore::invalidate(ElementBase& element) {
    checkMayChange(element);
    if (!element.built_ || element.disposed_) return;
    discardState(element);
    element.freshness_ = Freshness::dirty;
    markDependents(element);
    scheduleDisposeCheck(element);
    flush();
}

void ContainerCore::invalidateFamily(const ProviderCore* family) {
    // Collected first, because invalidate can run builds and listeners that add or remove entries
    // of elements_. The shared pointers keep the members alive meanwhile.
    std::vector<std::shared_ptr<ElementBase>> members;
    for (const auto& [id, element] : elements_)
        if (id.core.get() == family) members.push_back(element);
    for (const auto& member : members) invalidate(*member);
}

// Marks everything downstream of `source` as "check", each element once, and
// queues those with listeners in a topological order (reverse post-order of
// the walk), so that listeners hear of a change after what it depends on.
void ContainerCore::markDependents(ElementBase& source) {
    std::vector<std::pair<ElementBase*, std::size_t>> stack{{&source, 0}};
    std::vector<ElementBase*> listened;
    while (!stack.empty()) {
        auto& [element, next] = stack.back();
        if (next < element->dependents_.size()) {
            // `next` moves on before the push below, which may reallocate the stack and leave
            // `element` and `next` dangling.
            auto* dependent = element->dependents_.at(next++);
            if (dependent->freshness_ == Freshness::clean) {
                dependent->freshness_ = Freshness::check;
                stack.emplace_back(dependent, 0);
            }
            continue;
        }
        // Reached once all dependents are done. If A and B watch the source and C watches both,
        // the walk collects C, A, B, and the reversed loop below queues B, A, C.
        if (element != &source && !element->listeners_.empty()) listened.push_back(element);
        stack.pop_back();
    }
    if (!source.listeners_.empty()) pending_.push_back(source.shared_from_this());
    for (auto it = listened.rbegin(); it != listened.rend(); ++it) pending_.push_back((*it)->shared_from_this());
}

void ContainerCore::flush() {
    // A change made by a listener lands here while the outer loop runs; its elements are already
    // in pending_, and that loop takes them in turn.
    if (flushing_ || disposed_) return;
    flushing_ = true;
    const auto done = qScopeGuard([this] { flushing_ = false; });
    while (!pending_.empty() && !disposed_) {
        const auto element = std::move(pending_.front());
        pending_.pop_front();
        if (element->disposed_) continue;
        try {
            ensureFresh(*element);
        } catch (...) {
            async::reportUnhandledError(std::current_exception(),
                                        QStringLiteral("update of %1").arg(element->displayName()));
            continue;
        }
        notifyListeners(*element);
    }
}

void ContainerCore::notifyListeners(ElementBase& element) {
    if (element.listeners_.empty()) return;
    // A copy: callbacks may subscribe and close subscriptions.
    const auto listeners = element.listeners_;
    for (const auto& listener : listeners) {
        if (!listener->active || element.disposed_ || listener->seenVersion == element.version_) continue;
        // Set before the call, so a nested update or a second queue entry does not announce this
        // version again. An element queued twice while going from version 5 to 7 gives one call,
        // at 7.
        listener->seenVersion = element.version_;
        try {
            listener->notify(element);
        } catch (...) {
            async::reportUnhandledError(std::current_exception(),
                                        QStringLiteral("listener of %1").arg(element.displayName()));
        }
    }
}

void ContainerCore::addOnDispose(ElementBase& element, std::function<void()> callback) {
    element.onDispose_.push_back(std::move(callback));
}

void ContainerCore::addRefSubscription(ElementBase& element, Subscription subscription) {
    element.refSubscriptions_.push_back(std::move(subscription));
}

std::uint64_t ContainerCore::addKeepAliveLink(ElementBase& element) {
    // Numbers are not reused when the state is discarded. If the old state had link 1, the new one
    // gets 2, and closing 1 late erases nothing.
    const auto link = ++element.nextLinkId_;
    element.keepAliveLinks_.insert(link);
    return link;
}

void ContainerCore::closeKeepAliveLink(ElementBase& element, std::uint64_t link) {
    if (element.keepAliveLinks_.erase(link) > 0 && element.keepAliveLinks_.empty()) scheduleDisposeCheck(element);
}

bool ContainerCore::isInUse(const ElementBase& element) const {
    return !element.listeners_.empty() || !element.dependents_.empty() || !element.keepAliveLinks_.empty() ||
           element.holds_ > 0 || element.inProgress_;
}

// Requests made before the microtask runs share one check, and use is judged only when it runs.
// Weak pointers keep the queued check from prolonging the life of the core or the element.
void ContainerCore::scheduleDisposeCheck(ElementBase& element) {
    if (disposed_ || element.disposed_ || element.disposeCheckScheduled_ ||
        element.options().lifetime != Lifetime::autoDispose)
        return;
    element.disposeCheckScheduled_ = true;
    // At the end of the event, not now: a rebuild or a view that lets go of
    // a state and takes it again within the same event keeps it.
    async::scheduleMicrotask([core = weak_from_this(), weakElement = element.weak_from_this()] {
        const auto alive = core.lock();
        const auto target = weakElement.lock();
        if (!alive || !target || target->disposed_) return;
        // Cleared before the decision, so that a state found in use can have another check queued
        // when it is let go later.
        target->disposeCheckScheduled_ = false;
        if (!alive->isInUse(*target)) alive->disposeElement(*target);
    });
}

void ContainerCore::disposeElement(ElementBase& element) {
    // The map's reference is dropped by the erase below, which also reads the key from the
    // element, so the element must outlive it.
    const auto keep = element.shared_from_this();
    discardState(element);
    element.disposed_ = true;
    const auto dependencies = std::move(element.dependencies_);
    element.dependencies_.clear();
    // Each source left without dependents gets its own check, so a chain of unused states goes
    // step by step, dependents first.
    for (const auto& edge : dependencies) releaseDependency(element, *edge.source);
    for (const auto& listener : element.listeners_) listener->active = false;
    element.listeners_.clear();
    elements_.erase(element.id_);
}

void ContainerCore::dispose() {
    if (disposed_) return;
    // Set first, so that callbacks run below can neither create states nor change them, and no
    // further dispose checks are queued.
    disposed_ = true;
    pending_.clear();

    // What they depend on comes before the dependents in a post-order walk
    // of the dependencies; disposing in reverse lets dependents go first.
    std::vector<ElementBase*> order;
    // Shared by the walks from all roots, so each element is ordered once. If A watches B and B
    // watches C, the order is C, B, A from whichever root the walk starts, and the reverse loop
    // discards A, B, C.
    std::unordered_set<ElementBase*> visited;
    for (const auto& [id, root] : elements_) {
        if (!visited.insert(root.get()).second) continue;
        std::vector<std::pair<ElementBase*, std::size_t>> stack{{root.get(), 0}};
        while (!stack.empty()) {
            auto& [element, next] = stack.back();
            if (next < element->dependencies_.size()) {
                auto* source = element->dependencies_[next++].source;
                if (visited.insert(source).second) stack.emplace_back(source, 0);
                continue;
            }
            order.push_back(element);
            stack.pop_back();
        }
    }
    std::exception_ptr firstFailure;
    for (auto it = order.rbegin(); it != order.rend(); ++it) discardState(**it, &firstFailure);

    // Moved to a local, so elements_ is already empty while the elements are destroyed. The edges
    // hold raw pointers, so they are all cleared before any element goes.
    auto elements = std::move(elements_);
    elements_.clear();
    for (const auto& [id, element] : elements) {
        element->disposed_ = true;
        element->dependencies_.clear();
        element->dependents_.clear();
        for (const auto& listener : element->listeners_) listener->active = false;
        element->listeners_.clear();
    }
    elements.clear();
    // Last, so a failing callback cannot stop the clean-up. A later dispose(), such as the
    // destructor's, then returns at once.
    if (firstFailure) std::rethrow_exception(firstFailure);
}

}  // namespace platform::state::detail
