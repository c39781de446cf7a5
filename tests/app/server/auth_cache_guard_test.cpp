/*
 * Checks the guard that ties the saved password to the signed-in user. Tests change the session,
 * the guard turns the changes into queued tasks, and RecordingBinding notes what those tasks ask
 * of the saved accounts; the notes and the captured log lines are then compared in order. settle()
 * waits until the guard is idle, so it comes before the checks except where a test looks at the
 * queue halfway.
 */
#include "server_fixture.h"

#include "app/server/auth_cache_guard.h"
#include "app/server/saved_accounts_binding.h"
#include "platform/async/completion.h"
#include "support/server/captured_log.h"

#include <QTest>

using namespace std::chrono_literals;
using app::server::AuthCacheGuard;
using server_testing::kUserA;
using server_testing::kUserB;
using server_testing::makeGrant;

namespace {

// The saved accounts as a test sees them: every operation recorded in the
// order it ran, each able to wait for the test or to fail.
class RecordingBinding final : public app::server::SavedAccountsBinding {
public:
    QCoro::Task<bool> bindMostRecentToAuthUser(QString authUserId) override {
        operations << "bind " + authUserId;
        // Recorded first, so a failed bind is in the list too. Thrown inside a coroutine, the
        // error reaches the guard when it awaits the task, not at the call.
        if (failBind) throw platform::StateError(QStringLiteral("bind broke"));
        co_return bindAnswer;
    }
    QCoro::Task<> forgetMostRecentPassword() override {
        operations << QStringLiteral("forget started");
        // With holdForget set, the task stops between its two records until the test completes
        // release. Anything the guard started meanwhile would show up between them.
        if (holdForget) co_await release.wait();
        operations << QStringLiteral("forget ended");
    }

    QStringList operations;
    bool bindAnswer = true;
    bool failBind = false;
    bool holdForget = false;
    platform::async::Completion release;
};

class CacheGuard : public server_testing::ServerClientTest {
protected:
    void SetUp() override {
        app::server::registerSavedAccountsBinding(binding);
        ServerClientTest::SetUp();
    }
    void TearDown() override { app::server::registerSavedAccountsBinding(nullptr); }

    AuthCacheGuard& guard() { return *client->session().cacheGuard; }
    void settle() { testing_support::awaitTask(guard().idle()); }

