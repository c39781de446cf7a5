/*
 * Runs remote calls through a client against a scripted server and checks when the access token is
 * renewed, when a refused call is repeated and when the session is cleared. A test signs in with a
 * grant, scripts the server with serve(), starts one or more findSelf() calls and then reads back
 * the requests the server recorded. A grant with 10 seconds left is renewed ahead of the call,
 * while one with 3600 seconds is left alone. The fixture's listener counts sign-outs across the
 * whole test, so a session cleared twice would show in the count.
 */
#include "server_fixture.h"

#include "app/errors/to_app_error.h"
#include "app/server/cross_tab_jwt_auth_key_provider.h"
#include "app/server/session_expiry_handler.h"
#include "platform/native/platform_exception.h"
#include "platform/rpc/rpc_exception.h"
#include "support/server/captured_log.h"
#include "support/server/rpc_failure.h"

#include <QTest>

using namespace std::chrono_literals;
using server_testing::Grant;
using server_testing::makeGrant;
using testing_support::RecordedRequest;
using testing_support::Response;

namespace {

class SessionRefresh : public server_testing::ServerClientTest {
protected:
    // The listener is added while the session is still signed out, which is what the initial false
    // in wasSignedIn stands for.
    void SetUp() override {
        ServerClientTest::SetUp();
        listener = session().addListener([this] {
            // The old state is compared before the next line overwrites it. Going from signed in
            // to signed out adds one; a further notification while signed out adds nothing.
            if (wasSignedIn && !session().isSignedIn()) ++signOuts;
            wasSignedIn = session().isSignedIn();
        });
    }
    // The callback captures this and writes to the counters, so the subscription is closed while
    // the fixture still exists.
    void TearDown() override { listener.close(); }

    // The server takes only `token`, and renews the refresh token `refresh`
    // with `fresh` (any other refresh token is refused).
    void serve(const QString& token, const QString& refresh, const Grant& fresh) {
        // The token is captured by value because the handler runs long after serve() has returned.
        // An accepted call answers 1, the value the tests expect from findSelf().
        server.on("user", "findSelf", [token](const RecordedRequest& request) {
            return request.authorization() == ("Bearer " + token).toUtf8() ? Response::json(1) : Response::empty(401);
        });
        // The handler keeps no record of spent tokens and would renew the same one again, so a
        // test has to count requests to prove that a refresh was shared.
        server.on("jwtRefresh", "refreshAccessToken", [refresh, fresh](const RecordedRequest& request) {
            return request.args.value("refreshToken", "") == refresh.toStdString() ? testing_support::recordReply(fresh)
                                                                                 : Response::empty(401);
        });
    }

    // A QCoro task starts running as soon as it is created, so calling this several times before
    // awaiting puts several calls in flight together.
    QCoro::Task<std::int64_t> findSelf() { return client->user().call<std::int64_t>(QStringLiteral("findSelf")); }

    // Takes the task by value: a stored call has to be moved in and can be checked once.
    static int statusOf(QCoro::Task<std::int64_t> call) { return testing_support::rpcFailureStatus(std::move(call)); }

    platform::state::Subscription listener;
    bool wasSignedIn = false;
    int signOuts = 0;
};

// Expected order: request 0 spends refresh-1, request 1 is findSelf with access-2. A call sent too
// early with access-1 would be refused and raise the count above two.
TEST_F(SessionRefresh, ATokenCloseToExpiryIsRenewedBeforeTheCall) {
    signIn(makeGrant("access-1", "refresh-1", 10s));
    serve("access-2", "refresh-1", makeGrant("access-2", "refresh-2", 3600s));
    EXPECT_EQ(testing_support::awaitTask(findSelf()), 1);

    const auto sent = server.requests();
    // Asserted rather than expected, since the lines below index into the list.
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].endpoint, QStringLiteral("jwtRefresh"));
    EXPECT_FALSE(sent[0].hasHeader("authorization"));
    // Compared byte for byte, so the order of the keys matters as well as their values.
    EXPECT_EQ(sent[0].body, QByteArray(R"({"refreshToken":"refresh-1","method":"refreshAccessToken"})"));
    EXPECT_EQ(sent[1].authorization(), QByteArray("Bearer access-2"));
    // The renewed grant is the session now, in memory and in the store.
    EXPECT_EQ(session().currentGrant()->token(), QStringLiteral("access-2"));
    EXPECT_TRUE(store->values().begin().value().contains(QStringLiteral("access-2")));
}

