// Lifetimes: auto-dispose at the end of the event, keep-alive, onDispose,
// and disposal of a whole container.
#include "platform/async/microtask.h"
#include "platform/state/state.h"

#include <gtest/gtest.h>

#include <QStringList>

namespace platform::state {
namespace {

// A function-local static, so captureless callbacks in any provider can reach it. It outlives each
// test, which is why SetUp clears it.
QStringList& log() {
    static QStringList lines;
    return lines;
}

// A text that starts empty and grows by what is typed. Its log lines show when a member is built
// and when it is disposed, so a lost state can be told from a kept one.
class Draft : public FamilyNotifier<QString, int> {
public:
    QString build() override {
        log() << QStringLiteral("build %1").arg(key());
        // The key is copied into the callback, so the callback does not need the notifier when it
        // runs.
        ref().onDispose([id = key()] { log() << QStringLiteral("dispose %1").arg(id); });
        return QString();
    }
    void type(const QString& text) { setState(state() + text); }
};
// This and the next provider share one notifier class and differ only in kAutoDispose, so a
// difference in lifetime comes from that flag.
inline const auto draftProvider = notifierFamily<Draft>("draftProvider", kAutoDispose);
inline const auto keptDraftProvider = notifierFamily<Draft>("keptDraftProvider");

// Watches the draft of the node it is told to show, as an editor view does.
class ShownNode : public Notifier<int> {
public:
    int build() override { return 1; }
    void show(int node) { setState(node); }
};
inline const NotifierProvider<ShownNode> shownNodeProvider{"shownNodeProvider"};
// The inner watch picks the node and the outer one watches that node's draft. A change of node
// therefore rebuilds this provider and moves its dependency from one draft member to another.
inline const Provider<QString> shownDraftProvider{"shownDraftProvider", [](Ref& ref) {
    return ref.watch(draftProvider(ref.watch(shownNodeProvider)));
}, kAutoDispose};

class StateAutoDisposeTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Drained before the log is cleared, so that disposals left over from an earlier test
        // cannot write into this one's log.
        async::drainMicrotasks();
        log().clear();
    }
    void TearDown() override { async::drainMicrotasks(); }

    Container container;
};

TEST_F(StateAutoDisposeTest, AStateThatLosesItsLastListenerGoesAtTheEndOfTheEvent) {
    auto sub = container.listen(draftProvider(1), [](const QString&) {});
    container.read(draftProvider(1).notifier())->type(QStringLiteral("abc"));
    sub.close();
    // Closing the last subscription does not dispose at once; the state stays until the microtasks
    // run.
    EXPECT_TRUE(container.exists(draftProvider(1)));
    async::drainMicrotasks();
    EXPECT_FALSE(container.exists(draftProvider(1)));
    // Checked before the next read, which would add a second "build 1".
    EXPECT_EQ(log(), (QStringList{QStringLiteral("build 1"), QStringLiteral("dispose 1")}));
    // The next read builds afresh, with a new notifier.
    EXPECT_EQ(container.read(draftProvider(1)), QString());
}

TEST_F(StateAutoDisposeTest, ListeningAgainInTheSameEventKeepsTheState) {
    auto sub = container.listen(draftProvider(1), [](const QString&) {});
    container.read(draftProvider(1).notifier())->type(QStringLiteral("abc"));
    sub.close();
    // The new subscription arrives before the drain, so the disposal that was due finds a listener
    // again. One build line and no dispose line prove that the state was never replaced.
    sub = container.listen(draftProvider(1), [](const QString&) {});
    async::drainMicrotasks();
    EXPECT_EQ(container.read(draftProvider(1)), QStringLiteral("abc"));
    EXPECT_EQ(log(), QStringList{QStringLiteral("build 1")});
}

TEST_F(StateAutoDisposeTest, ARebuildThatWatchesTheSameMemberAgainKeepsItsState) {
    auto sub = container.listen(shownDraftProvider, [](const QString&) {});
    container.read(draftProvider(1).notifier())->type(QStringLiteral("one"));
    // Member 2 is only read here; nothing watches it yet.
    container.read(draftProvider(2).notifier())->type(QStringLiteral("two"));

    // 1 -> 2 -> 1 within one event: member 1 is unwatched for a moment.
    container.read(shownNodeProvider.notifier())->show(2);
    container.read(shownNodeProvider.notifier())->show(1);
    async::drainMicrotasks();
    // Had member 1 been disposed on the way, the rebuilt draft would be empty instead of "one".
    EXPECT_EQ(container.read(shownDraftProvider), QStringLiteral("one"));
    EXPECT_TRUE(container.exists(draftProvider(1)));
    // Nothing watches member 2 once the view is back on node 1, so the same drain removes it.
    EXPECT_FALSE(container.exists(draftProvider(2)));

    // Moving on for good lets member 1 go once the event is over.
    container.read(shownNodeProvider.notifier())->show(3);
    EXPECT_TRUE(container.exists(draftProvider(1)));
    async::drainMicrotasks();
    EXPECT_FALSE(container.exists(draftProvider(1)));
    EXPECT_TRUE(log().contains(QStringLiteral("dispose 1")));
}

