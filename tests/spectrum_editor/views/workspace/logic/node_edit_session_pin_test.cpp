/*
 * Drives the pin through building, updating and destruction, and checks what it leaves in an
 * anchor registry. Access is the seam between them: it names the registry provider and turns a pin
 * or unpin into replacing the whole Registry value through its notifier. The pin puts its registry
 * work off to a microtask, so the tests call drainMicrotasks() between an action and the count it
 * should lead to. The last two tests cover containers that are disposed or destroyed first, and
 * how that error is told from others.
 */
#include "spectrum_editor/views/workspace/logic/node_edit_session_pin.h"

#include "platform/async/microtask.h"
#include "platform/state/state.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>

namespace workspace {
namespace {

using platform::async::drainMicrotasks;
using platform::state::Container;

// The pin registry's shape as the editing session keeps it: an immutable
// value, replaced as a whole, whose notifier tells its listeners of every
// new object. Here to watch what the pin does with it.
enum class Anchor { authorWorkspace, mindmapEditRoute, nodeEditPageScaffold };

struct Registry {
    std::shared_ptr<const std::map<Anchor, int>> counts = std::make_shared<const std::map<Anchor, int>>();

    // Works on a copy of the map, so registries handed out earlier keep their counts. operator[]
    // inserts a missing anchor at 0, so a first pin gives 1 and a second gives 2.
    [[nodiscard]] Registry pin(Anchor anchor) const {
        auto next = *counts;
        ++next[anchor];
        return {std::make_shared<const std::map<Anchor, int>>(std::move(next))};
    }
    [[nodiscard]] Registry unpin(Anchor anchor) const {
        const auto at = counts->find(anchor);
        // An anchor that was never pinned gives back a registry sharing this one's map. The two
        // compare equal, so replacing one by the other tells no listener, and no count can fall
        // below 0.
        if (at == counts->end()) return *this;
        auto next = *counts;
        // The last pin takes the entry away instead of storing 0: a count of 2 becomes 1, and a
        // count of 1 becomes no entry.
        if (at->second == 1) {
            next.erase(anchor);
        } else {
            --next[anchor];
        }
        return {std::make_shared<const std::map<Anchor, int>>(std::move(next))};
    }
    [[nodiscard]] int count(Anchor anchor) const {
        const auto at = counts->find(anchor);
        return at == counts->end() ? 0 : at->second;
    }
    // New objects notify; the same object does not.
    friend bool operator==(const Registry& a, const Registry& b) { return a.counts == b.counts; }
};

class RegistryNotifier : public platform::state::Notifier<Registry> {
public:
    Registry build() override { return {}; }
    void replace(Registry next) { setState(std::move(next)); }
    [[nodiscard]] Registry current() const { return state(); }
};

const platform::state::NotifierProvider<RegistryNotifier> registryProvider{QStringLiteral("pinRegistryUnderTest")};

// Counts runs of the provider's build function, not calls to readStack: a read answered from the
// container's kept value leaves it as it is.
int stackReads = 0;
const platform::state::Provider<int> stackProvider{QStringLiteral("stackUnderTest"), [](platform::state::Ref&) {
                                                       ++stackReads;
                                                       return 0;
                                                   }};

struct Access {
    using Anchor = workspace::Anchor;
    static const auto& registryProvider() { return workspace::registryProvider; }
    static void pin(RegistryNotifier& notifier, Anchor anchor) { notifier.replace(notifier.current().pin(anchor)); }
    static void unpin(RegistryNotifier& notifier, Anchor anchor) {
        notifier.replace(notifier.current().unpin(anchor));
    }
    static void readStack(const platform::state::WeakContainer& container) { (void)container.read(stackProvider); }
};

using Pin = PinNodeEditSessionAfterFrame<Access>;

class PinTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The counter is a global and would otherwise carry over from the test before.
        stackReads = 0;
        subscription = container.listen(registryProvider, [this](const Registry&) { ++notifications; });
    }
    [[nodiscard]] int count(Anchor anchor = Anchor::authorWorkspace) {
        return container.read(registryProvider).count(anchor);
    }

    // Declared before the subscription, so that the subscription is destroyed first and the
    // container is still there when it goes.
    Container container;
    platform::state::Subscription subscription;
    int notifications = 0;
};

TEST_F(PinTest, PinsAfterTheBuildAndUnpinsAfterTheViewGoes) {
    auto pin = std::make_unique<Pin>(container, Anchor::authorWorkspace);
    EXPECT_EQ(count(), 0) << "nothing changes during the build that made the view";
    drainMicrotasks();
    EXPECT_EQ(count(), 1);
    EXPECT_EQ(stackReads, 1) << "the stack is read once, after the pin";
    // Destruction too only queues the unpin, so the count stays at 1 until the next drain.
    pin.reset();
    EXPECT_EQ(count(), 1);
    drainMicrotasks();
    EXPECT_EQ(count(), 0);
    EXPECT_EQ(container.read(registryProvider).counts->size(), 0u) << "no entry is left at 0";
}