TEST_F(SessionRefresh, AnUnauthorisedAnswerIsRenewedAndRepeatedOnce) {
    signIn(makeGrant("access-1", "refresh-1", 10s));
    serve("access-2", "refresh-1", makeGrant("access-2", "refresh-2", 3600s));
    // The early renewal meets a server hiccup, so the call goes out with the old key.
    int refreshes = 0;
    // Takes the place of the refresh handler that serve() registered. The counter is captured by
    // reference, so the first request gets 503 and later ones get the new grant.
    server.on("jwtRefresh", "refreshAccessToken", [&refreshes](const RecordedRequest&) {
        return ++refreshes == 1 ? Response::empty(503)
                                : testing_support::recordReply(makeGrant("access-2", "refresh-2", 3600s));
    });
    // The path is refresh (503), findSelf with access-1 (401), refresh (access-2), findSelf with
    // access-2 (1). The 503 neither signs the user out nor stops the second refresh.
    EXPECT_EQ(testing_support::awaitTask(findSelf()), 1);
    const auto calls = server.requestsTo("user", "findSelf");
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].authorization(), QByteArray("Bearer access-1"));
    EXPECT_EQ(calls[1].authorization(), QByteArray("Bearer access-2"));
    EXPECT_EQ(refreshes, 2);
}

TEST_F(SessionRefresh, TwentyConcurrentRefusalsShareOneRefreshAndAreEachRepeatedOnce) {
    signIn(makeGrant("access-1", "refresh-1", 10s));
    serve("access-2", "refresh-1", makeGrant("access-2", "refresh-2", 3600s));
    int refreshes = 0;
    server.on("jwtRefresh", "refreshAccessToken", [&refreshes](const RecordedRequest&) {
        // The early renewal fails, so all twenty go out with the old key.
        return ++refreshes == 1 ? Response::empty(503)
                                : testing_support::recordReply(makeGrant("access-2", "refresh-2", 3600s));
    });
    std::vector<QCoro::Task<std::int64_t>> calls;
    // The calls are all started before the first is awaited. Awaiting inside this loop would run
    // them one after another and leave no refresh to share.
    for (int i = 0; i < 20; ++i) calls.push_back(findSelf());
    for (auto& call : calls) EXPECT_EQ(testing_support::awaitTask(std::move(call)), 1);
    // One refresh is shared by the early renewals and one by the refusals.
    EXPECT_EQ(refreshes, 2);
    // Twenty refused calls with access-1 plus twenty repeats with access-2 make 40.
    EXPECT_EQ(server.requestsTo("user", "findSelf").size(), 40u);
    EXPECT_EQ(signOuts, 0);
}

TEST_F(SessionRefresh, AKeyThatIsNotDueIsNotRenewedOnARefusal) {
    // Nothing is retried unless a refresh put a new key in place.
    signIn(makeGrant("access-1", "refresh-1", 3600s));
    serve("access-2", "refresh-1", makeGrant("access-2", "refresh-2", 3600s));
    EXPECT_EQ(statusOf(findSelf()), 401);
    // The single request is findSelf itself: no refresh was tried, and a 401 alone does not end
    // the session.
    EXPECT_EQ(server.requests().size(), 1u);
    EXPECT_TRUE(session().isSignedIn());
}

TEST_F(SessionRefresh, ATokenRotatedByAnotherCopyIsTakenInsteadOfSigningOut) {
    signIn(makeGrant("access-1", "refresh-1", 10s));
    storeFromAnotherCopy(makeGrant("access-9", "refresh-9", 3600s));
    // This copy's refresh token was spent by the other copy.
    serve("access-9", "refresh-9", makeGrant("never", "never", 3600s));

    // The refresh with refresh-1 is refused, then the newer stored grant is adopted as it stands.
    // Had refresh-9 been spent instead, the current token would now be "never".
    EXPECT_EQ(testing_support::awaitTask(findSelf()), 1);
    EXPECT_EQ(session().currentGrant()->token(), QStringLiteral("access-9"));
    EXPECT_EQ(signOuts, 0);
    EXPECT_EQ(server.requestsTo("jwtRefresh", "refreshAccessToken").size(), 1u);
    const auto calls = server.requestsTo("user", "findSelf");
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[1].authorization(), QByteArray("Bearer access-9"));
}

