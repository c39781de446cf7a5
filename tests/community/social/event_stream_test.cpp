// The contact event stream on the virtual clock: reconnection by its rule,
// the throttled notification reloads, and what does not reopen it.
#include "social_fixture.h"

#include "platform/rpc/connectivity_monitor.h"
#include "support/server/captured_log.h"

#include <gtest/gtest.h>

namespace community_social_testing {
namespace {

using namespace std::chrono_literals;

class EventStreamTest : public SocialTest {
protected:
    void SetUp() override {
        SocialTest::SetUp();
        useVirtualClock();
    }
    // The author's stream open (twice: once more when the requests load).
    void startAuthorStream() {
        hold(*container, eventStreamProvider);
        ASSERT_TRUE(waitForData(*container, requestProvider));
        ASSERT_TRUE(waitUntil([&] { return opens() == 2 && social->openStreamCount(kAuthorUser) == 1; }));
    }
    [[nodiscard]] int opens() const { return static_cast<int>(server.streamOpens().size()); }
    // Moves the clock on and lets the client act on it.
    void advance(std::chrono::milliseconds by) {
        clock.advance(by);
        QTest::qWait(30);
    }
    [[nodiscard]] QStringList waitLines() const { return log.linesStartingWith(QStringLiteral("EventStream 重连")); }

