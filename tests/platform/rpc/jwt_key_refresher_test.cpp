/*
 * Checks when JwtKeyRefresher renews a grant, what it stores, and what it reports when the
 * endpoint refuses. The refresher reaches the outside through three callbacks: one reads the
 * fixture's current grant, one stores a new grant there, and one gives the scripted endpoint. Time
 * comes from a virtual clock set to kNow, so expiry is exact to the second. The endpoint records
 * each refresh token it receives, and most tests judge by that count whether a request was really
 * made.
 */
#include "platform/async/clock.h"
#include "platform/async/completion.h"
#include "platform/rpc/auth_endpoint_kinds.h"
#include "platform/rpc/jwt_key_refresher.h"
#include "platform/rpc/rpc_client.h"
#include "platform/rpc/rpc_exception.h"
#include "support/server/await_task.h"

#include <QTest>

#include <gtest/gtest.h>

#include <vector>

using namespace std::chrono_literals;
using platform::rpc::JwtKeyRefresher;
using platform::rpc::KeyRefreshOutcome;
using protocol::models::AuthGrant;

namespace {

using Grant = JwtKeyRefresher::Grant;

// In UTC, so the expiry arithmetic does not depend on the time zone of the machine.
const QDateTime kNow(QDate(2026, 5, 1), QTime(8, 0), Qt::UTC);

// The expiry counts from kNow, not from the clock's present time: 10 s gives 08:00:10 even after a
// test has moved the clock. A negative value gives a grant already expired, and nullopt one
// without an expiry.
Grant grantExpiringIn(std::optional<std::chrono::seconds> in, std::optional<QString> refreshToken = QStringLiteral("r1"),
                      QString token = QStringLiteral("a1")) {
    std::optional<protocol::Timestamp> expiresAt;
    if (in) expiresAt = protocol::Timestamp::fromDateTime(kNow.addSecs(in->count()));
    return AuthGrant::create({.authStrategy = QStringLiteral("jwt"), .token = std::move(token), .tokenExpiresAt = expiresAt, .refreshToken = std::move(refreshToken), .authUserId = protocol::Uuid(), .scopeNames = std::vector<QString>{}});
}

// The refresh endpoint as a test scripts it: each refresh waits until the
// test releases it, then answers `answer` or fails with `failure`.
class ScriptedRefreshEndpoint final : public platform::rpc::JwtRefreshEndpointKind {
public:
    explicit ScriptedRefreshEndpoint(platform::rpc::RpcClient& client)
        : JwtRefreshEndpointKind(client, QStringLiteral("jwtRefresh")) {}

    // Read before the first suspension, while the caller's text is alive.
    QCoro::Task<Grant> refreshAccessToken(const QString& refreshToken) const override {
        // Recorded before the wait, so a held or failing refresh is counted too.
        tokensSent.push_back(refreshToken);
        if (holdAnswers) co_await release.wait();
        if (failureStatus) throw platform::rpc::RpcException(*failureStatus, QStringLiteral("refused"));
        co_return Grant(answer);  // a copy: clang 14 moves a member named in co_return
    }

    // Callers are const, as the generated ones are; the script is the test's.
    mutable std::vector<QString> tokensSent;
    // Its tokens differ from the defaults r1 and a1, which lets a test tell a renewed grant from
    // the old one.
    Grant answer = grantExpiringIn(3600s, QStringLiteral("r2"), QStringLiteral("a2"));
    std::optional<int> failureStatus;
    bool holdAnswers = false;
    mutable platform::async::Completion release;
};

class JwtRefresh : public ::testing::Test {
protected:
    // The override is built from the clock, so the clock must stay declared before it.
    JwtRefresh() : useClock(clock), endpoint(client) { clock.setCurrentDateTime(kNow); }

    KeyRefreshOutcome refresh(bool force) { return testing_support::awaitTask(refresher.refresh(force)); }

