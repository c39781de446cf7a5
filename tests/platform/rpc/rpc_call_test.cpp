/*
 * Runs an RpcClient against a local TestServer and checks what goes over the wire and what comes
 * back: the request body and headers, result decoding, errors, the time limit and the repeat after
 * a 401. A test registers an answer with server.on, makes the call, then reads the requests the
 * server recorded. The client takes its authorization header from the fake key provider, so
 * changing that provider's fields between calls changes what is sent next. The time limit tests
 * install a virtual clock before they start a call and move it by hand.
 */
#include "test_clients.h"
#include "platform/async/clock.h"
#include "platform/json/json.h"
#include "platform/rpc/rpc_client.h"
#include "platform/rpc/rpc_exception.h"
#include "platform/rpc/rpc_transport.h"
#include "protocol/error_record_failure.h"
#include "protocol/models/auth_core_module.h"
#include "protocol/models/sms_core_module.h"
#include "protocol/protocol_errors.h"
#include "support/server/await_task.h"
#include "support/server/captured_log.h"
#include "support/server/record_responses.h"
#include "support/server/rpc_failure.h"
#include "support/server/test_server.h"

#include <QTest>

#include <gtest/gtest.h>

#include <optional>
#include <vector>

using namespace std::chrono_literals;
using platform::json::Json;
using platform::rpc::CallArguments;
using platform::rpc::KeyRefreshOutcome;
using platform::rpc::RpcClient;
using platform::rpc::RpcException;
using testing_support::RecordedRequest;
using testing_support::Response;
using testing_support::TestServer;

namespace {

using TestClient = rpc_testing::OpenEndpointClient;

class RpcCalls : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure here makes gtest skip the test body, so no test runs against a server
        // that is not listening.
        ASSERT_TRUE(server.listen());
        client.emplace(server.url().toString());
        // The client is given only a pointer, so keys has to stay alive as long as the client may
        // ask for a header.
        client->setAuthKeyProvider(&keys);
    }

    // Blocks until the answer is in and lets the call's exception through, which is what the
    // EXPECT_THROW checks rely on. Tests that must act while a call is still out use client->call
    // directly and await the task later.
    template <class T>
    auto call(const QString& endpoint, const QString& method, CallArguments arguments = {}) {
        return testing_support::awaitTask(client->call<T>(endpoint, method, std::move(arguments)));
    }

    // Turns the expected failure into its status number, for tests that care about nothing else in
    // the error.
    int failureStatus(const QString& endpoint, const QString& method) {
        return testing_support::rpcFailureStatus(client->call<void>(endpoint, method));
    }

    TestServer server;
    rpc_testing::FakeKeyProvider keys;
    // Optional because the address is known only once the server listens. It is declared after
    // server and keys, so it is destroyed before them and never holds a dangling key provider.
    std::optional<TestClient> client;
};

// The names are out of alphabetical order, zeta first and alpha last, so a body that sorted its
// keys would not match.
TEST_F(RpcCalls, PostsTheNamedArgumentsInOrderWithNullsInPlaceAndTheMethodLast) {
    server.on("user", "addUser", Response::json(7));
    const auto id = protocol::Uuid::parse(QStringLiteral("5b0c3e6e-52a4-4a8b-9a7e-0c8a9f3b2d11"));
    // The time is given without fractions, while the body below carries it with milliseconds, as
    // 08:30:00.000Z.
    const auto at = protocol::Timestamp::parse(QStringLiteral("2026-05-01T08:30:00Z"));
    const auto answer = call<std::int64_t>("user", "addUser",
                                           CallArguments()
                                               .add("zeta", QStringLiteral("z"))
                                               .add("inviteCode", std::optional<QString>())
                                               .add("ownerId", id)
                                               .add("at", at)
                                               .add("reason", protocol::models::SmsLoginExceptionReason::expired)
                                               .add("alpha", std::int64_t{1}));
    EXPECT_EQ(answer, 7);
    // Fatal, because the next line indexes the first request.
    ASSERT_EQ(server.requests().size(), 1u);
    const auto request = server.requests()[0];
    EXPECT_EQ(request.httpMethod, QStringLiteral("POST"));
    EXPECT_EQ(request.contentType(), QByteArray("application/json; charset=utf-8"));
    // Compared as bytes and not as parsed JSON, since key order, the explicit null and the absence
    // of spaces are all part of the check.
    EXPECT_EQ(request.body,
              QByteArray(R"({"zeta":"z","inviteCode":null,"ownerId":"5b0c3e6e-52a4-4a8b-9a7e-0c8a9f3b2d11",)"
                         R"("at":"2026-05-01T08:30:00.000Z","reason":"expired","alpha":1,"method":"addUser"})"));
}

