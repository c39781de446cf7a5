// Two clients against the stand-in's social models: a friend request from
// the reader reaches the author's stream, the author accepts, the reader
// hears of it; access requests and moderation results arrive as events.
#include "social_fixture.h"

#include "../../account/pages/fake_page_context.h"

#include "community/social/add_contact.h"
#include "community/social/friend_request_banner_memory.h"
#include "protocol/models/moderation.h"

#include <gtest/gtest.h>

namespace community_social_testing {
namespace {

class SocialFlowTest : public SocialTest {
protected:
    // The events each side's stream gave, in order.
    void listenToEvents(platform::state::Container& in, std::vector<models::Ptr<models::ContactEvent>>& into) {
        keep.push_back(in.listen(eventStreamProvider, [&into](const platform::state::AsyncValue<models::Ptr<models::ContactEvent>>& value) {
            // Loading states can carry the previous event along; without this filter the same
            // event would be recorded again.
            if (value.hasValue() && !value.isLoading()) into.push_back(value.value());
        }));
    }
    // Each side's stream opens, and opens once more when the requests first
    // have data; then one stays open per side.
    bool waitForStreams(int author, int reader) {
        return waitUntil([&] {
            // The total must match exactly: (1, 1) asks for 4 opens and (1, 0) for 2. The per-user
            // counts then make sure that the first stream of each side has closed and one remains.
            return static_cast<int>(server.streamOpens().size()) == 2 * (author + reader) &&
                   social->openStreamCount(kAuthorUser) == author && social->openStreamCount(kReaderUser) == reader;
        });
    }
};

TEST_F(SocialFlowTest, AFriendRequestGoesBothWaysAndTheAcceptanceReachesTheSender) {
    // Another test in the process may have filled the banner memory, and the check further down
    // needs the request to be unknown.
    forgetFriendRequestBanners();
    std::vector<models::Ptr<models::ContactEvent>> authorEvents;
    std::vector<models::Ptr<models::ContactEvent>> readerEvents;
    hold(*container, notificationListProvider);
    hold(*container, unreadNotificationCountProvider);
    listenToEvents(*container, authorEvents);
    listenToEvents(*readerContainer, readerEvents);
    ASSERT_TRUE(waitForData(*container, requestProvider));
    ASSERT_TRUE(waitForData(*readerContainer, requestProvider));
    // Both streams must be open before the request is sent, since the test waits for the events to
    // come over them.
    ASSERT_TRUE(waitForStreams(1, 1));
    ASSERT_TRUE(waitForData(*container, notificationListProvider));
    EXPECT_TRUE(container->read(notificationListProvider).value().empty());

    // The reader finds the author by phone and sends the request.
    auto readerPage = std::make_shared<account_pages_testing::FakePageContext>();
    hold(*readerContainer, addContactProvider);
    auto adding = readerContainer->read(addContactProvider.notifier());
    // This is the phone number SetUp gave the author.
    adding->setSearchText(QStringLiteral("13800000000"));
    run(adding->search());
    const auto found = readerContainer->read(addContactProvider).user;
    ASSERT_TRUE(found);
    EXPECT_EQ(found->id()->toString(), kAuthorUser);
    run(adding->sendFriendRequest(*found->id(), QStringLiteral("我想向您请教"), readerPage));
    EXPECT_EQ(readerPage->toasts, QStringList{QStringLiteral("请求已发送")});

    // Both sides' events arrive; the reader lists the request first, once.
    ASSERT_TRUE(waitUntil([&] { return !authorEvents.empty() && !readerEvents.empty(); }));
    // The first load was one call; the second follows from the incoming event, as the test asks
    // for no refresh itself.
    ASSERT_TRUE(waitUntil([&] { return callsOf("notification", "getNotifications") >= 2; }));
    const auto readerRequests = readerContainer->read(requestProvider).value().friendRequests;
    ASSERT_EQ(readerRequests.size(), 1U);
    EXPECT_EQ(readerRequests[0]->message(), QStringLiteral("我想向您请教"));
    const auto& incoming = authorEvents.back()->friendRequest();
    ASSERT_TRUE(incoming);
    // The first call returns true, so receiving the event has not marked the banner as shown; the
    // call itself does that.
    EXPECT_TRUE(rememberFriendRequestBanner(*incoming));
    EXPECT_FALSE(rememberFriendRequestBanner(*incoming));
    // A second call seen by the server does not mean that its answer is in the list yet, hence the
    // waits on the list and on the count.
    ASSERT_TRUE(waitUntil([&] { return container->read(notificationListProvider).value().size() == 1; }));
    ASSERT_TRUE(waitUntil([&] { return container->read(unreadNotificationCountProvider).value() == 1; }));

    // The author accepts: the row turns accepted, the contacts start over
    // and hold the reader; the reader hears becomeFriends.
    hold(*container, socializesProvider);
    ASSERT_TRUE(waitForData(*container, socializesProvider));
    EXPECT_TRUE(container->read(socializesProvider).value().contacts.empty());
    auto authorPage = std::make_shared<account_pages_testing::FakePageContext>();
    const auto request = container->read(requestProvider).value().friendRequests.front();
    run(container->read(requestProvider.notifier())->acceptFriendRequest(request, authorPage));
    const auto accepted = container->read(requestProvider).value();
    EXPECT_TRUE(accepted.friendRequests.front()->accepted());
    // No id is left in handledIds once the accept has returned.
    EXPECT_TRUE(accepted.handledIds.empty());
    EXPECT_EQ(authorPage->toasts, QStringList{QStringLiteral("操作成功，已添加对方为好友")});
    // The accept puts the contacts back to an unloaded state and does not fill them. Invalidating
    // the provider makes it build again, and the wait below ends when that load brings the new
    // contact.
    EXPECT_FALSE(container->read(socializesProvider).value().loaded);
    container->invalidate(socializesProvider);
    ASSERT_TRUE(waitUntil([&] {
        const auto contacts = container->read(socializesProvider);
        // hasValue() stands first because value() needs data, which may be absent while the
        // provider rebuilds.
        return contacts.hasValue() && contacts.value().loaded && contacts.value().contacts.size() == 1;
    }));
    const auto contact = container->read(socializesProvider).value().contacts.front();
    EXPECT_EQ(contact->contacted()->id()->toString(), kReaderUser);
    EXPECT_FALSE(contact->contacted()->authorId().has_value());
    ASSERT_TRUE(waitUntil([&] {
        // Looks through the whole list, because the acceptance need not be the last event the
        // reader received.
        return std::any_of(readerEvents.begin(), readerEvents.end(),
                           [](const auto& event) { return event->becomeFriends().has_value(); });
    }));
    // Neither the events nor the accept reopened a stream.
    EXPECT_EQ(server.streamOpens().size(), 4U);
    forgetFriendRequestBanners();
}

TEST_F(SocialFlowTest, SendingIsRefusedForOneselfAFriendAndASecondPendingRequest) {
    auto page = std::make_shared<account_pages_testing::FakePageContext>();
    hold(*readerContainer, addContactProvider);
    auto adding = readerContainer->read(addContactProvider.notifier());
    const auto author = protocol::Uuid::parse(kAuthorUser);
    // The order of the four sends matters: to oneself, a first one to the author that goes
    // through, a repeat while that one is pending, and one to an existing contact.
    run(adding->sendFriendRequest(protocol::Uuid::parse(kReaderUser), QStringLiteral("hi"), page));
    run(adding->sendFriendRequest(author, QStringLiteral("hi"), page));
    run(adding->sendFriendRequest(author, QStringLiteral("again"), page));
    // The contact is set directly in the model, so the reader has a friend without any request
    // having been sent or accepted.
    social->addContact(kReaderUser, QStringLiteral("6ba7b81a-9dad-41d1-80b4-00c04fd430c8"));
    // This user exists on the server alone; no client signs in with the token.
    auto& second = model.addAuthUser(QStringLiteral("tok-second"), QStringLiteral("3f2504e0-4f89-41d3-9a0c-0305e82c3306"));
    second.userId = QStringLiteral("6ba7b81a-9dad-41d1-80b4-00c04fd430c8");
    run(adding->sendFriendRequest(protocol::Uuid::parse(*second.userId), QStringLiteral("hi"), page));
    // Each send leaves one description, refused or not, in the order of the calls; the second
    // entry is the one that succeeded.
    EXPECT_EQ(page->descriptions, (QStringList{QStringLiteral("不能添加自己为好友"), QStringLiteral("好友请求已发送成功"),
                                               QStringLiteral("已发送过好友请求，请等待对方确认"), QStringLiteral("你们已经是好友")}));
    // Refusals must clear the sending flag as a success does, or the notifier would stay busy.
    EXPECT_FALSE(readerContainer->read(addContactProvider).sending);
}

TEST_F(SocialFlowTest, AnAccessRequestAndAModerationResultReachTheAuthorAsEventsAndNotifications) {
    std::vector<models::Ptr<models::ContactEvent>> events;
    hold(*container, notificationListProvider);
    listenToEvents(*container, events);
    ASSERT_TRUE(waitForData(*container, requestProvider));
    // Just the author listens here. The reader has a client but opens no stream, so two opens are
    // expected in total.
    ASSERT_TRUE(waitForStreams(1, 0));
    // The request is made in the server's model, not through the reader's client, so what the
    // author sees comes from the server.
    const auto id = access->request(kReaderUser, kAuthorUser, 7001, QStringLiteral("高中物理"), QStringLiteral("想学"));
    ASSERT_TRUE(waitUntil([&] { return !events.empty(); }));
    ASSERT_TRUE(events.back()->accessRequest());
    EXPECT_EQ(events.back()->accessRequest()->id(), id);
    const auto requests = container->read(requestProvider).value();
    // The test has not refreshed the provider, so this entry came in with the event.
    ASSERT_EQ(requests.accessRequests.size(), 1U);
    EXPECT_EQ(pendingAccessCount(requests), 1);

    // Pushed as raw event data with the author's id in both places; the nested class name tells
    // the decoder which model to build.
    social->push(kAuthorUser, kAuthorUser,
                 {{"moderationResult",
                   {{"__className__", "ModerationNotification"},
                    {"spectrumProductId", 7001},
                    {"spectrumName", "高中物理"},
                    {"moderationStatus", "rejected"},
                    {"violationCount", 2}}}});
    // The access request was event one, so back() is now the moderation result.
    ASSERT_TRUE(waitUntil([&] { return events.size() == 2; }));
    EXPECT_EQ(events.back()->moderationResult()->moderationStatus(), models::ModerationStatus::rejected);
    // The list holds one entry and it belongs to the access request: the event pushed by hand adds
    // no notification of its own here.
    ASSERT_TRUE(waitUntil([&] { return container->read(notificationListProvider).value().size() == 1; }));
    EXPECT_EQ(container->read(notificationListProvider).value().front()->type(), models::NotificationType::accessRequest);
}

}  // namespace
}  // namespace community_social_testing
