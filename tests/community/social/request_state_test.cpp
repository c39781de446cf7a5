// The pure rules of the social state: merging friend requests, applying one
// contact event, de-duplicating appended notifications, the banner memory.
#include "community/social/event_stream.h"
#include "community/social/friend_request_banner_memory.h"
#include "community/social/notification_list.h"
#include "community/social/request_state.h"

#include <gtest/gtest.h>

namespace community::social {
namespace {

const auto kSender = protocol::Uuid::parse(QStringLiteral("6ba7b812-9dad-41d1-80b4-00c04fd430c8"));
const auto kMe = protocol::Uuid::parse(QStringLiteral("6ba7b810-9dad-41d1-80b4-00c04fd430c8"));
const auto kAt = protocol::Timestamp::parse(QStringLiteral("2026-03-07T09:05:00.000Z"));

// Sender, receiver and time are the same for each request made here, so tests tell requests apart
// by id and message alone.
models::Ptr<models::FriendRequest> request(std::optional<std::int64_t> id, const QString& message = QStringLiteral("你好")) {
    return models::FriendRequest::create(
        {.id = id, .sendById = kSender, .sendToId = kMe, .message = message, .accepted = false, .foundTime = kAt});
}

// The product and both users are fixed; id and status are what the event tests vary.
models::Ptr<models::SpectrumAccessRequest> access(std::int64_t id, models::AccessRequestStatus status) {
    return models::SpectrumAccessRequest::create({.id = id,
                                                  .viewerId = kSender,
                                                  .spectrumProductId = 7001,
                                                  .authorId = kMe,
                                                  .status = status,
                                                  .requestedAt = kAt});
}


TEST(MergeFriendRequests, IncomingWinsAndStandsFirstAndKeysWithoutIdCollapse) {
    // a and b share id 7 and differ in message, which shows whose version survives: the incoming a
    // replaces b, and c follows with its own id 8.
    const auto a = request(7, QStringLiteral("A"));
    const auto b = request(7, QStringLiteral("B"));
    const auto c = request(8);
    EXPECT_EQ(mergeFriendRequests({a}, {b, c}), (std::vector{a, c}));

    // Without an id the contents serve as the key. same1 and same2 agree in all fields and become
    // one; other differs in its message alone and stays, so the message is part of that key.
    const auto same1 = request(std::nullopt, QStringLiteral("同一条"));
    const auto same2 = request(std::nullopt, QStringLiteral("同一条"));
    const auto other = request(std::nullopt, QStringLiteral("另一条"));
    EXPECT_EQ(mergeFriendRequests({same1}, {same2, other}), (std::vector{same1, other}));
}

TEST(ApplyContactEvent, EachPartChangesItsListAndOtherEventsChangeNothing) {
    // Each case below starts from this same state. applyContactEvent returns a changed copy in
    // outcome.state and leaves its argument alone, so the cases don't build on each other.
    RequestState state;
    state.accessRequests = {access(1, models::AccessRequestStatus::pending), access(2, models::AccessRequestStatus::pending)};
    state.expandedIndexes = {2};

    // A new version of request 2 moves to the front.
    const auto moved = access(2, models::AccessRequestStatus::pending);
    // The status is unchanged, so the new place is the visible effect: [1, 2] becomes [2, 1]. The
    // expanded entries pass through as they were although the list was reordered.
    auto outcome = applyContactEvent(state, *models::ContactEvent::create({.userId = kSender, .accessRequest = moved}));
    ASSERT_TRUE(outcome.changed);
    EXPECT_EQ(outcome.state.accessRequests, (std::vector{moved, state.accessRequests[0]}));
    EXPECT_EQ(outcome.state.expandedIndexes, state.expandedIndexes);

    // A review keeps its place; an unknown one goes in front.
    const auto reviewed = access(2, models::AccessRequestStatus::rejected);
    // The same id sent as a review is replaced where it stands: [1, 2] stays [1, 2], with 2 now
    // rejected.
    outcome = applyContactEvent(state, *models::ContactEvent::create({.userId = kSender, .accessRequestReview = reviewed}));
    EXPECT_EQ(outcome.state.accessRequests, (std::vector{state.accessRequests[0], reviewed}));
    const auto unknown = access(9, models::AccessRequestStatus::approved);
    outcome = applyContactEvent(state, *models::ContactEvent::create({.userId = kSender, .accessRequestReview = unknown}));
    EXPECT_EQ(outcome.state.accessRequests.front(), unknown);

    const auto incoming = request(5);
    outcome = applyContactEvent(state, *models::ContactEvent::create({.userId = kSender, .friendRequest = incoming}));
    EXPECT_EQ(outcome.state.friendRequests, (std::vector{incoming}));

    // An event with just an online flag touches neither list, so `changed` is false and the state
    // compares equal.
    outcome = applyContactEvent(state, *models::ContactEvent::create({.userId = kSender, .online = true}));
    EXPECT_FALSE(outcome.changed);
    EXPECT_EQ(outcome.state, state);
    // The rejection above went into a copy, so both requests in the starting state still count as
    // pending.
    EXPECT_EQ(pendingAccessCount(state), 2);
}

// Type, recipient and time are fixed, which leaves id, title and product to make two notifications
// differ.
models::Ptr<models::AppNotification> notification(std::optional<std::int64_t> id, const QString& title,
                                                  std::optional<std::int64_t> product = std::nullopt) {
    return models::AppNotification::create({.id = id,
                                            .recipientId = kMe,
                                            .type = models::NotificationType::moderationResult,
                                            .title = title,
                                            .relatedProductId = product,
                                            .read = false,
                                            .createdAt = kAt});
}

TEST(DedupeNotifications, KeepsTheFirstOfEachKey) {
    const auto first = notification(std::nullopt, QStringLiteral("审核通过"), 7001);
    const auto twin = notification(std::nullopt, QStringLiteral("审核通过"), 7001);
    const auto otherProduct = notification(std::nullopt, QStringLiteral("审核通过"));
    const auto withId = notification(3, QStringLiteral("审核通过"), 7001);
    const auto sameId = notification(3, QStringLiteral("别的标题"));
    // Five go in and three stay. twin repeats the title and product of first; otherProduct has no
    // product and so another key. withId matches first in title and product but is keyed by its
    // id, and sameId falls to that id in spite of its other title.
    EXPECT_EQ(dedupeNotifications({first, twin, otherProduct, withId, sameId}),
              (std::vector{first, otherProduct, withId}));
}

TEST(FriendRequestBanner, ShowsOnceUntilTwoHundredOthersCame) {
    // The memory is shared by the whole process, so the test clears it before and after.
    forgetFriendRequestBanners();
    const auto repeated = request(1);
    EXPECT_TRUE(rememberFriendRequestBanner(*repeated));
    EXPECT_FALSE(rememberFriendRequestBanner(*request(1, QStringLiteral("同一个 id"))));
    // Id 1 and these 199 make 200 remembered requests, which still fit, so id 1 is refused below.
    for (int i = 0; i < 199; ++i) EXPECT_TRUE(rememberFriendRequestBanner(*request(1000 + i)));
    EXPECT_FALSE(rememberFriendRequestBanner(*repeated));
    // This is the 201st and pushes out the oldest, id 1, which may then show again. The refused
    // repeats did not renew the place of id 1; otherwise 1000 would have gone instead.
    EXPECT_TRUE(rememberFriendRequestBanner(*request(5000)));
    EXPECT_TRUE(rememberFriendRequestBanner(*repeated));
    forgetFriendRequestBanners();
}

TEST(EventStreamWaits, DoubleEachTimeUpToThirtySeconds) {
    // The index is the attempt: no wait for attempt 0, then 4, 8 and 16 seconds. Attempt 4 would
    // double to 32 and is cut to 30, where it stays.
    const int expected[] = {0, 4, 8, 16, 30, 30};
    for (int attempt = 0; attempt <= 5; ++attempt)
        EXPECT_EQ(EventStream::reconnectDelaySeconds(attempt), expected[attempt]) << attempt;
}

}  // namespace
}  // namespace community::social