    platform::async::VirtualClock clock;
    platform::async::ClockOverride useClock;
    // The scripted endpoint answers by itself and never uses this client, so no request goes to
    // the address.
    platform::rpc::RpcClient client{QStringLiteral("http://127.0.0.1:1/")};
    ScriptedRefreshEndpoint endpoint;
    Grant current;
    int stored = 0;
    // Storing replaces the grant that the first callback reads, so the refresher sees its own
    // result on its next call.
    JwtKeyRefresher refresher{[this] { return current; },
                              [this](Grant grant) -> QCoro::Task<> {
                                  ++stored;
                                  current = std::move(grant);
                                  co_return;
                              },
                              [this]() -> platform::rpc::JwtRefreshEndpointKind& { return endpoint; }};
};

// The limit is strict: with exactly 30 s left the key is kept, with 29 s it is renewed. Forcing
// overrides the expiry check but cannot make up for a missing refresh token.
TEST_F(JwtRefresh, RefreshesOnlyWithARefreshTokenAndWhenForcedOrWithinThirtySeconds) {
    struct Case {
        const char* name;
        Grant grant;
        bool force;
        KeyRefreshOutcome outcome;
    };
    const std::vector<Case> cases = {
        {"signed out", nullptr, true, KeyRefreshOutcome::skipped},
        {"no refresh token, forced", grantExpiringIn(5s, std::nullopt), true, KeyRefreshOutcome::skipped},
        {"empty refresh token", grantExpiringIn(5s, QString()), false, KeyRefreshOutcome::skipped},
        {"no expiry", grantExpiringIn(std::nullopt), false, KeyRefreshOutcome::skipped},
        {"31 s ahead", grantExpiringIn(31s), false, KeyRefreshOutcome::skipped},
        {"30 s ahead", grantExpiringIn(30s), false, KeyRefreshOutcome::skipped},
        {"29 s ahead", grantExpiringIn(29s), false, KeyRefreshOutcome::success},
        {"expired", grantExpiringIn(-60s), false, KeyRefreshOutcome::success},
        {"no expiry, forced", grantExpiringIn(std::nullopt), true, KeyRefreshOutcome::success},
        {"far ahead, forced", grantExpiringIn(3600s), true, KeyRefreshOutcome::success},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        current = c.grant;
        // The list of sent tokens grows over all cases, so each case counts only what it added:
        // one for a success, none for a skip.
        const auto sentBefore = endpoint.tokensSent.size();
        EXPECT_EQ(refresh(c.force), c.outcome);
        EXPECT_EQ(endpoint.tokensSent.size() - sentBefore, c.outcome == KeyRefreshOutcome::success ? 1u : 0u);
    }
}

TEST_F(JwtRefresh, SuccessStoresTheNewGrantSentWithTheRefreshToken) {
    current = grantExpiringIn(10s);
    EXPECT_EQ(refresh(false), KeyRefreshOutcome::success);
    EXPECT_EQ(endpoint.tokensSent, std::vector<QString>{QStringLiteral("r1")});
    EXPECT_EQ(stored, 1);
    EXPECT_EQ(current->token(), QStringLiteral("a2"));
}

TEST_F(JwtRefresh, ConcurrentRequestsShareOneRefresh) {
    current = grantExpiringIn(10s);
    endpoint.holdAnswers = true;
    std::vector<QCoro::Task<KeyRefreshOutcome>> waiting;
    // Even turns force and odd ones do not, so forced requests join the running refresh as well.
    // The tasks start when they are called, which is why the refresher is already busy before one
    // is awaited.
    for (int i = 0; i < 20; ++i) waiting.push_back(refresher.refresh(i % 2 == 0));
    EXPECT_TRUE(refresher.isRefreshing());
    endpoint.release.complete();
    for (auto& task : waiting) EXPECT_EQ(testing_support::awaitTask(std::move(task)), KeyRefreshOutcome::success);
    EXPECT_EQ(endpoint.tokensSent.size(), 1u);
    EXPECT_EQ(stored, 1);
    EXPECT_FALSE(refresher.isRefreshing());
}

// The second unforced call repeats the refusal without asking, so the count stays at 1; the forced
// one asks again and makes it 2. The refusal belongs to access token a1, so a grant with a9 is
// free to try.
TEST_F(JwtRefresh, ARefusalIsRememberedForItsAccessTokenUntilForced) {
    current = grantExpiringIn(10s);
    endpoint.failureStatus = 401;
    EXPECT_EQ(refresh(false), KeyRefreshOutcome::failedUnauthorized);
    EXPECT_EQ(refresh(false), KeyRefreshOutcome::failedUnauthorized);
    EXPECT_EQ(endpoint.tokensSent.size(), 1u);
    EXPECT_EQ(refresh(true), KeyRefreshOutcome::failedUnauthorized);
    EXPECT_EQ(endpoint.tokensSent.size(), 2u);

    // Another access token is asked about again.
    current = grantExpiringIn(10s, QStringLiteral("r9"), QStringLiteral("a9"));
    endpoint.failureStatus.reset();
    EXPECT_EQ(refresh(false), KeyRefreshOutcome::success);
    EXPECT_EQ(stored, 1);
}

TEST_F(JwtRefresh, AnyOtherFailureIsFailedOtherAndChangesNothing) {
    const auto before = grantExpiringIn(10s);
    current = before;
    for (const int status : {-1, 400, 403, 500}) {
        endpoint.failureStatus = status;
        EXPECT_EQ(refresh(false), KeyRefreshOutcome::failedOther) << status;
    }
    EXPECT_EQ(current, before);
    EXPECT_EQ(stored, 0);
}

TEST_F(JwtRefresh, TheHeaderRenewsAKeyAboutToRunOut) {
    current = grantExpiringIn(3600s);
    EXPECT_EQ(testing_support::awaitTask(refresher.authorizationHeader()), QStringLiteral("Bearer a1"));
    EXPECT_TRUE(endpoint.tokensSent.empty());

    // Leaves 20 s of the 3600, under the 30 s limit, so the header call refreshes first and
    // already carries the new token. The scripted answer expires at the same moment as the old
    // grant, yet one call refreshes just once.
    clock.setCurrentDateTime(kNow.addSecs(3600 - 20));
    EXPECT_EQ(testing_support::awaitTask(refresher.authorizationHeader()), QStringLiteral("Bearer a2"));
    EXPECT_EQ(endpoint.tokensSent.size(), 1u);

    current = nullptr;
    EXPECT_EQ(testing_support::awaitTask(refresher.authorizationHeader()), std::nullopt);
}

}  // namespace
