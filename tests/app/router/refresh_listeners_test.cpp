/*
 * Tests what makes the router run its redirect again: sign-in notices, user state notices and
 * changes of the version gate. A notice does not redirect directly but queues a refresh, so the
 * tests settle the event loop and then compare how often the phone binding was read. Further tests
 * cover what ends or lives on with the router's provider, and the two pure functions that decide
 * whether a gate change matters. Hooks and kept providers are registered outside the container, so
 * the tests that add them also take them out.
 */
#include "app/router/router_kept_providers.h"
#include "app/router/sign_in_status.h"
#include "app/router/version_gate_refresh.h"
#include "platform/state/notifier.h"
#include "router_fixture.h"

#include <gtest/gtest.h>

namespace router_test {
namespace {

using app::version::VersionGateMode;
using app::version::VersionGateResult;
using platform::state::AsyncValue;

// Every redirect run reads the phone binding once, so the reads count the
// runs.
class RouterRefreshTest : public RouterFixture {
protected:
    // Counts the redirect runs caused by change. The first settle lets the runs of building the
    // router finish before the count is taken; the second lets the queued refresh happen. Without
    // either, runs would be counted for the wrong cause or not at all.
    int runsDuring(const std::function<void()>& change) {
        (void)router();
        settle();
        const int before = status->phoneBoundReads;
        change();
        settle();
        return status->phoneBoundReads - before;
    }
};

TEST_F(RouterRefreshTest, AuthGateChangesRunTheHooksFirstThenRefresh) {
    std::vector<QString> order;
    // The hook notes the read count at the moment it runs. If that equals the count from before
    // the notice, no redirect has run yet, which proves the order without a clock.
    const int hook = app::router::addAuthGateChangeHook([&](const platform::state::Ref&) {
        order.push_back(QStringLiteral("hook:%1").arg(status->phoneBoundReads));
    });
    const int reads = status->phoneBoundReads;
    (void)router();
    settle();
    const int afterBuild = status->phoneBoundReads;
    EXPECT_GT(afterBuild, reads);
    status->fireAuthGate();
    // The refresh comes in a microtask, after the hook.
    ASSERT_EQ(order.size(), 1u);
    EXPECT_EQ(order[0], QStringLiteral("hook:%1").arg(afterBuild));
    settle();
    EXPECT_EQ(status->phoneBoundReads, afterBuild + 1);
    // The hook captures locals of this test by reference, so it must be removed before they go out
    // of scope.
    app::router::removeAuthGateChangeHook(hook);
}

TEST_F(RouterRefreshTest, UserStateChangesRefresh) {
    EXPECT_EQ(runsDuring([&] { status->fireUserState(); }), 1);
    // Several notices in one event redirect once.
    EXPECT_EQ(runsDuring([&] {
                  // Both notices arrive before the loop settles and share one queued refresh, so
                  // the count is 1 and not 2.
                  status->fireUserState();
                  status->fireAuthGate();
              }),
              1);
}

TEST_F(RouterRefreshTest, VersionGateRefreshesOnlyForAChangeThatMatters) {
    // Each step starts from the gate the step before it left. The first sets allow again and
    // changes nothing; the third alters just the download address, which does not count as a
    // difference.
    EXPECT_EQ(runsDuring([&] { setGate(gateOf(VersionGateMode::allow)); }), 0);
    EXPECT_EQ(runsDuring([&] { setGate(gateOf(VersionGateMode::softPrompt)); }), 1);
    EXPECT_EQ(runsDuring([&] {
                  auto gate = gateOf(VersionGateMode::softPrompt);
                  gate.policy->rule.downloadUrl = QStringLiteral("https://example.com/other.dmg");
                  setGate(gate);
              }),
              0);
    // The message is part of the comparison, so a new text under the same mode refreshes.
    EXPECT_EQ(runsDuring([&] { setGate(gateOf(VersionGateMode::softPrompt, "新消息")); }), 1);
    // One run for the current location, one for the update page it leads to.
    EXPECT_EQ(runsDuring([&] { setGate(gateOf(VersionGateMode::hardBlock, "新消息")); }), 2);
    EXPECT_EQ(router().currentLocation(), "/update-required");
}

TEST_F(RouterRefreshTest, ListenersEndWithTheRoutersProvider) {
    (void)router();
    settle();
    EXPECT_EQ(status->listenerCount(), 2u);
    // This copy keeps the router object alive after its provider is gone, so the test can show
    // that it still navigates but no longer listens or reads.
    auto kept = appRouter();
    keep.reset();
    settle();
    EXPECT_EQ(status->listenerCount(), 0u);
    // The old router reads nothing of the container any more.
    const int reads = status->phoneBoundReads;
    kept->router().go(QStringLiteral("/search"));
    // The fixture's router would have read the session here; with its provider gone, "/search" is
    // reached without a redirect to sign-in.
    EXPECT_EQ(kept->router().currentLocation(), "/search");
    EXPECT_EQ(status->phoneBoundReads, reads);
    // Nor are its pages built in the container that is gone.
    EXPECT_EQ(kept->screenContainer(), nullptr);
}

class KeptCounter : public platform::state::Notifier<int> {
public:
    // Counts the builds over all instances. The count outlives a test, so the user of this class
    // sets it to 0 first.
    static int& created() {
        static int count = 0;
        return count;
    }
    int build() override {
        ++created();
        return 0;
    }
};
// An auto-dispose provider goes away when nothing watches it. That makes it a proper probe: if it
// exists after settling, something must be holding it.
const platform::state::NotifierProvider<KeptCounter> keptCounterProvider{QStringLiteral("keptCounterProvider"),
                                                                         platform::state::kAutoDispose};

TEST_F(RouterRefreshTest, KeptProvidersLiveAsLongAsTheRouter) {
    KeptCounter::created() = 0;
    // Registered before the router is built, because building the router is what starts the kept
    // providers.
    const int id = app::router::keepProviderAliveWithRouter(keptCounterProvider);
    (void)router();
    settle();
    // Nothing in the test reads the provider, so the one build comes from the router.
    EXPECT_EQ(KeptCounter::created(), 1);
    EXPECT_TRUE(container->exists(keptCounterProvider));
    keep.reset();
    settle();
    EXPECT_FALSE(container->exists(keptCounterProvider));
    // The registration is separate from the router's life and would otherwise make routers in
    // later tests build this counter too.
    app::router::forgetKeptWithRouter(id);
}

TEST(RouterVersionGateRuleTest, EqualityIgnoresThePlatformRule) {
    using app::router::versionGateResultEquals;
    const auto soft = gateOf(VersionGateMode::softPrompt);
    EXPECT_TRUE(versionGateResultEquals(soft, soft));
    auto rule = soft;
    // Fields of the platform rule, here the checksum and the feed address, may differ and the
    // gates still count as equal.
    rule.policy->rule.sha256 = QStringLiteral("abc");
    rule.policy->rule.sparkleFeedUrl = QStringLiteral("https://example.com/feed");
    EXPECT_TRUE(versionGateResultEquals(soft, rule));
    const std::vector<std::function<void(VersionGateResult&)>> changes = {
        [](VersionGateResult& g) { g.mode = VersionGateMode::hardBlock; },
        [](VersionGateResult& g) { g.currentVersion = QStringLiteral("1.0.1"); },
        [](VersionGateResult& g) { g.policy->platformKey = QStringLiteral("ios"); },
        [](VersionGateResult& g) { g.policy->minSupportedVersion = QStringLiteral("2.1.0"); },
        [](VersionGateResult& g) { g.policy->recommendedVersion = QStringLiteral("3.0.0"); },
        [](VersionGateResult& g) { g.policy->message = QStringLiteral("别的"); },
        [](VersionGateResult& g) { g.policy.reset(); },
    };
    // Each change is applied to a fresh copy, so one differing field must be enough. Both argument
    // orders are checked, which matters for the last change, where one side has no policy.
    for (std::size_t i = 0; i < changes.size(); ++i) {
        auto other = soft;
        changes[i](other);
        EXPECT_FALSE(versionGateResultEquals(soft, other)) << i;
        EXPECT_FALSE(versionGateResultEquals(other, soft)) << i;
    }
    EXPECT_TRUE(versionGateResultEquals(gateOf(VersionGateMode::allow), gateOf(VersionGateMode::allow)));
}

// The decision depends on the previous state as much as on the next value, so the cases are
// grouped by it. With no earlier value to compare, allow and softPrompt are not worth a new
// redirect, but a hard block is.
TEST(RouterVersionGateRuleTest, RefreshRuleByPreviousState) {
    using app::router::shouldRefreshForVersionGate;
    using Value = AsyncValue<VersionGateResult>;
    const Value allow = Value::data(gateOf(VersionGateMode::allow));
    const Value block = Value::data(gateOf(VersionGateMode::hardBlock));
    const Value soft = Value::data(gateOf(VersionGateMode::softPrompt));
    const Value failed = Value::fromError(std::make_exception_ptr(platform::StateError(QStringLiteral("x"))));
    const Value loading = Value::loading();

    // No value next: never.
    EXPECT_FALSE(shouldRefreshForVersionGate(std::nullopt, loading));
    EXPECT_FALSE(shouldRefreshForVersionGate(allow, failed));
    // A previous value: exactly when it differs.
    EXPECT_FALSE(shouldRefreshForVersionGate(soft, soft));
    EXPECT_TRUE(shouldRefreshForVersionGate(soft, allow));
    // A reload keeps the earlier value, so it is compared like settled data: soft against soft is
    // no change.
    EXPECT_FALSE(shouldRefreshForVersionGate(soft.asReloading(), soft));
    // No previous state, or loading without a value: only a hard block.
    EXPECT_FALSE(shouldRefreshForVersionGate(std::nullopt, soft));
    EXPECT_TRUE(shouldRefreshForVersionGate(std::nullopt, block));
    EXPECT_FALSE(shouldRefreshForVersionGate(loading, allow));
    EXPECT_TRUE(shouldRefreshForVersionGate(loading, block));
    // A failure that is being reloaded counts as loading without a value, so softPrompt does not
    // refresh. Compare the settled failure below, which refreshes even for allow.
    EXPECT_FALSE(shouldRefreshForVersionGate(failed.asReloading(), soft));
    // A failure without a value: always.
    EXPECT_TRUE(shouldRefreshForVersionGate(failed, allow));
}

TEST_F(RouterRefreshTest, CurrentGateIsAllowWhileTheProviderHoldsNothing) {
    // Gives its value after the next frame, so the provider stays in loading until the test runs
    // the frame callbacks.
    class PendingGate final : public app::version::VersionGate {
    public:
        QCoro::Task<VersionGateResult> build() override {
            co_await platform::async::nextFrame();
            co_return gateOf(VersionGateMode::hardBlock);
        }
    };
    // A container of its own, since the fixture's gate has a value from the start and this test
    // needs one that is still pending.
    platform::state::Container pending({
        app::state::clientProvider.overrideWithValue(client.get()),
        app::config::appConfigProvider.overrideWithValue(app::config::AppConfig{}),
        app::version::versionGateProvider.overrideWith([] { return std::make_shared<PendingGate>(); }),
    });
    // The subscription keeps the router's provider alive for the whole test; a plain read would
    // not.
    const auto sub = pending.listen(app::router::appRouterProvider, [](const auto&) {});
    auto router = pending.read(app::router::appRouterProvider);
    // While the gate is loading it is treated as allow, so the redirect goes on to its next rule
    // and a signed-out session lands on sign-in.
    EXPECT_EQ(router->router().currentLocation(), "/phone-auth?step=sms");
    // The first value is a hard block: the router moves.
    platform::async::runPostFrameCallbacks();
    // The value has to pass through the coroutine, the provider and the queued refresh, which may
    // take several turns. Five rounds are the limit, so a router that never moves fails the check
    // below instead of hanging.
    for (int i = 0; i < 5 && router->router().currentLocation() != "/update-required"; ++i) {
        platform::async::drainMicrotasks();
        QCoreApplication::processEvents();
    }
    EXPECT_EQ(router->router().currentLocation(), "/update-required");
    pending.dispose();
}

}  // namespace
}  // namespace router_test