    std::shared_ptr<RecordingBinding> binding = std::make_shared<RecordingBinding>();
    const QString a = kUserA.toString();
    const QString b = kUserB.toString();
};

TEST_F(CacheGuard, KeepsItsOrderOverARecordedSequenceOfSessionChanges) {
    testing_support::CapturedLog log;
    signIn(makeGrant("a-1", "r-1", 3600s, kUserA));        // sign-in from signed out
    signIn(makeGrant("a-2", "r-2", 3600s, kUserA));        // a refresh of the same user
    signIn(makeGrant("b-1", "r-3", 3600s, kUserB));        // another user, without a sign-out
    testing_support::awaitTask(session().updateSignedInUser(nullptr));  // sign-out
    testing_support::awaitTask(session().updateSignedInUser(nullptr));  // nothing more to forget
    signIn(makeGrant("a-3", "r-4", 3600s, kUserA));
    settle();

    // Step by step: the first sign-in binds a; the refresh binds a again and forgets nothing; the
    // change to b forgets, then binds b; the sign-out only forgets; the second sign-out does
    // nothing; the last sign-in binds a without a forget, as nobody was signed in before it.
    EXPECT_EQ(binding->operations, (QStringList{"bind " + a, "bind " + a, "forget started", "forget ended", "bind " + b,
                                                "forget started", "forget ended", "bind " + a}));
    EXPECT_EQ(log.linesStartingWith(QStringLiteral("[AuthCacheGuard]")),
              (QStringList{
                  "[AuthCacheGuard] password cache bound to authUserId=" + a,
                  "[AuthCacheGuard] password cache bound to authUserId=" + a,
                  "[AuthCacheGuard] account switched: " + a + " -> " + b + ", password cache cleared.",
                  "[AuthCacheGuard] password cache bound to authUserId=" + b,
                  "[AuthCacheGuard] account switched: " + b + " -> null, password cache cleared.",
                  "[AuthCacheGuard] password cache bound to authUserId=" + a,
              }));
    EXPECT_EQ(guard().lastAuthUserId(), a);
}

TEST_F(CacheGuard, RunsOneTaskAtATimeSoTheForgetEndsBeforeTheNextBind) {
    signIn(makeGrant("a-1", "r-1", 3600s, kUserA));
    settle();
    // Drops the first "bind" record, so the lists below start at the change to b.
    binding->operations.clear();
    binding->holdForget = true;
    signIn(makeGrant("b-1", "r-2", 3600s, kUserB));
    // Gives the event loop 20 ms in which a bind that did not wait its turn would be recorded.
    QTest::qWait(20);
    EXPECT_EQ(binding->operations, QStringList{"forget started"});
    binding->release.complete();
    settle();
    EXPECT_EQ(binding->operations, (QStringList{"forget started", "forget ended", "bind " + b}));
}

TEST_F(CacheGuard, AFailedTaskIsLoggedAndTheQueueGoesOn) {
    binding->failBind = true;
    testing_support::CapturedLog log;
    signIn(makeGrant("a-1", "r-1", 3600s, kUserA));
    testing_support::awaitTask(session().updateSignedInUser(nullptr));
    settle();
    // The failed bind appears once, so it is not tried again, and the forget of the sign-out still
    // runs after it.
    EXPECT_EQ(binding->operations, (QStringList{"bind " + a, "forget started", "forget ended"}));
    const auto failed = log.linesStartingWith(QStringLiteral("[AuthCacheGuard] guard task failed: "));
    ASSERT_EQ(failed.size(), 1);
    EXPECT_EQ(failed[0], QStringLiteral("[AuthCacheGuard] guard task failed: Bad state: bind broke"));
    const int at = log.lines().indexOf(failed[0]);
    // The line after the message must be the first frame of a stack trace. value() gives an empty
    // string past the end, so a missing line fails the check and does not crash.
    EXPECT_TRUE(log.lines().value(at + 1).startsWith(QStringLiteral("#0 ")));
    EXPECT_TRUE(log.contains("[AuthCacheGuard] account switched: " + a + " -> null, password cache cleared."));
}

TEST_F(CacheGuard, BindsAtStartOnlyWhenASessionIsAlreadyHeld) {
    // createServerClient attached its guard while signed out: no initial bind.
    settle();
    EXPECT_TRUE(binding->operations.isEmpty());

    signIn(makeGrant("a-1", "r-1", 3600s, kUserA));
    settle();
    binding->operations.clear();
    testing_support::CapturedLog log;
    // A second guard on the same client, which now holds a session. Comparing the whole log shows
    // that the first guard adds no line of its own.
    const auto second = AuthCacheGuard::attach(*client);
    testing_support::awaitTask(second->idle());
    EXPECT_EQ(binding->operations, QStringList{"bind " + a});
    EXPECT_EQ(log.lines(), QStringList{"[AuthCacheGuard] initial bind applied for authUserId=" + a});
}

TEST_F(CacheGuard, ABindThatFindsNothingToBindWritesNoLine) {
    // The bind runs and is recorded but answers false, and the "bound" line depends on that
    // answer.
    binding->bindAnswer = false;
    testing_support::CapturedLog log;
    signIn(makeGrant("a-1", "r-1", 3600s, kUserA));
    settle();
    EXPECT_EQ(binding->operations, QStringList{"bind " + a});
    EXPECT_TRUE(log.linesStartingWith(QStringLiteral("[AuthCacheGuard]")).isEmpty());
}

TEST_F(CacheGuard, WithoutSavedAccountsNothingBindsAndTheSwitchIsStillLogged) {
    // Taken away after SetUp() has made the client and its guard, and still effective: the guard
    // looks the binding up when it needs it, not once when it is attached.
    app::server::registerSavedAccountsBinding(nullptr);
    testing_support::CapturedLog log;
    signIn(makeGrant("a-1", "r-1", 3600s, kUserA));
    testing_support::awaitTask(session().updateSignedInUser(nullptr));
    settle();
    EXPECT_EQ(log.linesStartingWith(QStringLiteral("[AuthCacheGuard]")),
              QStringList{"[AuthCacheGuard] account switched: " + a + " -> null, password cache cleared."});
}

}  // namespace