TEST_F(RpcCalls, AMethodWithoutParametersSendsAnEmptyMapAndAModuleEndpointItsPrefixedName) {
    server.on("auth_core.status", "isSignedIn", Response::json(true));
    EXPECT_TRUE(call<bool>("auth_core.status", "isSignedIn"));
    ASSERT_EQ(server.requests().size(), 1u);
    EXPECT_EQ(server.requests()[0].endpoint, QStringLiteral("auth_core.status"));
    EXPECT_EQ(server.requests()[0].body, QByteArray(R"({"method":"isSignedIn"})"));
}

TEST_F(RpcCalls, AppendsTheMissingSlashToTheServerAddress) {
    QString address = server.url().toString();
    // The server's own address ends in a slash; cutting it off gives the client the form it has to
    // complete.
    address.chop(1);
    TestClient bare(address);
    EXPECT_EQ(bare.serverAddress(), server.url().toString());
    server.on("health", "ping", Response::empty());
    // This client was given no key provider, and "health" is not the open endpoint, yet the call
    // still goes out.
    testing_support::awaitTask(bare.call<void>("health", "ping"));
    EXPECT_EQ(server.requests().size(), 1u);
}

TEST_F(RpcCalls, CarriesTheAuthorizationOnlyWhereTheRegistrySaysSo) {
    server.on("spectrum", "list", Response::empty());
    server.on("open", "banner", Response::empty());
    call<void>("spectrum", "list");
    call<void>("open", "banner");
    // With no header to hand out the call is not refused on the client's side; it is sent without
    // authorization, as the third request shows.
    keys.header.reset();  // signed out
    call<void>("spectrum", "list");

    ASSERT_EQ(server.requests().size(), 3u);
    EXPECT_EQ(server.requests()[0].authorization(), QByteArray("Bearer token-1"));
    EXPECT_FALSE(server.requests()[1].hasHeader("authorization"));
    EXPECT_FALSE(server.requests()[2].hasHeader("authorization"));
}

TEST_F(RpcCalls, DecodesTheResultByItsDeclaredTypeAndNothingForAVoidMethod) {
    const auto grant = protocol::models::AuthGrant::create({.authStrategy = QStringLiteral("jwt"), .token = QStringLiteral("t"), .authUserId = protocol::Uuid::parse(QStringLiteral("5b0c3e6e-52a4-4a8b-9a7e-0c8a9f3b2d11")), .scopeNames = std::vector<QString>{}});
    server.on("jwtRefresh", "refreshAccessToken", testing_support::recordReply(grant));
    // The body is not valid JSON, so the void call below succeeds only if it leaves the body
    // undecoded.
    server.on("spectrum", "deleteSpectrum", Response::raw("ignored"));
    const auto decoded = call<protocol::models::AuthGrant>("jwtRefresh", "refreshAccessToken");
    ASSERT_TRUE(decoded);
    // The decoded record is a separate object, so the two are compared by their text.
    EXPECT_EQ(decoded->toString(), grant->toString());
    EXPECT_NO_THROW(call<void>("spectrum", "deleteSpectrum"));
}

// The first body cannot be parsed at all. The second is valid JSON but a string where an integer
// is declared, which gives the narrower TypeError.
TEST_F(RpcCalls, ASuccessfulBodyThatDoesNotFitFailsWithTheDecodingError) {
    server.on("a", "notJson", Response::raw("{oops"));
    server.on("a", "wrongKind", Response::json(Json("text")));
    EXPECT_THROW(call<std::int64_t>("a", "notJson"), platform::Failure);
    EXPECT_THROW(call<std::int64_t>("a", "wrongKind"), protocol::TypeError);
}

TEST_F(RpcCalls, AnErrorRecordInTheBodyIsRaisedAsItIs) {
    const auto refused =
        protocol::models::SmsLoginException::create({.reason = protocol::models::SmsLoginExceptionReason::expired});
    // The 400 carries a record of a declared error type, so the caller gets that record as an
    // ErrorRecordFailure in place of the client's RpcException.
    server.on("smsIdp", "verifyLoginCode", testing_support::errorReply(400, refused));
    try {
        call<void>("smsIdp", "verifyLoginCode");
        FAIL() << "no error";
    } catch (const protocol::ErrorRecordFailure& error) {
        const auto record = error.recordAs<protocol::models::SmsLoginException>();
        // Stops here if the record is of another type, before it is dereferenced.
        ASSERT_TRUE(record);
        EXPECT_EQ(record->reason(), protocol::models::SmsLoginExceptionReason::expired);
    }
}