TEST_F(StateAutoDisposeTest, AReadAloneKeepsTheStateForTheRestOfTheEventOnly) {
    // Reading the notifier is enough to build the state, though no one listens to it.
    container.read(draftProvider(5).notifier())->type(QStringLiteral("x"));
    EXPECT_EQ(container.read(draftProvider(5)), QStringLiteral("x"));
    async::drainMicrotasks();
    EXPECT_FALSE(container.exists(draftProvider(5)));
    // Keep-alive members stay without anyone listening.
    container.read(keptDraftProvider(5).notifier())->type(QStringLiteral("y"));
    async::drainMicrotasks();
    EXPECT_EQ(container.read(keptDraftProvider(5)), QStringLiteral("y"));
}

TEST_F(StateAutoDisposeTest, WhatOnlyADisposedStateWatchedGoesWithIt) {
    {
        // The subscription ends with this block, and with it the only listener of the whole chain.
        auto sub = container.listen(shownDraftProvider, [](const QString&) {});
    }
    async::drainMicrotasks();
    EXPECT_FALSE(container.exists(shownDraftProvider));
    // One drain covers both steps: the shown draft goes, which takes away the last watcher of
    // member 1, and that goes too.
    EXPECT_FALSE(container.exists(draftProvider(1)));
    EXPECT_TRUE(container.exists(shownNodeProvider));  // keep-alive
}

TEST_F(StateAutoDisposeTest, AKeepAliveLinkHoldsTheStateUntilClosed) {
    // Lives outside the build function so that the test can close the link later; the build fills
    // it in.
    std::optional<KeepAliveLink> link;
    const Provider<int> cached{"cachedProvider", [&](Ref& ref) {
        link = ref.keepAlive();
        ref.onDispose([] { log() << QStringLiteral("cached gone"); });
        return 1;
    }, kAutoDispose};
    EXPECT_EQ(container.read(cached), 1);
    async::drainMicrotasks();
    // There is no listener and the event is over, so only the link holds the state.
    EXPECT_TRUE(container.exists(cached));
    link->close();
    async::drainMicrotasks();
    EXPECT_FALSE(container.exists(cached));
    EXPECT_EQ(log(), QStringList{QStringLiteral("cached gone")});
}

TEST_F(StateAutoDisposeTest, OnDisposeRunsBeforeEachRebuildAndOnInvalidation) {
    int builds = 0;
    const Provider<int> tracked{"trackedProvider", [&](Ref& ref) {
        const int n = ++builds;
        // The build number is captured by value, so each callback reports the build that
        // registered it and not the latest count.
        ref.onDispose([n] { log() << QStringLiteral("gone %1").arg(n); });
        return n;
    }};
    auto sub = container.listen(tracked, [](const int&) {});
    container.invalidate(tracked);
    // Invalidation has already run the first build's callback, before the read below asks for the
    // value of build 2.
    EXPECT_EQ(log(), QStringList{QStringLiteral("gone 1")});
    EXPECT_EQ(container.read(tracked), 2);
}

TEST_F(StateAutoDisposeTest, DisposingTheContainerDisposesEverythingDependentsFirst) {
    int base = 0;
    const Provider<int> baseProvider{"baseProvider", [&](Ref& ref) {
        ref.onDispose([] { log() << QStringLiteral("base"); });
        return ++base;
    }};
    const Provider<int> topProvider{"topProvider", [&](Ref& ref) {
        ref.onDispose([] { log() << QStringLiteral("top"); });
        return ref.watch(baseProvider);
    }};
    auto sub = container.listen(topProvider, [](const int&) {});
    container.dispose();
    // The top provider watches the base, so it is closed first and its callback can still count on
    // the base being there.
    EXPECT_EQ(log(), (QStringList{QStringLiteral("top"), QStringLiteral("base")}));
    EXPECT_TRUE(container.isDisposed());
    EXPECT_FALSE(sub.isActive());
    // Closing a subscription that the container has already ended is allowed.
    sub.close();
    EXPECT_THROW((void)container.read(baseProvider), StateError);
    container.dispose();  // a second time does nothing
}

TEST_F(StateAutoDisposeTest, AFailingOnDisposeIsRethrownAfterTheOthersRan) {
    // Both providers are read below because a state that was never built has no callback to run.
    const Provider<int> bad{"badProvider", [](Ref& ref) {
        ref.onDispose([] { throw StateError(QStringLiteral("cannot close")); });
        return 0;
    }};
    const Provider<int> good{"goodProvider", [](Ref& ref) {
        ref.onDispose([] { log() << QStringLiteral("good closed"); });
        return 0;
    }};
    (void)container.read(bad);
    (void)container.read(good);
    // The error comes out of dispose only after the remaining callbacks ran, as the line from the
    // good provider shows.
    EXPECT_THROW(container.dispose(), StateError);
    EXPECT_EQ(log(), QStringList{QStringLiteral("good closed")});
}

}  // namespace
}  // namespace platform::state
