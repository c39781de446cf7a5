#pragma once

#include "platform/state/provider_id.h"

#include <QString>

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

namespace platform::state {
class Ref;
class Subscription;
}  // namespace platform::state

namespace platform::state::detail {

class ContainerCore;
class ElementBase;

// Decides, for a watch through a selection (or of a notifier object), whether
// a change of the watched provider reaches the watcher.
class Tracker {
public:
    virtual ~Tracker() = default;
    // Looks at the source's fresh state; true when what is tracked changed.
    virtual bool update(ElementBase& source) = 0;
};

// One watch of `source` by the element that holds the edge.
struct Edge {
    ElementBase* source;
    std::uint64_t seenVersion;
    std::shared_ptr<Tracker> tracker;
};

// The elements that watch one element, each with the number of its watches.
// Lookup is by a hash index once the set grows, so a source with thousands of
// watchers still adds and drops each of them in constant time.
class DependentSet {
public:
    void add(ElementBase* dependent);
    // Drops one watch; true when the dependent no longer watches at all.
    bool remove(ElementBase* dependent);
    void clear();

    [[nodiscard]] bool empty() const { return items_.empty(); }
    [[nodiscard]] std::size_t size() const { return items_.size(); }
    [[nodiscard]] ElementBase* at(std::size_t index) const { return items_[index].first; }

private:
    static constexpr std::size_t kIndexFrom = 16;
    std::size_t find(ElementBase* dependent) const;

    std::vector<std::pair<ElementBase*, int>> items_;
    std::unordered_map<ElementBase*, std::size_t> index_;
};

// A callback subscribed to an element; told when the element's state changed.
class ListenerBase {
public:
    virtual ~ListenerBase() = default;
    // Called with the source's fresh state once its version moved on.
    virtual void notify(ElementBase& source) = 0;

    std::uint64_t seenVersion = 0;
    bool active = true;
};

// What a Ref of one build points to. It dies with that build's state, so a
// Ref kept by an async build or a notifier cannot touch a newer state.
struct RefState {
    std::weak_ptr<ElementBase> element;
    ProviderId id;
    bool alive = true;
};

enum class Freshness {
    clean,  // the state is up to date
    check,  // something upstream changed: the watched states must be compared
    dirty,  // must be built (again)
};

// The state of one provider in one container, and its place in the
// dependency graph. The kinds of provider derive from ValueElement.
class ElementBase : public std::enable_shared_from_this<ElementBase> {
public:
    ElementBase(ContainerCore& container, ProviderId id);
    virtual ~ElementBase();
    ElementBase(const ElementBase&) = delete;
    ElementBase& operator=(const ElementBase&) = delete;

    [[nodiscard]] const ProviderId& id() const { return id_; }
    // The provider's text form: "counterProvider", "productMindMapProvider(42)".
    [[nodiscard]] QString displayName() const { return id_.toString(); }
    [[nodiscard]] const ProviderOptions& options() const { return id_.core->options; }
    [[nodiscard]] ContainerCore& container() const { return *container_; }
    [[nodiscard]] bool isDisposed() const { return disposed_; }
    [[nodiscard]] bool isFresh() const { return freshness_ == Freshness::clean; }
    [[nodiscard]] std::uint64_t version() const { return version_; }

    // Something other than a listener or a watcher keeps the state (a task
    // awaiting its value).
    void hold() { ++holds_; }
    void release();

protected:
    // Runs the provider's build with the ref of this build and stores the new
    // state. True when the state differs from the one before.
    virtual bool performBuild(Ref& ref) = 0;
    // Lets go of what belongs to the current state (a notifier, a running
    // asynchronous build). The state's value stays, as the previous one.
    virtual void releaseState() {}

private:
    friend class ContainerCore;

    ContainerCore* container_;
    ProviderId id_;

    Freshness freshness_ = Freshness::dirty;
    bool built_ = false;
    bool stateLive_ = false;
    bool inProgress_ = false;
    bool disposed_ = false;
    bool disposeCheckScheduled_ = false;
    std::uint64_t version_ = 0;

    std::vector<Edge> dependencies_;
    DependentSet dependents_;
    std::vector<std::shared_ptr<ListenerBase>> listeners_;
    int holds_ = 0;

    // Belong to the current state and go with it.
    std::shared_ptr<RefState> refState_;
    std::vector<std::function<void()>> onDispose_;
    std::vector<Subscription> refSubscriptions_;
    std::unordered_set<std::uint64_t> keepAliveLinks_;
    std::uint64_t nextLinkId_ = 0;
};

}  // namespace platform::state::detail
