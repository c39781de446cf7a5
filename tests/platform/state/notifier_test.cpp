// Notifiers: a new notifier per build, dropped writes of replaced notifiers,
// async notifiers and their operations.
#include "pending_calls.h"

#include "platform/async/microtask.h"
#include "platform/async/unawaited.h"
#include "platform/state/state.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <memory>
#include <vector>

namespace platform::state {
namespace {

using testing::outcomeOf;
using testing::PendingCalls;

// Runs plain and async notifiers in a container and checks that a rebuild puts a new notifier in
// place and cuts the old one off from the state. Builds and reloads of Items both go through
// server, so they share one numbering in the order they start. When a rebuild overtakes a reload,
// calls of two notifiers are open at once, and the test picks the order in which they end. SetUp
// must set the pointer before an Items build runs.
PendingCalls<QStringList>* server = nullptr;

class Step : public Notifier<int> {
public:
    int build() override { return 0; }
    void next() { setState(state() + 1); }
};
inline const NotifierProvider<Step> stepProvider{"stepProvider"};

// A notifier whose state restarts from what it watches.
class Page : public Notifier<int> {
public:
    // The watch ties each Page to one value of the step: when the step goes from 0 to 1, a new
    // Page starts at 10 and earlier bumps are lost.
    int build() override { return ref().watch(stepProvider) * 10; }
    void bump() { setState(state() + 1); }
    int peek() const { return state(); }
};
inline const NotifierProvider<Page> pageProvider{"pageProvider"};
inline const Provider<int> pageWatcherProvider{"pageWatcherProvider", [](Ref& ref) {
    // Lives as long as the process, not the container. The builds are numbered from 1, so the
    // values a test expects rely on no earlier read of this provider.
    static int builds = 0;
    (void)ref.watch(pageProvider.notifier());
    return ++builds;
}};

class Items : public AsyncNotifier<QStringList> {
public:
    QCoro::Task<QStringList> build() override { co_return co_await server->call(); }

    // Reloads with the data kept on show, then sets the result.
    QCoro::Task<> reload() {
        // Keeps the notifier alive until the coroutine ends. The caller may drop its last pointer
        // while the call is open, and the lines after the co_await still use this object.
        auto self = selfGuard();
        // Runs before the first suspension, so the state already shows the reload when the caller
        // gets the task back.
        setState(state().asReloading());
        // guard() turns a failure of the call into an AsyncValue with the error, so the setState()
        // below runs for both outcomes.
        auto next = co_await AsyncValue<QStringList>::guard(server->call());
        setState(std::move(next));
    }
    // Needs a state that has data, as value() throws during a first load.
    void add(const QString& item) { setData(state().value() + QStringList{item}); }
    [[nodiscard]] AsyncValue<QStringList> current() const { return state(); }
};
inline const AsyncNotifierProvider<Items> itemsProvider{"itemsProvider"};

class StateNotifierTest : public ::testing::Test {
protected:
    void SetUp() override { server = &calls; }
    void TearDown() override { async::drainMicrotasks(); }