TEST_F(PinTest, AViewGoneWithinItsBuildLeavesTheRegistryAlone) {
    // This copy shares ownership of the map, so its address cannot be reused by a new one and the
    // comparison by pointer below is sound.
    const Registry before = container.read(registryProvider);
    { Pin pin(container, Anchor::authorWorkspace); }
    drainMicrotasks();
    EXPECT_TRUE(container.read(registryProvider) == before) << "the very same registry";
    EXPECT_EQ(notifications, 0);
    EXPECT_EQ(stackReads, 0);
}

TEST_F(PinTest, TwoViewsKeepTheAnchorUntilBothAreGone) {
    auto first = std::make_unique<Pin>(container, Anchor::authorWorkspace);
    auto second = std::make_unique<Pin>(container, Anchor::authorWorkspace);
    // Lives to the end of the test under a different anchor, to show that releasing the other two
    // leaves its count at 1.
    Pin other(container, Anchor::nodeEditPageScaffold);
    drainMicrotasks();
    EXPECT_EQ(count(), 2);
    EXPECT_EQ(count(Anchor::nodeEditPageScaffold), 1);
    first.reset();
    drainMicrotasks();
    EXPECT_EQ(count(), 1);
    second.reset();
    drainMicrotasks();
    EXPECT_EQ(count(), 0);
    EXPECT_EQ(count(Anchor::nodeEditPageScaffold), 1);
}

TEST_F(PinTest, TheFlagAndTheAnchorSetThePinUpAgain) {
    Pin pin(container, Anchor::mindmapEditRoute);
    drainMicrotasks();
    pin.update(Anchor::mindmapEditRoute, false);
    drainMicrotasks();
    EXPECT_EQ(count(Anchor::mindmapEditRoute), 0);
    // Taken after the unpin has notified, so any further notification must come from the repeated
    // update below.
    const int afterUnpin = notifications;
    pin.update(Anchor::mindmapEditRoute, false);
    drainMicrotasks();
    EXPECT_EQ(notifications, afterUnpin) << "an unchanged pair sets nothing up";
    pin.update(Anchor::mindmapEditRoute, true);
    drainMicrotasks();
    EXPECT_EQ(count(Anchor::mindmapEditRoute), 1);
    // Changing the anchor while the flag stays on has to release the old anchor as well as pin the
    // new one.
    pin.update(Anchor::authorWorkspace, true);
    drainMicrotasks();
    EXPECT_EQ(count(Anchor::mindmapEditRoute), 0);
    EXPECT_EQ(count(Anchor::authorWorkspace), 1);
    EXPECT_EQ(stackReads, 1) << "the stack provider keeps its state once built";

    Pin disabled(container, Anchor::nodeEditPageScaffold, false);
    drainMicrotasks();
    EXPECT_EQ(count(Anchor::nodeEditPageScaffold), 0);
}

TEST_F(PinTest, AContainerGoneBeforeTheMicrotasksIsIgnored) {
    // The containers sit behind unique_ptr so that each can end at a chosen moment. The first is
    // disposed while its object still exists; the second is destroyed outright with the pin's
    // microtask still queued.
    auto disposed = std::make_unique<Container>();
    auto pin = std::make_unique<Pin>(*disposed, Anchor::authorWorkspace);
    disposed->dispose();
    drainMicrotasks();
    pin.reset();
    EXPECT_NO_THROW(drainMicrotasks());

    auto destroyed = std::make_unique<Container>();
    Pin outlived(*destroyed, Anchor::authorWorkspace);
    destroyed.reset();
    EXPECT_NO_THROW(drainMicrotasks());
}

TEST(DisposedRefError, MatchesTheKindAndNeverTheText) {
    Container container;
    container.dispose();
    std::exception_ptr disposed;
    try {
        (void)container.read(registryProvider);
    } catch (...) {
        disposed = std::current_exception();
    }
    ASSERT_TRUE(disposed);
    EXPECT_TRUE(isDisposedRefError(disposed));
    // Another kind of error carrying the same message, which must not be taken for a disposed
    // container.
    const auto sameText =
        std::make_exception_ptr(platform::StateError(QStringLiteral("The state container was disposed; it can no longer be used.")));
    EXPECT_FALSE(isDisposedRefError(sameText));
    // A null exception pointer has to be answered without rethrowing it, as std::rethrow_exception
    // requires a non-null one.
    EXPECT_FALSE(isDisposedRefError(nullptr));

    // withPinRegistry swallows only that kind.
    Container live;
    EXPECT_THROW(withPinRegistry(live.weak(), registryProvider,
                                 [](RegistryNotifier&) { throw platform::StateError(QStringLiteral("其他错误")); }),
                 platform::StateError);
    // This is the container disposed at the top of the test, so reaching for its notifier fails
    // with the kind that is swallowed.
    EXPECT_NO_THROW(withPinRegistry(container.weak(), registryProvider, [](RegistryNotifier&) {}));
}

}  // namespace
}  // namespace workspace