TEST_F(RpcCalls, AnyOtherFailedAnswerRaisesTheClientsOwnErrorForItsStatus) {
    const auto grant = *protocol::models::AuthGrant::create({.authStrategy = QStringLiteral("jwt"), .token = QStringLiteral("t"), .authUserId = protocol::Uuid(), .scopeNames = std::vector<QString>{}});
    // One row for each way an answer can fail without a usable error record: no body, no JSON,
    // JSON of the wrong shape, an unknown error class, a record that is no error, and a status
    // without a text of its own.
    struct Case {
        const char* method;
        Response answer;
        int status;
        const char* text;
    };
    const std::vector<Case> cases = {
        {"empty400", Response::empty(400), 400, "Bad request"},
        {"notJson401", Response::raw("<html>", 401), 401, "Unauthorized"},
        {"array403", Response::json(Json::array({1}), 403), 403, "Forbidden"},
        {"unknownClass404", Response::error(404, "NoSuchRecord"), 404, "Not found"},
        {"notAnError500", testing_support::errorReply(500, grant), 500, "Internal server error"},
        {"other503", Response::empty(503), 503, "Unexpected status 503"},
    };
    // A successful refresh would make the client send the 401 row a second time; this outcome
    // leaves it at one request.
    keys.refreshOutcome = KeyRefreshOutcome::failedOther;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.method);
        server.on("x", c.method, c.answer);
        try {
            call<void>("x", c.method);
            // Not fatal, unlike FAIL, so the remaining rows still run.
            ADD_FAILURE() << "no error";
        } catch (const RpcException& error) {
            EXPECT_EQ(error.statusCode(), c.status);
            // The first row, for example, gives "Bad request from x.empty400".
            EXPECT_EQ(error.message(), QStringLiteral("%1 from x.%2").arg(QLatin1String(c.text), QLatin1String(c.method)));
        }
    }
}

TEST_F(RpcCalls, NoConnectionIsStatusMinusOne) {
    // Port 1 on the loopback address is expected to have no listener, so the connection is refused
    // at once. As no HTTP status exists then, the error carries -1.
    TestClient nowhere(QStringLiteral("http://127.0.0.1:1/"));
    try {
        testing_support::awaitTask(nowhere.call<void>("user", "findSelf"));
        FAIL() << "no error";
    } catch (const RpcException& error) {
        EXPECT_EQ(error.statusCode(), -1);
        EXPECT_EQ(error.message(), QStringLiteral("No answer from user.findSelf: connection refused"));
    }
}

TEST_F(RpcCalls, AConnectionDroppedMidCallIsMinusOneAndTheCallIsNeverSentTwice) {
    // The server has already received the request when it drops the connection, so sending it
    // again could create the order twice.
    server.on("payment", "createOrder", Response::drop());
    EXPECT_EQ(failureStatus("payment", "createOrder"), -1);
    // Qt's HTTP client would send the POST again on a new connection.
    QTest::qWait(300);
    EXPECT_EQ(server.requestsTo("payment", "createOrder").size(), 1u);
}

TEST_F(RpcCalls, AnAnswerAfterTwentySecondsIsDroppedAsMinusOne) {
    platform::async::VirtualClock clock;
    // Must be in place before the call starts, so that the call's limit is measured on the virtual
    // clock. Declared after clock, it is also destroyed first.
    platform::async::ClockOverride useClock(clock);
    server.on("slow", "call", Response::json(1).after(30s));
    auto pending = client->call<std::int64_t>("slow", "call");
    // Time moves only once the request has reached the server; otherwise the limit could run out
    // while still connecting.
    ASSERT_TRUE(server.waitForRequests(1));
    // 19,999 ms here and 1 ms below add up to exactly 20 s, well before the answer due after 30 s.
    clock.advance(19'999ms);
    // Real time, not virtual: it lets the event loop handle what the clock step set off.
    QTest::qWait(20);
    clock.advance(1ms);
    try {
        testing_support::awaitTask(std::move(pending));
        FAIL() << "no error";
    } catch (const RpcException& error) {
        EXPECT_EQ(error.statusCode(), -1);
        EXPECT_EQ(error.message(), QStringLiteral("No answer from slow.call: no answer within 20 s"));
    }
}

// On the virtual clock the first call starts at 0 s and the second at 10 s, so their limits fall
// at 20 s and 30 s.
TEST_F(RpcCalls, EachCallHasItsOwnTwentySecondsWhateverElseIsOut) {
    platform::async::VirtualClock clock;
    platform::async::ClockOverride useClock(clock);
    server.on("slow", "call", Response::json(1).after(120s));
    server.on("fast", "call", Response::json(2));
    auto first = client->call<std::int64_t>("slow", "call");
    ASSERT_TRUE(server.waitForRequests(1));
    clock.advance(10s);
    auto second = client->call<std::int64_t>("slow", "call");
    ASSERT_TRUE(server.waitForRequests(2));
    // A call that ends in time leaves the others' limits as they were.
    EXPECT_EQ(call<std::int64_t>("fast", "call"), 2);
    // Now at 20 s: the first call runs out, while the second has used only 10 s.
    clock.advance(10s);
    EXPECT_EQ(testing_support::rpcFailureStatus(std::move(first)), -1);
    // Now at 29 s, one second before the second call's limit. The short wait gives a wrong early
    // timeout the chance to show.
    clock.advance(9s);
    QTest::qWait(20);
    EXPECT_FALSE(second.isReady());
    clock.advance(1s);
    EXPECT_EQ(testing_support::rpcFailureStatus(std::move(second)), -1);
}

TEST_F(RpcCalls, AnUnauthorisedAnswerRefreshesAndRepeatsTheCallOnce) {
    // The answer depends on the key: token-1 is refused and token-2 accepted. The fake provider
    // switches from one to the other on refresh, so the value 3 can come only from the repeated
    // call.
    server.on("spectrum", "list", [](const RecordedRequest& request) {
        return request.authorization() == "Bearer token-2" ? Response::json(3) : Response::empty(401);
    });
    EXPECT_EQ(call<std::int64_t>("spectrum", "list"), 3);
    EXPECT_EQ(keys.refreshes, 1);
    const auto sent = server.requestsTo("spectrum", "list");
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].authorization(), QByteArray("Bearer token-1"));
    EXPECT_EQ(sent[1].authorization(), QByteArray("Bearer token-2"));
}