    // Declared before the container and so destroyed after it: calls left open fail only once the
    // states are gone.
    PendingCalls<QStringList> calls;
    Container container;
};

TEST_F(StateNotifierTest, EachBuildCreatesANewNotifierAndTheOldOneIsLetGo) {
    auto sub = container.listen(pageProvider, [](const int&) {});
    auto first = container.read(pageProvider.notifier());
    first->bump();
    EXPECT_EQ(container.read(pageProvider), 1);

    // The step becomes 1, so the page is rebuilt as 1 * 10. The bumped 1 is not carried over.
    container.read(stepProvider.notifier())->next();
    auto second = container.read(pageProvider.notifier());
    // The pointer first still holds the old notifier, so the new one cannot have reused its
    // address.
    EXPECT_NE(first, second);
    EXPECT_FALSE(first->isMounted());
    EXPECT_TRUE(second->isMounted());
    EXPECT_EQ(container.read(pageProvider), 10);

    // The old notifier reads the last state it saw; its writes are dropped.
    EXPECT_EQ(first->peek(), 1);
    first->bump();
    EXPECT_EQ(container.read(pageProvider), 10);
}

TEST_F(StateNotifierTest, WatchingTheNotifierRebuildsOnlyWhenItIsReplaced) {
    // The read makes the first build. The listen below uses that same state, so the count is still
    // 1 afterwards.
    EXPECT_EQ(container.read(pageWatcherProvider), 1);
    auto sub = container.listen(pageWatcherProvider, [](const int&) {});
    // Changes the page's value but keeps its notifier, and the notifier is what is watched here.
    container.read(pageProvider.notifier())->bump();
    EXPECT_EQ(container.read(pageWatcherProvider), 1);
    // Puts a new notifier in place, which rebuilds the watcher, even though the page's value only
    // goes back to 0.
    container.invalidate(pageProvider);
    EXPECT_EQ(container.read(pageWatcherProvider), 2);
}

TEST_F(StateNotifierTest, AnAsyncNotifierLoadsAndItsOperationsSetDataOrError) {
    std::vector<AsyncValue<QStringList>> seen;
    auto sub = container.listen(itemsProvider, [&](const AsyncValue<QStringList>& v) { seen.push_back(v); });
    EXPECT_TRUE(container.read(itemsProvider).isLoading());
    calls.answer(0, {QStringLiteral("a")});
    EXPECT_EQ(container.read(itemsProvider).value(), QStringList{QStringLiteral("a")});

    auto items = container.read(itemsProvider.notifier());
    items->add(QStringLiteral("b"));
    EXPECT_EQ(container.read(itemsProvider).value(), (QStringList{QStringLiteral("a"), QStringLiteral("b")}));

    // Starts call 1 and returns at its suspension, so the next lines see the state in the middle
    // of the reload.
    async::startDetached(items->reload());
    EXPECT_TRUE(container.read(itemsProvider).isReloading());
    EXPECT_EQ(container.read(itemsProvider).value().size(), 2);
    calls.fail(1, std::runtime_error("gone"));
    const auto failed = container.read(itemsProvider);
    EXPECT_TRUE(failed.hasError());
    // The guarded failure holds no data of its own; the two items come from the state it replaced.
    EXPECT_EQ(failed.value().size(), 2);
    // The four changes are the first data, the added item, the reload and the failure. The initial
    // loading is not among them, as the listener was not asked to fire at once.
    EXPECT_GE(seen.size(), 4u);
}

TEST_F(StateNotifierTest, AnOperationFinishingAfterItsNotifierWasReplacedChangesNothing) {
    auto sub = container.listen(itemsProvider, [](const AsyncValue<QStringList>&) {});
    calls.answer(0, {QStringLiteral("old")});
    auto stale = container.read(itemsProvider.notifier());
    async::startDetached(stale->reload());
    // The reload above is call 1; the build of the new notifier started here is call 2.
    container.invalidate(itemsProvider);
    stale.reset();  // only the running operation keeps it now

    // Answered out of order on purpose: the new build settles first and the old reload ends last.
    // Its write comes from a replaced notifier, so "late" must not overwrite "fresh".
    calls.answer(2, {QStringLiteral("fresh")});
    calls.answer(1, {QStringLiteral("late")});
    EXPECT_EQ(container.read(itemsProvider).value(), QStringList{QStringLiteral("fresh")});
}

// A notifier that shows loading itself, after its build had settled, must
// hold the awaiters of future() until it sets the outcome, and not spin.
TEST_F(StateNotifierTest, AFutureAwaitedWhileTheNotifierReloadsEndsWithWhatTheReloadSets) {
    auto sub = container.listen(itemsProvider, [](const AsyncValue<QStringList>&) {});
    calls.answer(0, {QStringLiteral("a")});
    auto items = container.read(itemsProvider.notifier());

    async::startDetached(items->reload());
    // Asked for during the reload, this future must wait for its outcome and not settle with the
    // "a" still on show.
    auto reloaded = container.read(itemsProvider.future());
    async::drainMicrotasks();
    EXPECT_FALSE(reloaded.isReady());
    calls.answer(1, {QStringLiteral("b")});
    ASSERT_TRUE(reloaded.isReady());
    EXPECT_EQ(outcomeOf(reloaded), QStringList{QStringLiteral("b")});

    async::startDetached(items->reload());
    auto failed = container.read(itemsProvider.future());
    calls.fail(2, std::runtime_error("gone"));
    ASSERT_TRUE(failed.isReady());
    EXPECT_THROW(outcomeOf(failed), std::runtime_error);

    // Loading set from outside and then given up with the state.
    async::startDetached(items->reload());
    auto orphaned = container.read(itemsProvider.future());
    // Call 3 is still open here. Disposal alone must end the future; the call itself fails later,
    // when the fixture's calls are destroyed.
    container.dispose();
    async::drainMicrotasks();
    ASSERT_TRUE(orphaned.isReady());
    EXPECT_THROW(outcomeOf(orphaned), StateError);
}

TEST_F(StateNotifierTest, ANotifierBuildThatFailsKeepsTheErrorAndTheNotifier) {
    class Broken : public Notifier<int> {
    public:
        int build() override { throw StateError(QStringLiteral("no data")); }
        void repair() { setState(1); }
    };
    const NotifierProvider<Broken> brokenProvider{"brokenProvider"};
    EXPECT_THROW((void)container.read(brokenProvider), StateError);
    // The notifier outlives its failed build, and its write replaces the error. The value 1 below
    // also shows that no second build ran, as that would throw again.
    container.read(brokenProvider.notifier())->repair();
    EXPECT_EQ(container.read(brokenProvider), 1);
}

TEST_F(StateNotifierTest, ATestDoubleNotifierReplacesTheRealOne) {
    class FixedItems : public Items {
    public:
        // Ends without suspending, so the data is there at the very first read.
        QCoro::Task<QStringList> build() override { co_return QStringList{QStringLiteral("fixed")}; }
    };
    // Overrides are passed in when a container is made, so this test needs its own; the fixture's
    // container keeps the real Items.
    Container doubled({itemsProvider.overrideWith([] { return std::make_shared<FixedItems>(); })});
    EXPECT_EQ(doubled.read(itemsProvider).value(), QStringList{QStringLiteral("fixed")});
    EXPECT_EQ(calls.count(), 0u);
}

}  // namespace
}  // namespace platform::state