    testing_support::CapturedLog log;
};

TEST_F(EventStreamTest, FailedAttemptsWaitFourEightSixteenAndThirtySecondsThenTheStreamEnds) {
    startAuthorStream();
    // Every later open is refused, as a server that is down for the stream.
    server.onStream(QStringLiteral("socialize"), QStringLiteral("subscribe"), QStringLiteral("NotAuthorizedException"));
    server.dropWebSockets();
    ASSERT_TRUE(waitUntil([&] { return waitLines().size() == 1; }));
    EXPECT_EQ(waitLines().last(), QStringLiteral("EventStream 重连 (1/5)，等待 4s"));

    advance(3999ms);
    EXPECT_EQ(opens(), 2);
    const std::pair<std::chrono::milliseconds, QString> steps[] = {
        {1ms, QStringLiteral("EventStream 重连 (2/5)，等待 8s")},
        {8s, QStringLiteral("EventStream 重连 (3/5)，等待 16s")},
        {16s, QStringLiteral("EventStream 重连 (4/5)，等待 30s")},
    };
    int expectedOpens = 2;
    for (const auto& step : steps) {
        const auto wait = step.first;
        const QString line = step.second;
        advance(wait);
        ASSERT_TRUE(waitUntil([&] { return opens() == expectedOpens + 1; })) << qPrintable(line);
        ++expectedOpens;
        ASSERT_TRUE(waitUntil([&] { return waitLines().last() == line; })) << qPrintable(waitLines().last());
    }
    // The fifth attempt fails too: the stream ends, without a wait after it.
    advance(30s);
    ASSERT_TRUE(waitUntil([&] { return opens() == 6; }));
    advance(120s);
    EXPECT_EQ(opens(), 6);
    EXPECT_EQ(waitLines().size(), 4);
}

// A monitor the test switches.
class SwitchedMonitor final : public platform::rpc::ConnectivityMonitor {
public:
    using ConnectivityMonitor::setReachable;
};

TEST_F(EventStreamTest, TheNetworkComingBackAfterTheStreamEndedStartsItAgain) {
    SwitchedMonitor monitor;
    client->setConnectivityMonitor(&monitor);
    startAuthorStream();
    server.onStream(QStringLiteral("socialize"), QStringLiteral("subscribe"), QStringLiteral("NotAuthorizedException"));
    server.dropWebSockets();
    ASSERT_TRUE(waitUntil([&] { return waitLines().size() == 1; }));
    for (const auto wait : {4s, 8s, 16s, 30s}) {
        advance(wait);
        QTest::qWait(50);
    }
    ASSERT_TRUE(waitUntil([&] { return opens() == 6; }));
    QTest::qWait(100);
    // The stream ended after its fifth attempt; the network's return opens it again.
    server.onStream(QStringLiteral("socialize"), QStringLiteral("subscribe"), QStringLiteral("success"));
    monitor.setReachable(false);
    monitor.setReachable(true);
    ASSERT_TRUE(waitUntil([&] { return opens() == 7; }));
    client->setConnectivityMonitor(nullptr);
}

TEST_F(EventStreamTest, TheFirstSubscriptionAfterAFailureReloadsWhatTheGapMayHaveHeld) {
    hold(*container, notificationListProvider);
    startAuthorStream();
    ASSERT_TRUE(waitForData(*container, notificationListProvider));
    // Sent while the socket is down: only the reload after the gap brings it.
    server.dropWebSockets();
    ASSERT_TRUE(waitUntil([&] { return waitLines().size() == 1; }));
    (void)social->sendFriendRequest(kReaderUser, kAuthorUser, QStringLiteral("断线期间的请求"));
    const auto requestLoads = callsOf("socialize", "findMyFriendRequests");
    advance(4s);
    ASSERT_TRUE(waitUntil([&] { return opens() == 3 && social->openStreamCount(kAuthorUser) == 1; }));
    ASSERT_TRUE(waitUntil([&] { return container->read(notificationListProvider).value().size() == 1; }));
    ASSERT_TRUE(waitUntil([&] { return callsOf("socialize", "findMyFriendRequests") == requestLoads + 1; }));
    ASSERT_TRUE(waitForData(*container, requestProvider));
    EXPECT_EQ(container->read(requestProvider).value().friendRequests.size(), 1U);
    // Reloading the requests kept their data, so the stream stayed.
    QTest::qWait(50);
    EXPECT_EQ(opens(), 3);
}

TEST_F(EventStreamTest, ABurstOfEventsReloadsOnceAtOnceAndOnceWhenTheWindowCloses) {
    hold(*container, notificationListProvider);
    hold(*container, unreadNotificationCountProvider);
    startAuthorStream();
    ASSERT_TRUE(waitForData(*container, notificationListProvider));
    const auto loads = callsOf("notification", "getNotifications");
    const auto counts = callsOf("notification", "getUnreadCount");
    int heard = 0;
    keep.push_back(container->listen(eventStreamProvider, [&](const auto& value) {
        if (value.hasValue() && !value.isLoading()) ++heard;
    }));
    for (int i = 0; i < 10; ++i)
        social->push(kAuthorUser, kAuthorUser,
                     {{"moderationResult",
                       {{"__className__", "ModerationNotification"},
                        {"spectrumProductId", 7001},
                        {"spectrumName", "高中物理"},
                        {"moderationStatus", "passed"}}}});
    ASSERT_TRUE(waitUntil([&] { return heard == 10; }));
    ASSERT_TRUE(waitUntil([&] { return callsOf("notification", "getNotifications") == loads + 1; }));
    EXPECT_EQ(callsOf("notification", "getUnreadCount"), counts + 1);
    // Expanding a friend request row changes the request state; the stream stays.
    container->read(requestProvider.notifier())->toggleExpanded(0);
    advance(300ms);
    ASSERT_TRUE(waitUntil([&] { return callsOf("notification", "getNotifications") == loads + 2; }));
    EXPECT_EQ(callsOf("notification", "getUnreadCount"), counts + 2);
    advance(600ms);
    EXPECT_EQ(callsOf("notification", "getNotifications"), loads + 2);
    EXPECT_EQ(opens(), 2);
}

TEST_F(EventStreamTest, SigningOutMidStreamEndsItWithoutAnotherAttempt) {
    startAuthorStream();
    signOut();
    server.dropWebSockets();
    advance(60s);
    EXPECT_EQ(opens(), 2);
    EXPECT_TRUE(waitLines().isEmpty());
}

}  // namespace
}  // namespace community_social_testing