TEST_F(SessionRefresh, TwentyConcurrentExhaustionsClearTheSessionOnce) {
    signIn(makeGrant("access-1", "refresh-1", 10s));
    // The sign-in holds refresh-1 but the server renews refresh-other, so the refresh is refused
    // with 401.
    serve("access-2", "refresh-other", makeGrant("access-2", "refresh-2", 3600s));
    std::vector<QCoro::Task<std::int64_t>> calls;
    for (int i = 0; i < 20; ++i) calls.push_back(findSelf());
    for (auto& call : calls) EXPECT_EQ(statusOf(std::move(call)), 401);

    EXPECT_EQ(signOuts, 1);
    EXPECT_FALSE(session().isSignedIn());
    EXPECT_TRUE(store->values().isEmpty());
    EXPECT_EQ(server.requestsTo("jwtRefresh", "refreshAccessToken").size(), 1u);
    // One request per call: without a new key nothing is repeated.
    EXPECT_EQ(server.requestsTo("user", "findSelf").size(), 20u);
}

TEST_F(SessionRefresh, ARefusalAfterAnotherCopySignedOutClearsNothingMore) {
    signIn(makeGrant("access-1", "refresh-1", 10s));
    // Leaves the store as a sign-out in another copy would. The server does not accept refresh-1
    // either, so a refresh cannot bring the session back.
    testing_support::awaitTask(store->remove(QString::fromLatin1(app::server::kAuthSessionKey)));
    serve("access-2", "refresh-other", makeGrant("access-2", "refresh-2", 3600s));
    EXPECT_EQ(statusOf(findSelf()), 401);
    EXPECT_FALSE(session().isSignedIn());
}

TEST_F(SessionRefresh, TheExpiryHandlerJoinsAPendingClearAndEndsAtOnceWhenSignedOut) {
    auto& expiry = *client->session().expiryHandler;
    testing_support::awaitTask(expiry.handleExpiry());  // signed out: nothing to do
    EXPECT_EQ(signOuts, 0);

    signIn(makeGrant("access-1", "refresh-1", std::nullopt));
    // Both tasks are started before either is awaited, so the second meets a clear that is still
    // pending and joins it instead of signing out again.
    auto first = expiry.handleExpiry();
    auto second = expiry.handleExpiry();
    testing_support::awaitTask(std::move(first));
    testing_support::awaitTask(std::move(second));
    EXPECT_EQ(signOuts, 1);
    EXPECT_FALSE(expiry.isClearing());
}

TEST_F(SessionRefresh, AFailedLocalClearIsLoggedWithItsTraceAndGoesNoFurther) {
    signIn(makeGrant("access-1", "refresh-1", std::nullopt));
    // Only removal is made to fail, and after the sign-in, so the grant is already in place when
    // the clear runs.
    store->setFailing(platform::storage::MemorySecureStore::Operation::Remove);
    testing_support::CapturedLog log;
    testing_support::awaitTask(client->session().expiryHandler->handleExpiry());
    const auto lines = log.linesStartingWith(QStringLiteral("[SessionExpiryHandler] failed to clear local auth: "));
    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(lines[0].contains(QStringLiteral("keychain_error")));
    // The trace has to follow its message directly, so the position is looked up and
    // bounds-checked before the next line is read.
    const int at = log.lines().indexOf(lines[0]);
    ASSERT_LT(at + 1, log.lines().size());
    EXPECT_TRUE(log.lines()[at + 1].startsWith(QStringLiteral("#0 ")));
    // Signed out in memory all the same.
    EXPECT_FALSE(session().isSignedIn());
}

TEST_F(SessionRefresh, AFailingExhaustionCallbackIsLoggedAndTheAnswerStaysRefused) {
    signIn(makeGrant("access-1", "refresh-1", 10s));
    serve("access-2", "refresh-other", makeGrant("access-2", "refresh-2", 3600s));
    // The co_return after the throw is never reached, but it makes the lambda a coroutine: the
    // error is stored in the task and surfaces when that is awaited, not when the callback is
    // called.
    client->session().keyProvider->setOnExhausted(
        []() -> QCoro::Task<> { throw platform::StateError(QStringLiteral("handler broke")); co_return; });
    testing_support::CapturedLog log;
    const auto outcome = testing_support::awaitTask(session().refreshKey(true));
    EXPECT_EQ(outcome, platform::rpc::KeyRefreshOutcome::failedUnauthorized);
    EXPECT_TRUE(log.contains(
        QStringLiteral("[CrossTabJwtAuthKeyProvider] failed to handle exhausted refresh: Bad state: handler broke")));
}

}  // namespace
