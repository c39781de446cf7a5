/*
 * Follows the user record, the auth gate and device sign-out through changes of the client's
 * session, with real calls to the in-process server. signIn and signOut change the session; the
 * two state providers react by asking user.findSelf and phoneBind.isPhoneBound, and the tests read
 * the published states, the recorded requests and the counters of RecordingListener. signIn waits
 * for the session update and not for those answers, so a test has to wait for the state it
 * expects. Tests about late answers go on the virtual clock before the first call and then move it
 * by hand. The last test checks the parts that installAccountCore registers for the rest of the
 * program.
 */
#include "account/account_sign_in_status.h"
#include "account/agreement_consent_store.h"
#include "account/auth_gate.h"
#include "account/saved_phone_accounts.h"
#include "account/sign_out_this_device.h"
#include "account/user_state.h"
#include "account/user_state_listener.h"
#include "app/router/auth_locations.h"
#include "app/crash/agreement_consent.h"
#include "app/server/saved_accounts_binding.h"
#include "app/state/root_container_holder.h"
#include "platform/async/clock.h"
#include "platform/state/provider.h"
#include "support/server/captured_log.h"

#include "session_fixture.h"
#include "support/qt_printers.h"

#include <gtest/gtest.h>

#include <chrono>

namespace account {
namespace {

using namespace std::chrono_literals;
using account_testing::kUserA;
using account_testing::kUserB;
using account_testing::awaitTask;
using State = platform::state::AsyncValue<UserValue>;

// Records what the user state tells the community side.
struct RecordingListener final : UserStateListener {
    // Grows when a user signs in from the signed-out state. Going straight from one user to
    // another leaves it as it is.
    int sessionsBegun = 0;
    // Grows when the loaded user is replaced or goes away. Over sign-in, token refresh, switch and
    // sign-out it reads 1, 1, 2, 3. A user whose record did not load in time is not counted.
    int usersChanged = 0;
    void sessionBeganAfterSignedOut(const platform::state::Ref&) override { ++sessionsBegun; }
    void authUserChangedOrSignedOut(const platform::state::Ref&) override { ++usersChanged; }
};

// Sets up two users who differ in what the tests ask about: A has a phone and an author id, B has
// neither. So A's phone check answers true and B's false, and B starts without a role.
class AccountSessionTest : public account_testing::SessionTest {
protected:
    void SetUp() override {
        SessionTest::SetUp();
        auto& a = model.addAuthUser(QStringLiteral("tok-a"), kUserA);
        a.userId = QStringLiteral("11111111-1111-4111-8111-111111111111");
        a.authorId = QStringLiteral("22222222-2222-4222-8222-222222222222");
        a.phone = QStringLiteral("13800000000");
        // Copies A's record under a second token, so that signing in with tok-a2 looks like a
        // token refresh of the same user. Fields that both tokens should share must be set before
        // this copy; a delay set later for tok-a does not reach tok-a2.
        model.addAuthUser(QStringLiteral("tok-a2"), kUserA) = a;
        auto& b = model.addAuthUser(QStringLiteral("tok-b"), kUserB);
        b.userId = QStringLiteral("33333333-3333-4333-8333-333333333333");
        listener = std::make_shared<RecordingListener>();
        registerUserStateListener(listener);
    }
    void TearDown() override {
        // The registration is global and would outlast the fixture. It is taken back before the
        // base class waits for open calls, so that answers arriving there no longer reach the
        // counters.
        registerUserStateListener(nullptr);
        SessionTest::TearDown();
    }

    // The user state as the router reads it, kept alive by a listener.
    State userState() { return container->read(userStateProvider); }
    // Gives nullopt both for a state without a value (a first load, an error) and for a value that
    // holds no user. Tests that need to tell these apart also look at isLoading or hasError.
    [[nodiscard]] std::optional<QString> userAuthId() {
        const State state = userState();
        const UserValue* user = state.valueOrNull();
        if (!user || !*user) return std::nullopt;
        return (*user)->authUserId().toString();
    }
    // Needs both conditions: a reload keeps the previous record while it loads, and a first load
    // reads as nullopt, so the id alone would match too early. An error state also passes for
    // nullopt. The result is false when the wait runs out, so callers assert it.
    bool settledOn(const std::optional<QString>& authUserId) {
        return waitUntil([&] { return !userState().isLoading() && userAuthId() == authUserId; });
    }

