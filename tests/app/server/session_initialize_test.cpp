/*
 * Tests how a stored session is checked at start-up and how grants move between the secure store,
 * memory and listeners. SessionStart puts a grant in the store, scripts the refresh, status and
 * sign-out replies, and runs initialize(), which forces a refresh, asks whether the device is
 * still signed in and signs out if it is not. Its time-out tests use a virtual clock, so the
 * two-second limit passes without real waiting. SecureSession covers signing in and restoring,
 * including a store that fails and a record that cannot be read.
 */
#include "server_fixture.h"

#include "app/errors/to_app_error.h"
#include "platform/async/clock.h"
#include "platform/async/unawaited.h"
#include "platform/native/platform_exception.h"
#include "support/server/captured_log.h"

#include <QTest>

using namespace std::chrono_literals;
using platform::storage::MemorySecureStore;
using server_testing::Grant;
using server_testing::makeGrant;
using testing_support::Response;

namespace {

class SessionStart : public server_testing::ServerClientTest {
protected:
    bool initialize() { return testing_support::awaitTask(session().initialize()); }

    // The count covers the whole life of the fixture's server, so a test with several rounds has
    // to compare the values before and after.
    std::size_t callsTo(const char* method) { return server.requestsTo("auth_core.status", method).size(); }

    const Grant stored = makeGrant("access-1", "refresh-1", 3600s);
    const Grant renewed = makeGrant("access-2", "refresh-2", 3600s);
};

TEST_F(SessionStart, WithoutAStoredSessionThePassIsImmediate) {
    // True here means that there is nothing to object to, not that somebody is signed in.
    EXPECT_TRUE(initialize());
    EXPECT_TRUE(server.requests().empty());
    EXPECT_FALSE(session().isSignedIn());
}

TEST_F(SessionStart, CoversEachBranchOfTheCheck) {
    struct Case {
        const char* name;
        Response refresh;
        Response isSignedIn;
        Response signOutDevice;
        // The result of initialize() is kept apart from the session state because the two can
        // differ: when the status call fails the answer is false, yet the session stays.
        bool answer;
        bool signedInAfter;
        std::size_t isSignedInCalls;
        std::size_t signOutCalls;
    };
    const auto grantReply = testing_support::recordReply(renewed);
    // Two pairs of rows mark the borders. A refresh that ends in 503 keeps the old grant and goes
    // on to ask for the status, while a 401 skips that question (0 calls) and signs out at once. A
    // status of false signs out, while a status call that fails with 500 or gets no answer leaves
    // the session and the stored grant alone.
    const std::vector<Case> cases = {
        {"renewed and still signed in", grantReply, Response::json(true), Response::empty(), true, true, 1, 0},
        {"renewal failed otherwise, still signed in", Response::empty(503), Response::json(true), Response::empty(),
         true, true, 1, 0},
        {"the server says no", grantReply, Response::json(false), Response::empty(), false, false, 1, 1},
        {"the refresh token was refused", Response::empty(401), Response::json(true), Response::empty(), false, false,
         0, 1},
        {"the sign-out call fails too", grantReply, Response::json(false), Response::empty(500), false, false, 1, 1},
        {"the status call fails", grantReply, Response::empty(500), Response::empty(), false, true, 1, 0},
        {"the status call gets no answer", grantReply, Response::drop(), Response::empty(), false, true, 1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        server.on("jwtRefresh", "refreshAccessToken", c.refresh);
        server.on("auth_core.status", "isSignedIn", c.isSignedIn);
        server.on("auth_core.status", "signOutDevice", c.signOutDevice);
        // The grant goes straight into the store, so initialize() has to load it itself, as after
        // a fresh start.
        storeFromAnotherCopy(stored);
        const auto isSignedInBefore = callsTo("isSignedIn");
        const auto signOutBefore = callsTo("signOutDevice");
        const auto refreshesBefore = server.requestsTo("jwtRefresh", "refreshAccessToken").size();

        EXPECT_EQ(initialize(), c.answer);
        EXPECT_EQ(session().isSignedIn(), c.signedInAfter);
        // The store must follow the session: empty when signed out, and still holding a grant when
        // signed in.
        EXPECT_EQ(store->values().isEmpty(), !c.signedInAfter);
        EXPECT_EQ(callsTo("isSignedIn") - isSignedInBefore, c.isSignedInCalls);
        EXPECT_EQ(callsTo("signOutDevice") - signOutBefore, c.signOutCalls);
        // The refresh is forced, far as the expiry is.
        EXPECT_EQ(server.requestsTo("jwtRefresh", "refreshAccessToken").size() - refreshesBefore, 1u);
        // Clears memory and store, so that a row that ends signed in does not influence the next
        // one.
        testing_support::awaitTask(session().updateSignedInUser(nullptr));
    }
}

TEST_F(SessionStart, OverTwoSecondsIsATimeOut) {
    platform::async::VirtualClock clock;
    // Declared after the clock, so the override ends before the clock it refers to is destroyed.
    platform::async::ClockOverride useClock(clock);
    storeFromAnotherCopy(stored);
    server.on("jwtRefresh", "refreshAccessToken", testing_support::recordReply(renewed));
    server.on("auth_core.status", "isSignedIn", Response::json(true).after(std::chrono::hours(1)));
    auto starting = session().initialize();
    // The two requests are the refresh and the status call. Waiting for both makes sure the check
    // is held up by the slow status answer before time is moved.
    ASSERT_TRUE(server.waitForRequests(2));
    // 1999 ms and 1 ms add up to exactly the limit of 2000 ms. The short real wait between them
    // lets the event loop run whatever is due by then.
    clock.advance(1999ms);
    QTest::qWait(20);
    clock.advance(1ms);
    EXPECT_THROW(testing_support::awaitTask(std::move(starting)), platform::TimeoutError);
    // The late call runs out on its own.
    clock.advance(20s);
    // The event loop gets a turn to finish the abandoned call while the virtual clock is still in
    // place.
    QTest::qWait(20);
}

// Before the limit stopped it, the check ran on: a late answer that did not
// decode failed it after nobody waited, and that failure reached the
// unhandled-error sink, which writes a crash file.
TEST_F(SessionStart, ATimedOutCheckIsStoppedAndItsLateEndDroppedQuietly) {
    platform::async::VirtualClock clock;
    platform::async::ClockOverride useClock(clock);
    std::vector<QString> unhandled;
    // The sink is global and writes to a local vector, so it has to be reset before the vector
    // goes away.
    platform::async::setUnhandledErrorSink(
        [&](std::exception_ptr error, const QString&) { unhandled.push_back(platform::describeException(error)); });
    storeFromAnotherCopy(stored);
    server.on("jwtRefresh", "refreshAccessToken", testing_support::recordReply(renewed));
    // The answer is valid JSON but a string instead of a boolean, so decoding it would fail. At 3
    // s it comes one second after the limit.
    server.on("auth_core.status", "isSignedIn", Response::raw(R"("not a truth value")").after(3s));
    server.on("auth_core.status", "signOutDevice", Response::empty());
    auto starting = session().initialize();
    ASSERT_TRUE(server.waitForRequests(2));
    clock.advance(2s);
    EXPECT_THROW(testing_support::awaitTask(std::move(starting)), platform::TimeoutError);

    clock.advance(1s);  // past the late answer
    ASSERT_TRUE(server.waitForAnswers(2));
    QTest::qWait(20);  // for the client to take in what it then drops
    platform::async::setUnhandledErrorSink({});
    // The message after << is evaluated only when the check fails, so front() is not called on an
    // empty vector.
    EXPECT_TRUE(unhandled.empty()) << unhandled.front().toStdString();
    // Stopped where it was: the session stays, nothing more was asked.
    EXPECT_TRUE(session().isSignedIn());
    EXPECT_EQ(callsTo("signOutDevice"), 0u);
}

// The grant lives only in the secure store and in memory.
class SecureSession : public server_testing::ServerClientTest {};

TEST_F(SecureSession, TakingAGrantStoresItMakesItCurrentThenTellsTheListenersInOrder) {
    QStringList heard;
    // The two listeners look at different things on purpose. The first finds access-1 already
    // current and the second finds one value already in the store, which proves that both steps
    // come before the notifications.
    auto first = session().addListener([&] { heard << "first:" + session().currentGrant()->token(); });
    auto second = session().addListener([&] { heard << "second:" + QString::number(store->values().size()); });
    const Grant grant = makeGrant("access-1", "refresh-1", 3600s);
    signIn(grant);
    EXPECT_EQ(heard, (QStringList{"first:access-1", "second:1"}));
    EXPECT_EQ(session().authUserId(), server_testing::kUserA);
    // The callbacks refer to a local list, while the session lives on until the fixture is torn
    // down, so they must not stay registered.
    first.close();
    second.close();

    // What is stored reads back as the same grant.
    testing_support::awaitTask(session().restore());
    // A different pointer shows that the grant was decoded from the store and is not the object
    // kept in memory. The equal text shows that nothing was lost on the way.
    EXPECT_NE(session().currentGrant(), grant);
    EXPECT_EQ(session().currentGrant()->toString(), grant->toString());
}

TEST_F(SecureSession, AKeyringThatFailsLeavesTheUserSignedOutWithTheStorageMessage) {
    signIn(makeGrant("access-old", "refresh-old", 3600s));
    store->setFailing(MemorySecureStore::Operation::Write);
    try {
        signIn(makeGrant("access-1", "refresh-1", 3600s));
        FAIL() << "no error";
    } catch (const platform::native::PlatformException& error) {
        EXPECT_TRUE(error.code().contains(QStringLiteral("keychain")));
        // The error may name the storage that failed, but not the value that was being written.
        EXPECT_FALSE(error.toString().contains(QStringLiteral("access-1")));
        const auto shown = app::errors::toAppError(std::current_exception());
        EXPECT_EQ(shown->userMessage(), QStringLiteral("本地安全存储失败，请重启应用后重试"));
    }
    // The failed write does not fall back to the earlier session: access-old is given up as well.
    EXPECT_FALSE(session().isSignedIn());
    // Neither the new grant nor the older one comes back.
    store->setFailing(MemorySecureStore::Operation::Write, false);
    // With writes working again, a record left in the store would be restored here. Finding none
    // shows that the old entry was removed too.
    testing_support::awaitTask(session().restore());
    EXPECT_FALSE(session().isSignedIn());
}

TEST_F(SecureSession, AKeyringThatCannotBeReadRestoresNothing) {
    storeFromAnotherCopy(makeGrant("access-1", "refresh-1", 3600s));
    store->setFailing(MemorySecureStore::Operation::Read);
    // A failed read is reported as an error. Taking it for an empty store would make a locked
    // keyring look like a signed-out user.
    EXPECT_THROW(testing_support::awaitTask(session().restore()), platform::native::PlatformException);
    EXPECT_FALSE(session().isSignedIn());
    // The start-up check fails with that error, not with a false "signed out".
    EXPECT_THROW(testing_support::awaitTask(session().initialize()), platform::native::PlatformException);
}

TEST_F(SecureSession, AStoredRecordThatIsNotAGrantIsRemoved) {
    testing_support::awaitTask(store->write(QString::fromLatin1(app::server::kAuthSessionKey), QStringLiteral("{broken")));
    // The capture starts after the write, so the list compared below holds just what restore()
    // logs.
    testing_support::CapturedLog log;
    testing_support::awaitTask(session().restore());
    EXPECT_FALSE(session().isSignedIn());
    // Removing the record keeps the next start from stumbling over it again.
    EXPECT_TRUE(store->values().isEmpty());
    // The whole list is compared, so there is exactly one line, and it does not quote the broken
    // record.
    EXPECT_EQ(log.lines(), QStringList{"[AuthSessionManager] the stored session did not read as a grant and was removed"});
}

}  // namespace
