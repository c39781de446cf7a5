// The notification list against a scripted server: pages and hasMore,
// load-more overtaken by a refresh, the rollbacks of failed marks, and the
// add-contact search where only the newest answer counts.
#include "social_fixture.h"

#include "community/social/add_contact.h"
#include "support/server/captured_log.h"

#include <gtest/gtest.h>

namespace community_social_testing {
namespace {

using namespace std::chrono_literals;
using testing_support::Json;
using testing_support::Response;

// Ids run from `from` to `from + count - 1`, and a count of zero gives an empty array. The read
// flag compares the id with `unread`, not the place in the page: page(0, 6, 3) leaves 0, 1 and 2
// unread and 3 to 5 read, while page(100, 20) is read throughout.
Json page(int from, int count, int unread = 0) {
    Json list = Json::array();
    for (int i = from; i < from + count; ++i)
        list.push_back(Json{{"__className__", "AppNotification"},
                            {"id", i},
                            {"recipientId", kAuthorUser.toStdString()},
                            {"type", "friendRequest"},
                            {"title", "通知 " + std::to_string(i)},
                            {"body", nullptr},
                            {"relatedProductId", nullptr},
                            {"relatedRequestId", nullptr},
                            {"moderationStatus", nullptr},
                            {"accessRequestStatus", nullptr},
                            {"read", i >= unread},
                            {"createdAt", "2026-03-07T09:05:00.000Z"}});
    return list;
}

class NotificationListTest : public SocialTest {
protected:
    // Pages of `total` notifications, the first `unread` of them unread.
    void serve(int total, int unread = 0) {
        // The handler cuts each page from the offset and limit of the request, so one script
        // answers the first load as well as the later ones.
        server.on(QStringLiteral("notification"), QStringLiteral("getNotifications"),
                  [total, unread](const testing_support::RecordedRequest& request) {
                      const auto args = request.args;
                      const int offset = args.value("offset", 0);
                      const int limit = args.value("limit", 0);
                      // The clamp gives a short last page and then empty ones: with a total of 39,
                      // offset 20 and limit 20 yield min(20, 19) = 19 entries, and an offset past
                      // the total gives a negative rest that max turns into 0.
                      return Response::json(page(offset, std::max(0, std::min(limit, total - offset)), unread));
                  });
    }
    std::shared_ptr<NotificationList> list() { return container->read(notificationListProvider.notifier()); }
    // value() needs a provider that already has data, so tests call this after loadList().
    NotificationItems items() { return container->read(notificationListProvider).value(); }
    void loadList() {
        // Both providers are held before the waits, so that the state the waits see is still there
        // when the test body reads it.
        hold(*container, notificationListProvider);
        hold(*container, unreadNotificationCountProvider);
        ASSERT_TRUE(waitForData(*container, notificationListProvider));
        ASSERT_TRUE(waitForData(*container, unreadNotificationCountProvider));
    }
};

TEST_F(NotificationListTest, AFullPageOffersMoreAndLoadMoreAppendsFromTheCurrentLength) {
    // 39 is one full page of 20 and a short one of 19. The short page is what tells the list that
    // nothing follows, so loadMore() returns false while it still appends its entries.
    serve(39);
    loadList();
    EXPECT_EQ(items().size(), 20U);
    EXPECT_TRUE(list()->hasMore());
    bool more = true;
    auto load = [&]() -> QCoro::Task<> { more = co_await list()->loadMore(); };
    run(load());
    EXPECT_FALSE(more);
    EXPECT_EQ(items().size(), 39U);
    // A copy taken before the second load; its size is the call count that must not grow.
    const auto calls = server.requestsTo(QStringLiteral("notification"), QStringLiteral("getNotifications"));
    EXPECT_EQ(calls.back().args.value("offset", -1), 20);
    EXPECT_EQ(calls.back().args.value("limit", -1), 20);
    // Nothing more to load: no call.
    run(load());
    EXPECT_EQ(callsOf("notification", "getNotifications"), calls.size());
}

TEST_F(NotificationListTest, ALoadMoreOvertakenByARefreshLeavesTheRefreshedList) {
    serve(40);
    loadList();
    server.on(QStringLiteral("notification"), QStringLiteral("getNotifications"),
              [](const testing_support::RecordedRequest& request) {
                  // The offset tells the two requests apart, and the ids tell whose page won: 0 to
                  // 19 from the first load, 20 to 39 from the load-more, 100 to 119 from the
                  // refresh.
                  const int offset = request.args.value("offset", 0);
                  // The page of the load-more comes late; the refresh answers at once.
                  return offset > 0 ? Response::json(page(offset, 20)).after(200ms) : Response::json(page(100, 20));
              });
    // The virtual clock goes in before the load-more starts, so that its answer is held back until
    // the test advances the clock.
    useVirtualClock();
    bool loaded = false;
    auto load = [&]() -> QCoro::Task<> {
        (void)co_await list()->loadMore();
        loaded = true;
    };
    platform::async::startDetached(load());
    // The first load was call one, the load-more is call two. Without this wait the refresh could
    // reach the server first and nothing would be overtaken.
    ASSERT_TRUE(waitUntil([&] { return callsOf("notification", "getNotifications") == 2; }));
    run(list()->refresh());
    EXPECT_EQ(items().front()->id(), 100);
    clock.advance(200ms);
    // The late page has been handled once `loaded` is set, so the checks below see its effect, if
    // it had one: appended, the list would hold 40 entries.
    ASSERT_TRUE(waitUntil([&] { return loaded; }));
    EXPECT_EQ(items().size(), 20U);
    EXPECT_EQ(items().front()->id(), 100);
}

TEST_F(NotificationListTest, AFailedMarkRevertsOnlyItsReadFlagsInTheListAsItIsThen) {
    // Ids 0, 1 and 2 start unread, 3 and 4 read, which matches the count of 3 scripted below.
    serve(5, 3);
    loadList();
    EXPECT_EQ(container->read(unreadNotificationCountProvider).value(), 0);  // the count call is unscripted: it failed
    // The count has to be 3 before the marks, so that a count put back after a failure can be told
    // from the earlier 0.
    server.on(QStringLiteral("notification"), QStringLiteral("getUnreadCount"), Response::json(3));
    run(container->read(unreadNotificationCountProvider.notifier())->refresh());
    // The first pass marks id 0, the second marks all. Each pass ends with ids 0 to 2 unread again
    // and a count of 3, so the second starts from the same flags as the first.
    for (const bool all : {false, true}) {
        SCOPED_TRACE(all ? "markAllAsRead" : "markAsRead");
        useVirtualClock();
        server.on(QStringLiteral("notification"), all ? QStringLiteral("markAllAsRead") : QStringLiteral("markAsRead"),
                  Response::error(500, QStringLiteral("ServerException"), {{"message", "down"}}).after(100ms));
        bool done = false;
        auto mark = [&]() -> QCoro::Task<> {
            co_await (all ? list()->markAllAsRead() : list()->markAsRead(0));
            done = true;
        };
        platform::async::startDetached(mark());
        // These checks stand without a wait because the detached task runs at once up to its first
        // suspension, and the flags are set before the answer comes. Entry 1 was unread, so it
        // shows as read just in the mark-all pass.
        EXPECT_TRUE(items()[0]->read());
        EXPECT_EQ(items()[1]->read(), all);
        // A refresh lands before the failure: its other notifications stay.
        server.on(QStringLiteral("notification"), QStringLiteral("getNotifications"), Response::json(page(0, 6, 3)));
        run(list()->refresh());
        ASSERT_EQ(items().size(), 6U);
        // The log is captured after the refresh, so the line looked for below comes from the
        // failing mark.
        testing_support::CapturedLog log;
        clock.advance(100ms);
        ASSERT_TRUE(waitUntil([&] { return done; }));
        EXPECT_FALSE(items()[0]->read());
        EXPECT_FALSE(items()[2]->read());
        EXPECT_TRUE(items()[5]->read());
        EXPECT_EQ(items().size(), 6U);
        EXPECT_TRUE(log.contains(all ? QStringLiteral("notification markAllAsRead failed: ")
                                     : QStringLiteral("notification markAsRead failed: ")));
        EXPECT_EQ(container->read(unreadNotificationCountProvider).value(), 3);
        // The virtual clock ends with the pass; the next one sets up its own.
        useClock.reset();
    }
}

TEST_F(NotificationListTest, APageThatFailsToDecodeKeepsTheListAndLogs) {
    serve(3);
    loadList();
    // The answer succeeds as a call but holds an object where a list is expected, so the failure
    // arises in decoding.
    server.on(QStringLiteral("notification"), QStringLiteral("getNotifications"), Response::json(Json{{"not", "a list"}}));
    testing_support::CapturedLog log;
    // run() returns normally only if refresh() ends without throwing, so this also shows that the
    // failure goes to the log and not to the caller.
    run(list()->refresh());
    EXPECT_EQ(items().size(), 3U);
    EXPECT_TRUE(log.contains(QStringLiteral("notification refresh failed: ")));
}

TEST_F(NotificationListTest, OnlyTheNewestSearchCountsAndAFailedOneAsksForASearchAgain) {
    useVirtualClock();
    hold(*container, addContactProvider);
    auto adding = container->read(addContactProvider.notifier());
    server.on(QStringLiteral("socialize"), QStringLiteral("searchUser"),
              [this](const testing_support::RecordedRequest& request) {
                  // The first value is matched with its spaces; a trimmed text would fall through
                  // to the error. The older search answers after 300 ms and the newer after 100
                  // ms, so the answers come in reverse order.
                  const auto value = request.args.value("value", std::string());
                  if (value == " 13800000001 ") return Response::json(social->userJson(kReaderUser)).after(300ms);
                  if (value == "13800000000") return Response::json(social->userJson(kAuthorUser)).after(100ms);
                  return Response::error(500, QStringLiteral("ServerException"), {{"message", "down"}});
              });
    bool firstDone = false;
    bool secondDone = false;
    // The text is taken by value, so the coroutine owns it; `done` is a reference to a flag in the
    // test.
    auto search = [&](QString text, bool& done) -> QCoro::Task<> {
        adding->setSearchText(std::move(text));
        co_await adding->search();
        done = true;
    };
    platform::async::startDetached(search(QStringLiteral(" 13800000001 "), firstDone));
    // Both searches share one notifier. The first has already read its text when this one replaces
    // it, because a detached task runs at once until it suspends; the two differing requests
    // depend on that.
    platform::async::startDetached(search(QStringLiteral("13800000000"), secondDone));
    ASSERT_TRUE(waitUntil([&] { return callsOf("socialize", "searchUser") == 2; }));
    clock.advance(100ms);
    ASSERT_TRUE(waitUntil([&] { return secondDone; }));
    // 100 + 200 ms reaches the 300 ms of the older search, whose answer now comes last. It carries
    // the reader, so finding the author below shows that it was dropped.
    clock.advance(200ms);
    ASSERT_TRUE(waitUntil([&] { return firstDone; }));
    auto state = container->read(addContactProvider);
    ASSERT_TRUE(state.user);
    EXPECT_EQ(state.user->id()->toString(), kAuthorUser);
    EXPECT_FALSE(state.searching);
    // The text went as typed, spaces and all.
    EXPECT_EQ(server.requestsTo(QStringLiteral("socialize"), QStringLiteral("searchUser"))[0].args.value("value", std::string()),
              " 13800000001 ");

    // The state still holds the author found above, so an empty user afterwards shows that the
    // failed search cleared it.
    testing_support::CapturedLog log;
    bool failedDone = false;
    platform::async::startDetached(search(QStringLiteral("nobody"), failedDone));
    ASSERT_TRUE(waitUntil([&] { return failedDone; }));
    state = container->read(addContactProvider);
    EXPECT_FALSE(state.searched);
    EXPECT_FALSE(state.user);
    EXPECT_TRUE(log.contains(QStringLiteral("AddContactNotifier.search")));
}

}  // namespace
}  // namespace community_social_testing