    std::shared_ptr<RecordingListener> listener;
};

TEST_F(AccountSessionTest, UserStateFollowsSignInRefreshSwitchAndSignOut) {
    // Declared before the subscription so that it outlives the callback that writes to it. The
    // collected states show at the end that no step passed through an error.
    std::vector<State> seen;
    auto subscription = container->listen(userStateProvider, [&](const State& next) { seen.push_back(next); });
    ASSERT_TRUE(settledOn(std::nullopt));
    // Being signed out is known from the session alone, so it costs no call.
    EXPECT_EQ(callsOf("user", "findSelf"), 0u);

    signIn(kUserA, QStringLiteral("tok-a"));
    EXPECT_TRUE(userState().isLoading());
    // The null result covers both no value and a value without a user: nothing may be shown as the
    // user during the first load.
    EXPECT_EQ(userState().valueOrNull() ? userState().valueOrNull()->get() : nullptr, nullptr);
    ASSERT_TRUE(settledOn(kUserA));
    EXPECT_EQ(listener->sessionsBegun, 1);
    EXPECT_EQ(listener->usersChanged, 1);
    EXPECT_EQ(server.requestsTo("user", "findSelf").back().authorization(), "Bearer tok-a");

    // A token refresh of the same user reloads, keeping the record meanwhile,
    // and invalidates nothing.
    signIn(kUserA, QStringLiteral("tok-a2"));
    // Unlike the first sign-in, this load still carries A's record, so readers do not see the user
    // vanish during a token refresh.
    EXPECT_TRUE(userState().isLoading());
    EXPECT_EQ(userAuthId(), kUserA);
    ASSERT_TRUE(waitUntil([&] { return callsOf("user", "findSelf") == 2u && !userState().isLoading(); }));
    EXPECT_EQ(listener->usersChanged, 1);

    // A direct switch: the client never looked signed out.
    signIn(kUserB, QStringLiteral("tok-b"));
    ASSERT_TRUE(settledOn(kUserB));
    EXPECT_EQ(listener->sessionsBegun, 1);
    EXPECT_EQ(listener->usersChanged, 2);

    signOut();
    // Checked without a wait, because signing out needs no answer from the server. The calls stay
    // at 3: A, A with the new token, and B.
    EXPECT_FALSE(userState().isLoading());
    EXPECT_EQ(userAuthId(), std::nullopt);
    EXPECT_EQ(listener->usersChanged, 3);
    EXPECT_EQ(callsOf("user", "findSelf"), 3u);
    for (const auto& state : seen) EXPECT_FALSE(state.hasError());

    // Signing out again with no user loaded invalidates nothing.
    signIn(kUserB, QStringLiteral("tok-b"));
    signOut();
    ASSERT_TRUE(settledOn(std::nullopt));
    // The second session is counted although its record did not settle before the sign-out, so the
    // listener hears of a new session without waiting for the record.
    EXPECT_EQ(listener->sessionsBegun, 2);
    // Let the dropped request's answer come in before the client goes.
    ASSERT_TRUE(waitUntil([&] { return callsOf("user", "findSelf") == 4u; }));
    // This test runs on the real clock, so moving the virtual one by 0 has no effect. The call is
    // here for its waits: until all answers are sent, and then a moment for the client to read
    // them.
    answerCallsDueWithin(0ms);
}

// After a switch, the previous user's slow answer must not replace the new
// user's record, however late it comes.
TEST_F(AccountSessionTest, ASlowAnswerForThePreviousUserIsDropped) {
    // The delay below has to count on the virtual clock. On the real one, A's answer could come in
    // while the test still waits for B.
    useVirtualClock();
    model.userOfToken(QStringLiteral("tok-a"))->findSelfDelay = 600ms;
    auto subscription = container->listen(userStateProvider, [](const State&) {});
    ASSERT_TRUE(settledOn(std::nullopt));
    signIn(kUserA, QStringLiteral("tok-a"));
    // A's request must have reached the server before the switch, or there might be no late answer
    // to drop.
    ASSERT_TRUE(server.waitForRequests(1));
    signIn(kUserB, QStringLiteral("tok-b"));
    ASSERT_TRUE(settledOn(kUserB));
    answerCallsDueWithin(600ms);  // A's answer arrives now
    EXPECT_EQ(userAuthId(), kUserB);
    EXPECT_FALSE(userState().isLoading());
    // Only B's record counts as a change; A's was overtaken before it loaded.
    EXPECT_EQ(listener->usersChanged, 1);
}

// The same when the overtaken request is the build's own.
TEST_F(AccountSessionTest, ASlowFirstLoadIsOvertakenBySwitchingUsers) {
    useVirtualClock();
    model.userOfToken(QStringLiteral("tok-a"))->findSelfDelay = 600ms;
    // Signing in before anything listens makes the provider's first build send A's request. In the
    // test above the request came from a session change after the build.
    signIn(kUserA, QStringLiteral("tok-a"));
    auto subscription = container->listen(userStateProvider, [](const State&) {});
    ASSERT_TRUE(server.waitForRequests(1));
    signIn(kUserB, QStringLiteral("tok-b"));
    ASSERT_TRUE(settledOn(kUserB));
    answerCallsDueWithin(600ms);
    EXPECT_EQ(userAuthId(), kUserB);
    EXPECT_FALSE(userState().hasError());
}

// A sign-out overtakes a load that is still waiting for its answer. The delay can be set after the
// first settling, as no record is asked for while signed out.
TEST_F(AccountSessionTest, SigningOutWhileTheRecordLoadsEndsWithNoneNotAnError) {
    useVirtualClock();
    auto subscription = container->listen(userStateProvider, [](const State&) {});
    ASSERT_TRUE(settledOn(std::nullopt));
    model.userOfToken(QStringLiteral("tok-a"))->findSelfDelay = 400ms;
    signIn(kUserA, QStringLiteral("tok-a"));
    ASSERT_TRUE(server.waitForRequests(1));
    signOut();
    // The late answer is brought in before the checks. Checked earlier, they would pass even if
    // that answer later replaced the signed-out state.
    answerCallsDueWithin(400ms);
    EXPECT_FALSE(userState().isLoading());
    EXPECT_FALSE(userState().hasError());
    EXPECT_EQ(userAuthId(), std::nullopt);
}

TEST_F(AccountSessionTest, AFailingReloadBecomesTheErrorStateAndIsLogged) {
    // The state is built while signed out, so the failing request below comes from the session
    // change and not from the build. That is the path whose log line is counted.
    auto subscription = container->listen(userStateProvider, [](const State&) {});
    ASSERT_TRUE(settledOn(std::nullopt));
    server.on("user", "findSelf", testing_support::Response::error(500, "ServerException", {{"message", "down"}}));
    // Has to exist before the sign-in, or the line would be written before anything captures it.
    testing_support::CapturedLog log;
    signIn(kUserA, QStringLiteral("tok-a"));
    ASSERT_TRUE(waitUntil([&] { return userState().hasError(); }));
    EXPECT_EQ(log.linesStartingWith(QStringLiteral("UserState listener error: ")).size(), 1);
    // An error gives no answer about roles, which differs from false: false is the answer for a
    // loaded user without a role, such as B.
    EXPECT_EQ(app::router::userHasAnyRole(userState()), std::nullopt);
}

TEST_F(AccountSessionTest, AddUserRegistersTheRoleAndReloadsThroughTheSession) {
    auto subscription = container->listen(userStateProvider, [](const State&) {});
    signIn(kUserB, QStringLiteral("tok-b"));
    ASSERT_TRUE(settledOn(kUserB));
    EXPECT_EQ(app::router::userHasAnyRole(userState()), false);
    auto notifier = container->read(userStateProvider.notifier());
    const QDateTime birth(QDate(2015, 3, 2), QTime(0, 0), Qt::LocalTime);
    awaitTask(notifier->addUser({.isAuthor = false,
                                 .isGuardianConsented = true,
                                 .agreementVersion = QStringLiteral("2026-09-04"),
                                 .selfReportedBirthDate = birth}));
    // The role must show as soon as the addUser task ends. The reload that follows is awaited
    // further down.
    EXPECT_EQ(app::router::userHasAnyRole(userState()), true);
    ASSERT_EQ(model.addUserCalls().size(), 1u);
    const auto& args = model.addUserCalls()[0];
    std::vector<std::string> keys;
    for (const auto& [key, value] : args.items()) keys.push_back(key);
    // Comparing the whole list checks the order of the keys as well, and that arguments the caller
    // left out are still sent; the two checked below go as null.
    EXPECT_EQ(keys, (std::vector<std::string>{"isAuthor", "initialAuthorId", "inviteCode", "utmSource", "utmCampaign",
                                              "utmContent", "schoolTag", "teacherTag", "selfReportedBirthDate",
                                              "isGuardianConsented", "agreementVersion"}));
    EXPECT_TRUE(args["initialAuthorId"].is_null());
    EXPECT_TRUE(args["inviteCode"].is_null());
    EXPECT_EQ(args["isGuardianConsented"], true);
    // QDateTime compares moments and not zones, so this holds wherever the test runs. At UTC+8,
    // for example, local midnight of 2 March is 16:00 UTC on 1 March, and both sides name that
    // moment.
    EXPECT_EQ(protocol::Timestamp::parse(QString::fromStdString(args["selfReportedBirthDate"].get<std::string>()))
                  .toDateTime(),
              birth.toUTC());
    // The session was read again, which reloads the record.
    ASSERT_TRUE(waitUntil([&] { return callsOf("user", "findSelf") == 2u && !userState().isLoading(); }));
    EXPECT_EQ(app::router::userHasAnyRole(userState()), true);

    // A failed call puts the state back and reaches the caller.
    const State before = userState();
    // The state kept in `before` is a settled one, thanks to the wait for the second findSelf.
    // Taken during a reload it would differ from the later state for a reason that has nothing to
    // do with addUser.
    server.on("user", "addUser", testing_support::Response::error(500, "ServerException", {{"message", "no"}}));
    EXPECT_THROW(awaitTask(notifier->addUser({.isAuthor = true})), platform::Failure);
    EXPECT_EQ(userState(), before);
}

// --- Auth gate ---

class AccountAuthGateTest : public AccountSessionTest {
protected:
    // Tests compare its three fields in the order phoneBound, checking, revision. The revision
    // goes up by one with each published state, so an unchanged revision means that nothing was
    // published.
    AuthGateState gate() { return container->read(authGateProvider); }
    std::shared_ptr<AuthGate> gateNotifier() { return container->read(authGateProvider.notifier()); }
};

TEST_F(AccountAuthGateTest, GoesFromCheckingToKnownAndKeepsItThroughAFailedRecheck) {
    std::vector<AuthGateState> seen;
    auto subscription = container->listen(authGateProvider, [&](const AuthGateState& next) { seen.push_back(next); });
    EXPECT_EQ(gate(), (AuthGateState{std::nullopt, false, 0}));

    signIn(kUserA, QStringLiteral("tok-a"));
    EXPECT_EQ(gate(), (AuthGateState{std::nullopt, true, 1}));
    ASSERT_TRUE(waitUntil([&] { return !gate().checking; }));
    EXPECT_EQ(gate(), (AuthGateState{true, false, 2}));
    ASSERT_EQ(callsOf("phoneBind", "isPhoneBound"), 1u);
    EXPECT_EQ(server.requestsTo("phoneBind", "isPhoneBound")[0].authorization(), "Bearer tok-a");

    // From here the check fails for A. The gate must keep the answer it had, so phoneBound stays
    // true at revisions 3 and 4 instead of falling back to none.
    model.userOfToken(QStringLiteral("tok-a"))->phoneCheckFails = true;
    auto recheck = gateNotifier()->forceRefresh();
    // The checking state is out before the task is awaited, as forceRefresh runs up to its call at
    // once.
    EXPECT_EQ(gate(), (AuthGateState{true, true, 3}));
    awaitTask(std::move(recheck));
    EXPECT_EQ(gate(), (AuthGateState{true, false, 4}));

    signOut();
    EXPECT_EQ(gate(), (AuthGateState{std::nullopt, false, 5}));
    // Revisions 1 to 5 were delivered once each. The initial state with revision 0 is not among
    // them, because the listener hears of changes only.
    EXPECT_EQ(seen.size(), 5u);
}

TEST_F(AccountAuthGateTest, ATokenRefreshWithTheSameAnswerPublishesNothing) {
    auto subscription = container->listen(authGateProvider, [](const AuthGateState&) {});
    signIn(kUserA, QStringLiteral("tok-a"));
    ASSERT_TRUE(waitUntil([&] { return !gate().checking; }));
    const int revision = gate().revision;
    signIn(kUserA, QStringLiteral("tok-a2"));
    // The recheck is silent, so `checking` cannot tell when it runs. The test waits for the second
    // request to be made instead, and then for its answer.
    ASSERT_TRUE(waitUntil([&] { return callsOf("phoneBind", "isPhoneBound") == 2u; }));
    answerCallsDueWithin(0ms);  // the second answer is in and taken
    EXPECT_EQ(gate().revision, revision);
    EXPECT_EQ(gate().phoneBound, true);
}

TEST_F(AccountAuthGateTest, StopsAtTheTimeLimitOnTheInjectedClock) {
    useVirtualClock();
    model.userOfToken(QStringLiteral("tok-a"))->phoneCheckDelay = 20s;  // answers long after the limit
    auto subscription = container->listen(authGateProvider, [](const AuthGateState&) {});
    signIn(kUserA, QStringLiteral("tok-a"));
    // The check must be under way before the clock moves, so that its time limit counts from the
    // virtual start.
    ASSERT_TRUE(server.waitForRequests(1));
    // One millisecond short of the limit of 10 seconds the check still runs; the next step ends
    // it. With no earlier answer to keep, the gate ends on none at revision 2.
    clock.advance(9'999ms);
    EXPECT_TRUE(gate().checking);
    clock.advance(1ms);
    ASSERT_TRUE(waitUntil([&] { return !gate().checking; }));
    EXPECT_EQ(gate(), (AuthGateState{std::nullopt, false, 2}));
    // The clock stands at 10 s, so another 10 s reaches the 20 s at which the answer is due.
    answerCallsDueWithin(10s);  // the late answer is dropped
    EXPECT_EQ(gate(), (AuthGateState{std::nullopt, false, 2}));
}

TEST_F(AccountAuthGateTest, ASwitchDuringACheckPublishesOnlyTheNewUsersAnswer) {
    useVirtualClock();
    model.userOfToken(QStringLiteral("tok-a"))->phoneCheckDelay = 500ms;
    // B's answer waits on the clock too, so that nothing but A's comes in
    // while the clock is moved on for A.
    model.userOfToken(QStringLiteral("tok-b"))->phoneCheckDelay = 500ms;
    std::vector<AuthGateState> seen;
    auto subscription = container->listen(authGateProvider, [&](const AuthGateState& next) { seen.push_back(next); });
    signIn(kUserA, QStringLiteral("tok-a"));
    ASSERT_TRUE(server.waitForRequests(1));
    signIn(kUserB, QStringLiteral("tok-b"));
    // A's check is still open, but the gate already speaks for B, whose answer is not known yet.
    EXPECT_EQ(gate().phoneBound, std::nullopt);
    EXPECT_TRUE(gate().checking);
    // The new user's check waits for the running one: A's late answer comes
    // first and changes nothing.
    answerCallsDueWithin(500ms);
    EXPECT_TRUE(gate().checking);
    // B's request goes out only after A's has ended, so its delay starts later than A's. The
    // helper moves the clock on once that request is waiting.
    ASSERT_TRUE(waitAnsweringDelayedCalls(
        [&] { return callsOf("phoneBind", "isPhoneBound") == 2u && !gate().checking; }, 500ms));
    EXPECT_EQ(gate().phoneBound, false);
    // A has a phone, so an answer of A's that got through would show as true here. B's own answer
    // is false.
    for (const auto& state : seen) EXPECT_NE(state.phoneBound, std::optional<bool>(true));
    EXPECT_EQ(server.requestsTo("phoneBind", "isPhoneBound")[1].authorization(), "Bearer tok-b");
}

TEST_F(AccountAuthGateTest, RequestsDuringACheckAreAbsorbedUnlessTheUserChanged) {
    useVirtualClock();
    model.userOfToken(QStringLiteral("tok-a"))->phoneCheckDelay = 300ms;
    auto subscription = container->listen(authGateProvider, [](const AuthGateState&) {});
    signIn(kUserA, QStringLiteral("tok-a"));
    ASSERT_TRUE(server.waitForRequests(1));
    const int revision = gate().revision;
    // Neither call may send a second request or publish a state, not even the forced one, since a
    // check for the same user is already running.
    auto unforced = gateNotifier()->refresh();
    auto forced = gateNotifier()->forceRefresh();
    EXPECT_EQ(gate().revision, revision);  // (none, checking) already
    clock.advance(300ms);
    awaitTask(std::move(unforced));
    awaitTask(std::move(forced));
    EXPECT_EQ(gate(), (AuthGateState{true, false, revision + 1}));
    EXPECT_EQ(callsOf("phoneBind", "isPhoneBound"), 1u);

    // A forced refresh with nothing running asks again and passes through
    // (known, checking).
    std::vector<AuthGateState> seen;
    // A second listener with a list of its own, so that the states of the first check do not count
    // among the two expected.
    auto more = container->listen(authGateProvider, [&](const AuthGateState& next) { seen.push_back(next); });
    auto again = gateNotifier()->forceRefresh();
    // The request must be at the server before the clock moves. Otherwise its delay would start
    // after the step, and the await below would wait for a clock that nobody moves.
    ASSERT_TRUE(server.waitForRequests(2));
    clock.advance(300ms);
    awaitTask(std::move(again));
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0], (AuthGateState{true, true, revision + 2}));
    EXPECT_EQ(seen[1], (AuthGateState{true, false, revision + 3}));
    EXPECT_EQ(callsOf("phoneBind", "isPhoneBound"), 2u);
}

// Session changes in quick succession, each overtaking the one before: both
// states end on the last user's answers, and nothing fails on the way.
TEST_F(AccountAuthGateTest, QuickSessionChangesEndOnTheLastUsersAnswers) {
    useVirtualClock();
    model.userOfToken(QStringLiteral("tok-a"))->findSelfDelay = 200ms;
    model.userOfToken(QStringLiteral("tok-a"))->phoneCheckDelay = 200ms;
    std::vector<State> users;
    auto watchUser = container->listen(userStateProvider, [&](const State& next) { users.push_back(next); });
    auto watchGate = container->listen(authGateProvider, [](const AuthGateState&) {});
    // No waits between these changes, so each one can meet the work of the one before still open.
    // Only A's answers are delayed; B's could come in ahead of them.
    signIn(kUserA, QStringLiteral("tok-a"));
    signIn(kUserB, QStringLiteral("tok-b"));
    signIn(kUserA, QStringLiteral("tok-a"));
    signOut();
    signIn(kUserB, QStringLiteral("tok-b"));
    // has_value is needed besides `checking`, because the signed-out gate is not checking either
    // and would end the wait too early.
    ASSERT_TRUE(
        waitAnsweringDelayedCalls([&] { return !gate().checking && gate().phoneBound.has_value(); }, 200ms));
    ASSERT_TRUE(settledOn(kUserB));
    answerCallsDueWithin(200ms);  // every slower answer for A has come and gone
    EXPECT_EQ(gate().phoneBound, false);
    EXPECT_FALSE(gate().checking);
    EXPECT_EQ(userAuthId(), kUserB);
    for (const auto& state : users) EXPECT_FALSE(state.hasError());
}

// --- Device sign-out ---

TEST_F(AccountSessionTest, SignOutThisDeviceAnswersAndClearsTheSessionEitherWay) {
    // The task's result is the server's answer, while the session and its stored values are
    // cleared whatever that answer is.
    signIn(kUserA, QStringLiteral("tok-a"));
    EXPECT_TRUE(awaitTask(signOutThisDevice(session())));
    EXPECT_FALSE(session().isSignedIn());
    EXPECT_TRUE(model.signedOutTokens().contains(QStringLiteral("tok-a")));
    EXPECT_TRUE(secure->values().isEmpty());

    // A token the server no longer takes: the server says no, the device
    // still signs out.
    signIn(kUserA, QStringLiteral("tok-a"));
    EXPECT_FALSE(awaitTask(signOutThisDevice(session())));
    EXPECT_FALSE(session().isSignedIn());
    EXPECT_TRUE(secure->values().isEmpty());
}

// --- What start-up registers ---

TEST_F(AccountSessionTest, InstalledPartsServeTheCrashUploadTheGuardAndTheRedirect) {
    // Registers process-wide objects, which is why the test ends by setting three of them back to
    // null.
    installAccountCore();
    EXPECT_EQ(app::crash::agreementConsentStore(), &AgreementConsentStore::instance());
    ASSERT_TRUE(app::server::savedAccountsBinding());
    // Before the run's client is there, the guard's calls change nothing.
    EXPECT_FALSE(savedPhoneAccounts());
    EXPECT_FALSE(awaitTask(app::server::savedAccountsBinding()->bindMostRecentToAuthUser(kUserA)));
    // savedPhoneAccounts() gives an object only once this holder exists, so saving an account has
    // to come after it.
    const auto holder = app::state::createRootContainerHolder(app::config::AppConfig{}, *client);
    ASSERT_TRUE(savedPhoneAccounts());

    // The cache guard binds through the saved accounts installed here.
    awaitTask(savedPhoneAccounts()->save(QStringLiteral("13800000000"), QStringLiteral("pw"), true));
    // Signing in writes A's id beside the account saved last. The write can come after signIn
    // returns, hence the wait for the key.
    signIn(kUserA, QStringLiteral("tok-a"));
    ASSERT_TRUE(waitUntil([&] { return preferenceFile().contains("phone_acct:13800000000:auth_user_id"); }));
    EXPECT_EQ(preferenceFile()["phone_acct:13800000000:auth_user_id"], kUserA.toStdString());
    EXPECT_EQ(secure->values().value(QStringLiteral("phone_acct:13800000000:password")), "pw");

    // The redirect's reads answer from the states, and their notices fire.
    const auto status = app::router::signInStatus();
    ASSERT_TRUE(status);
    int notices = 0;
    // The listen calls need a Ref, which a provider gets while it is built. This provider exists
    // to supply one, and listening to it keeps both registrations in place.
    const platform::state::Provider<int> probe(QStringLiteral("probe"), [&](platform::state::Ref& ref) {
        status->listenAuthGate(ref, [&] { ++notices; });
        status->listenUserState(ref, [&] { ++notices; });
        return 0;
    });
    auto keep = container->listen(probe, [](int) {});
    const platform::state::Provider<std::optional<bool>> phone(
        QStringLiteral("phone"), [&](platform::state::Ref& ref) { return status->phoneBound(ref); });
    const platform::state::Provider<std::optional<bool>> role(
        QStringLiteral("role"), [&](platform::state::Ref& ref) { return status->userHasAnyRole(ref); });
    // Each turn drops the two cached values so that read builds them again from the current
    // states. A none or a false keeps the wait going.
    ASSERT_TRUE(waitUntil([&] {
        container->invalidate(phone);
        container->invalidate(role);
        return container->read(phone) == true && container->read(role) == true;
    }));
    EXPECT_GT(notices, 0);

    signOut();
    // Signing out clears the remember flag and removes the password although the account was saved
    // with both. The account's entry itself stays, so its flag can still be read.
    ASSERT_TRUE(waitUntil([&] { return !preferenceFile()["phone_acct:13800000000:remember"].get<bool>(); }));
    EXPECT_FALSE(secure->values().contains(QStringLiteral("phone_acct:13800000000:password")));
    // These registrations would otherwise carry over into the next test of the same process.
    app::router::registerSignInStatus(nullptr);
    app::crash::setAgreementConsentStore(nullptr);
    app::server::registerSavedAccountsBinding(nullptr);
}

}  // namespace
}  // namespace account
