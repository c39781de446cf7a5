/*
 * Puts two signed-in users, each with a client and a state container, on one test server, so that
 * a test can watch what one user's action does to the other. SetUp installs the social models on
 * the server the base fixture provides, then signs in the author on the inherited container and
 * the reader on a second one. Tests hold the providers they need, run tasks to their end and wait
 * for data while the event loop turns. TearDown lets open calls finish first and then takes things
 * down from the subscriptions to the models.
 */
#pragma once

#include "../../account/session_fixture.h"

#include "community/social/event_stream.h"
#include "community/social/notification_list.h"
#include "community/social/request_notifier.h"
#include "community/social/socializes.h"
#include "platform/async/unawaited.h"
#include "support/server/access_request_model.h"
#include "support/server/notification_model.h"
#include "support/server/social_model.h"

#include <memory>

namespace community_social_testing {

using namespace community::social;

// Each person has two ids: the auth id belongs to the sign-in, the user id to requests, contacts
// and notifications.
inline const QString kAuthorAuth = QStringLiteral("3f2504e0-4f89-41d3-9a0c-0305e82c3301");
inline const QString kReaderAuth = QStringLiteral("3f2504e0-4f89-41d3-9a0c-0305e82c3302");
inline const QString kAuthorUser = QStringLiteral("6ba7b810-9dad-41d1-80b4-00c04fd430c8");
inline const QString kReaderUser = QStringLiteral("6ba7b812-9dad-41d1-80b4-00c04fd430c8");

// The author signed in on the fixture's client, the reader on a second one
// against the same server, with the stand-in's social models.
class SocialTest : public account_testing::SessionTest {
protected:
    void SetUp() override {
        SessionTest::SetUp();
        // The order follows the constructors: the social model takes the notification model, and
        // the access model takes both.
        notifications = std::make_unique<testing_support::NotificationModel>(model);
        social = std::make_unique<testing_support::SocialModel>(model, *notifications);
        access = std::make_unique<testing_support::AccessRequestModel>(model, *social, *notifications);
        notifications->install(server);
        social->install(server);
        access->install(server);
        auto& author = model.addAuthUser(QStringLiteral("tok-author"), kAuthorAuth);
        author.phone = QStringLiteral("13800000000");
        author.userId = kAuthorUser;
        author.authorId = QStringLiteral("6ba7b811-9dad-41d1-80b4-00c04fd430c8");
        author.userName = QStringLiteral("作者小林");
        auto& reader = model.addAuthUser(QStringLiteral("tok-reader"), kReaderAuth);
        reader.phone = QStringLiteral("13800000001");
        reader.userId = kReaderUser;
        // The reader gets a viewer id and no author id, the author the reverse; the flow test
        // checks that the reader's contact has no author id.
        reader.viewerId = QStringLiteral("6ba7b813-9dad-41d1-80b4-00c04fd430c8");
        reader.userName = QStringLiteral("读者小周");
        signIn(kAuthorAuth, QStringLiteral("tok-author"));

        // A store of its own keeps the reader's session apart from the author's.
        auto memory = std::make_unique<platform::storage::MemorySecureStore>();
        readerClient = app::server::createServerClient(
            server.url().toString(),
            {.secureStore = std::move(memory), .connectivityMonitor = std::make_unique<account_testing::QuietMonitor>()});
        account_testing::awaitTask(readerClient->authSessionManager().updateSignedInUser(
            account_testing::grantFor(kReaderAuth, QStringLiteral("tok-reader"))));
        readerContainer = std::make_unique<platform::state::Container>(std::vector<platform::state::Override>{
            app::state::clientProvider.overrideWithValue(readerClient.get()),
            app::config::appConfigProvider.overrideWithValue(app::config::AppConfig{})});
    }
    void TearDown() override {
        settleCalls();
        // Subscriptions go before the containers they listen in.
        keep.clear();
        readerContainer.reset();
        readerClient.reset();
        container.reset();
        // Runs what the teardown above has queued while the models still exist.
        platform::async::drainMicrotasks();
        // The reverse of their creation, since the later models refer to the earlier.
        access.reset();
        social.reset();
        notifications.reset();
        SessionTest::TearDown();
    }

    // Lets every call in flight (and the ones its answer starts) finish, so
    // that no coroutine waits on a client that is gone.
    void settleCalls() {
        // One quiet round is not enough: with 12 requests, the first round records 12 and the
        // second returns if there are still 12, all answered.
        std::size_t seen = 0;
        for (int round = 0; round < 50; ++round) {
            (void)waitUntil([&] { return server.answersSent() >= server.requests().size(); }, 2000);
            // Gives the answers time to start follow-up calls, which the next check then counts.
            QTest::qWait(20);
            if (server.requests().size() == seen && server.answersSent() >= seen) return;
            seen = server.requests().size();
        }
    }
    // Keeps a provider listened to for the test.
    template <class P>
    void hold(platform::state::Container& in, const P& provider) {
        // The listener does nothing; the stored subscription is what counts.
        keep.push_back(in.listen(provider, [](const auto&) {}));
    }
    // Runs a task to its end on the event loop.
    void run(QCoro::Task<> task) {
        bool done = false;
        // The lambda captures nothing and takes its values as parameters, which live in the
        // coroutine frame. If the task throws, `out` stays false and the assertion below fails.
        auto wrapper = [](QCoro::Task<> inner, bool& out) -> QCoro::Task<> {
            co_await std::move(inner);
            out = true;
        };
        platform::async::startDetached(wrapper(std::move(task), done));
        ASSERT_TRUE(waitUntil([&] { return done; }));
    }
    template <class P>
    bool waitForData(platform::state::Container& in, const P& provider) {
        return waitUntil([&] {
            const auto value = in.read(provider);
            // A provider that reloads can show its old value, so loading must be over too.
            return value.hasValue() && !value.isLoading();
        });
    }

    std::unique_ptr<testing_support::NotificationModel> notifications;
    std::unique_ptr<testing_support::SocialModel> social;
    std::unique_ptr<testing_support::AccessRequestModel> access;
    std::unique_ptr<app::server::ServerClient> readerClient;
    std::unique_ptr<platform::state::Container> readerContainer;
    std::vector<platform::state::Subscription> keep;
};

}  // namespace community_social_testing