TEST_F(RpcCalls, NothingIsRepeatedWithoutANewKey) {
    server.on("spectrum", "list", Response::empty(401));
    server.on("open", "banner", Response::empty(401));
    for (const auto outcome : {KeyRefreshOutcome::failedUnauthorized, KeyRefreshOutcome::failedOther,
                               KeyRefreshOutcome::skipped}) {
        keys.refreshOutcome = outcome;
        EXPECT_EQ(failureStatus("spectrum", "list"), 401);
    }
    // Each of the three outcomes cost one request and one refresh, with no repeat.
    EXPECT_EQ(server.requestsTo("spectrum", "list").size(), 3u);
    EXPECT_EQ(keys.refreshes, 3);

    // A call without authorization has no key to renew.
    EXPECT_EQ(failureStatus("open", "banner"), 401);
    EXPECT_EQ(keys.refreshes, 3);

    // A repeat that is refused again is not repeated a second time.
    keys.refreshOutcome = KeyRefreshOutcome::success;
    EXPECT_EQ(failureStatus("spectrum", "list"), 401);
    // Three from the loop, plus the refused call and its single repeat.
    EXPECT_EQ(server.requestsTo("spectrum", "list").size(), 5u);
}

TEST_F(RpcCalls, ARefusalOfAKeyThatWasRenewedMeanwhileRepeatsWithoutAnotherRefresh) {
    // The first call's 401 arrives after another call already renewed the key.
    server.on("spectrum", "list", [this](const RecordedRequest& request) {
        if (request.authorization() == "Bearer token-2") return Response::json(1);
        keys.header = QStringLiteral("Bearer token-2");
        return Response::empty(401);
    });
    EXPECT_EQ(call<std::int64_t>("spectrum", "list"), 1);
    EXPECT_EQ(keys.refreshes, 0);
}

// A bare status is logged by the client; a refusal with an error record is
// left to the caller, whose report is the one line of that failure.
TEST_F(RpcCalls, LogLinesNameTheCallAndTheStatusOnly) {
    testing_support::CapturedLog log;
    server.on("user", "save", Response::empty(500));
    // The argument value is planted so that the last check can show it never reaches the log.
    EXPECT_THROW(call<void>("user", "save", CallArguments().add("password", QStringLiteral("arg-secret"))),
                 platform::Failure);
    EXPECT_TRUE(log.contains(QStringLiteral("[rpc] user.save failed: status 500")));
    server.on("smsIdp", "verifyLoginCode",
              testing_support::errorReply(400, *protocol::models::SmsLoginException::create({.reason = protocol::models::SmsLoginExceptionReason::invalid})));
    EXPECT_THROW(call<void>("smsIdp", "verifyLoginCode"), protocol::ErrorRecordFailure);
    // Counted after both calls: the bare 500 wrote the one line and the 400 with its error record
    // added none.
    EXPECT_EQ(log.lines().size(), 1);
    for (const char* secret : {"token-1", "arg-secret", "body-secret"}) EXPECT_FALSE(log.contains(QLatin1String(secret)));
}

}  // namespace
