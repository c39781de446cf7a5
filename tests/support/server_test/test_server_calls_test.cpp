/*
 * Checks TestServer's HTTP side by posting to it over loopback and comparing the answer with what
 * the server recorded. A test first says how a call is to be answered, with a script set by on()
 * or a handler in the endpoints() table, then posts and reads the result. A script is tried before
 * the table, and a call that neither answers gets a 404 but is recorded all the same. Delayed
 * answers follow the process-wide clock, which one test replaces with a virtual one.
 */
#include "platform/async/clock.h"
#include "support/server/test_server.h"
#include "support/server/wire_json.h"
#include "support/server_test/http_call.h"

#include <QElapsedTimer>
#include <QNetworkAccessManager>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

using namespace std::chrono_literals;
using testing_support::Json;
using testing_support::RecordedRequest;
using testing_support::Response;
using testing_support::TestServer;
using testing_support::client::HttpAnswer;

namespace {

// Gives each test its own listening server, so scripts and recorded requests do not carry over and
// a test can expect exact request counts.
class TestServerCalls : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(server.listen()); }

    // Plain joining works because the server's address ends in a slash, which the first test
    // checks.
    QUrl endpointUrl(const QString& endpoint) const { return QUrl(server.url().toString() + endpoint); }

    // Waits for the whole exchange. With a timeout above zero the client gives up after that much
    // real time, and the answer then holds an error and status -1.
    HttpAnswer call(const QString& endpoint, const QByteArray& body,
                    QList<QPair<QByteArray, QByteArray>> headers = {}, std::chrono::milliseconds timeout = {}) {
        return QCoro::waitFor(testing_support::client::post(&network, endpointUrl(endpoint), body, headers, timeout));
    }

    TestServer server;
    QNetworkAccessManager network;
};

TEST_F(TestServerCalls, ListensOnLoopbackWithAnAddressEndingInASlash) {
    EXPECT_EQ(server.url().host(), QStringLiteral("127.0.0.1"));
    EXPECT_TRUE(server.url().toString().endsWith(u'/'));
    EXPECT_EQ(server.url().port(), server.port());
    // HTTP and WebSocket share one port; the scheme and the path tell them apart.
    EXPECT_EQ(server.webSocketUrl().toString(),
              QStringLiteral("ws://127.0.0.1:%1/v1/websocket").arg(server.port()));

    // Both servers listen at the same time, so a fixed port would make the second listen() fail.
    TestServer other;
    ASSERT_TRUE(other.listen());
    EXPECT_NE(other.port(), server.port());
}

TEST_F(TestServerCalls, RecordsTheCallAsSentAndHandsItToTheHandler) {
    // Echoing the arguments shows in the answer what the handler was given, apart from what the
    // record says.
    server.on("module.endpoint", "doThing", [](const RecordedRequest& request) {
        return Response::json(Json{{"echo", request.args}});
    });
    // Built to catch a lossy parse: the keys are not in alphabetical order, one value is null, 2.0
    // must not turn into 2, and the method name comes last.
    const QByteArray body = R"({"zeta":1,"alpha":null,"nested":{"b":2.0,"a":[1]},"method":"doThing"})";

    const auto answer = call("module.endpoint", body, {{"Authorization", "Bearer token-1"}});

    EXPECT_EQ(answer.status, 200);
    // The echo has everything but "method", which is taken out of the arguments and recorded in a
    // field of its own.
    EXPECT_EQ(answer.body, QByteArray(R"({"echo":{"zeta":1,"alpha":null,"nested":{"b":2.0,"a":[1]}}})"));
    EXPECT_EQ(answer.contentType, QByteArray("application/json; charset=utf-8"));

    ASSERT_EQ(server.requests().size(), 1u);
    const auto request = server.requests().front();
    EXPECT_EQ(request.httpMethod, QStringLiteral("POST"));
    EXPECT_EQ(request.endpoint, QStringLiteral("module.endpoint"));
    EXPECT_EQ(request.method, QStringLiteral("doThing"));
    EXPECT_EQ(request.authorization(), QByteArray("Bearer token-1"));
    EXPECT_EQ(request.contentType(), QByteArray("application/json; charset=utf-8"));
    // The raw body is kept byte for byte, with "method" still in it, next to the parsed arguments.
    EXPECT_EQ(request.body, body);
    // Order and explicit nulls are what the framing promises, so they are what gets recorded.
    EXPECT_EQ(request.args.dump(), R"({"zeta":1,"alpha":null,"nested":{"b":2.0,"a":[1]}})");
    // Looks at the number's type as well as its text: a 2.0 read as an integer would be a
    // different value on the wire.
    EXPECT_TRUE(request.args["nested"]["b"].is_number_float());
}

TEST_F(TestServerCalls, TakesAndGivesBodiesLargerThanOneRead) {
    // 524288 characters, enough that the body cannot be expected to arrive in one piece. The
    // server has to go on reading until it is complete.
    const std::string text(512 * 1024, 'x');
    server.on("content", "save", [](const RecordedRequest& request) {
        return Response::json(Json{{"back", request.args["text"]}});
    });
    const auto answer = call("content", Json{{"text", text}, {"method", "save"}}.dump().c_str());
    ASSERT_EQ(answer.status, 200);
    // The 11 extra bytes are the wrapping {"back":"..."}: 9 before the text and 2 after it, 524299
    // in all.
    EXPECT_EQ(answer.body.size(), static_cast<qsizetype>(text.size() + 11));
    ASSERT_EQ(server.requests().size(), 1u);
    EXPECT_EQ(server.requests().front().args["text"].get<std::string>().size(), text.size());
}

// Runs through the ways to build a Response. json(), raw() and empty() answer 200 unless told
// otherwise, and raw() sends its text unchecked, so a test can hand the client broken JSON.
TEST_F(TestServerCalls, AnswersWithTheScriptedStatusAndBody) {
    struct Case {
        const char* name;
        Response response;
        int status;
        QByteArray body;
    };
    const Case cases[] = {
        {"record", Response::json(Json{{"__className__", "User"}, {"id", 7}}), 200, R"({"__className__":"User","id":7})"},
        {"bare value", Response::json(Json(true)), 200, "true"},
        {"no result", Response::empty(), 200, ""},
        {"server error", Response::error(400, "ServerException", Json{{"message", "不行"}}), 400,
         R"({"className":"ServerException","data":{"message":"不行"}})"},
        {"error without body", Response::empty(401), 401, ""},
        {"malformed body", Response::raw(R"({"id":)"), 200, R"({"id":)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The case's name doubles as the method name, so each case has its own script and no
        // earlier one can answer for it.
        server.on("user", c.name, c.response);
        const auto answer = call("user", Json{{"method", c.name}}.dump().c_str());
        EXPECT_EQ(answer.status, c.status);
        EXPECT_EQ(answer.body, c.body);
    }
}

TEST_F(TestServerCalls, ALaterScriptReplacesTheEarlierOne) {
    server.on("user", "get", Response::json(1));
    server.on("user", "get", Response::json(2));
    EXPECT_EQ(call("user", R"({"method":"get"})").body, QByteArray("2"));
}

TEST_F(TestServerCalls, TheEndpointTableHandsOverTheArgumentsDecodedAndRefusesWhatDoesNotDecode) {
    // Collects what the finishLogin handler receives. A call refused while decoding leaves no
    // entry, which the comparison at the end relies on.
    std::vector<std::pair<QString, std::optional<QString>>> seen;
    // A table handler gets typed arguments next to the raw request. The optional password may be
    // null or left out; the other arguments have to be there.
    server.endpoints().smsIdp.finishLogin = [&](const RecordedRequest&, const QString& loginToken, const QString&,
                                                const std::optional<QString>& password) {
        seen.emplace_back(loginToken, password);
        return Response::json(true);
    };
    // The handler takes a Uuid, so text that is not one has to be refused before the handler runs.
    server.endpoints().smsIdp.verifyLoginCode = [&](const RecordedRequest&, protocol::Uuid id, const QString&) {
        return Response::json(id.toString().toStdString());
    };
    // The refused bodies fail in three ways: loginToken is absent, it is a number instead of a
    // string, or the id is not a UUID.
    const struct {
        const char* body;
        int status;
    } cases[] = {
        {R"({"method":"finishLogin","loginToken":"t","phone":"p","password":null})", 200},
        // A nullable argument the client left out reads as null.
        {R"({"method":"finishLogin","loginToken":"u","phone":"p"})", 200},
        {R"({"method":"finishLogin","loginToken":"v","phone":"p","password":"pw"})", 200},
        {R"({"method":"finishLogin","phone":"p","password":null})", 400},
        {R"({"method":"finishLogin","loginToken":7,"phone":"p","password":null})", 400},
        {R"({"method":"verifyLoginCode","loginRequestId":"6f9619ff-8b86-4d11-b42d-00c04fc964ff","verificationCode":"1"})", 200},
        {R"({"method":"verifyLoginCode","loginRequestId":"not a uuid","verificationCode":"1"})", 400},
    };
    for (const auto& c : cases) {
        const auto answer = call("smsIdp", c.body);
        EXPECT_EQ(answer.status, c.status) << c.body;
        // A refusal while decoding carries an error record, so the client can read it like any
        // other server error.
        if (c.status == 400) {
            const auto error = testing_support::parseWireJson(answer.body);
            ASSERT_TRUE(error) << c.body;
            EXPECT_EQ((*error)["data"]["errorType"], "InvalidOperationError") << c.body;
        }
    }
    // Records and lists of them decode through the records' own tables.
    server.endpoints().telemetry.reportCrashBatch = [](const RecordedRequest&, const auto& logs) {
        return Response::json(static_cast<int>(logs.size()));
    };
    // An empty list is a valid argument: it decodes to a list of size 0, and the handler answers
    // 0.
    const auto batch = call("telemetry", R"({"method":"reportCrashBatch","logs":[]})");
    EXPECT_EQ(batch.status, 200);
    EXPECT_EQ(batch.body, QByteArray("0"));
    // Of the five finishLogin calls, three got through. The null password and the omitted one both
    // arrive as nullopt, and "pw" arrives as given.
    const decltype(seen) expected = {{QStringLiteral("t"), std::nullopt},
                                     {QStringLiteral("u"), std::nullopt},
                                     {QStringLiteral("v"), QStringLiteral("pw")}};
    EXPECT_EQ(seen, expected);
    // A script comes before the table.
    server.on("smsIdp", "finishLogin", Response::json(false));
    // The table's handler is still set, but the script answers false and `seen` stays at three
    // entries, so the handler did not run.
    EXPECT_EQ(call("smsIdp", R"({"method":"finishLogin","loginToken":"w","phone":"p"})").body, QByteArray("false"));
    EXPECT_EQ(seen.size(), 3u);
}

TEST_F(TestServerCalls, UnansweredCallsFailAsTheFrameworkFailsThemAndAreRecorded) {
    // Scripts one method of the endpoint, to show that a script for user.get does not answer
    // user.delete.
    server.on("user", "get", Response::json(1));

    // A described endpoint that no script or model answers.
    const auto otherMethod = call("user", R"({"method":"delete"})");
    // An address the endpoint schemas do not describe.
    const auto notJson = call("nowhere", "not json at all");

    // The two 404s differ: a known endpoint names the method it lacks in an error record, while an
    // unknown address answers with an empty body.
    EXPECT_EQ(otherMethod.status, 404);
    const auto error = testing_support::parseWireJson(otherMethod.body);
    ASSERT_TRUE(error);
    EXPECT_EQ((*error)["className"], "ServerException");
    EXPECT_EQ((*error)["data"]["message"], "Method not found: user.delete");
    EXPECT_EQ((*error)["data"]["errorType"], "NotFoundError");
    EXPECT_EQ(notJson.status, 404);
    EXPECT_TRUE(notJson.body.isEmpty());

    const auto requests = server.requests();
    // Both calls are recorded in the order they were sent, although nothing was set up to answer
    // them.
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].method, QStringLiteral("delete"));
    EXPECT_TRUE(requests[0].bodyIsJsonObject);
    EXPECT_EQ(requests[1].endpoint, QStringLiteral("nowhere"));
    // A body that is not a JSON object does not stop the recording: the method stays empty and the
    // raw text is kept.
    EXPECT_FALSE(requests[1].bodyIsJsonObject);
    EXPECT_TRUE(requests[1].method.isEmpty());
    EXPECT_EQ(requests[1].body, QByteArray("not json at all"));
    EXPECT_FALSE(requests[1].hasHeader("authorization"));
}

TEST_F(TestServerCalls, WaitsForTheNthRequestInArrivalOrder) {
    // Set up before the first post, so that it counts both requests.
    QSignalSpy recorded(&server, &TestServer::requestRecorded);
    // Started and left running: the test only waits for the server to see them.
    auto first = testing_support::client::post(&network, endpointUrl("a"), R"({"method":"one"})");
    // Waiting here before the second post fixes the order of arrival. Posted together, the two
    // could reach the server on separate connections in either order.
    EXPECT_TRUE(server.waitForRequests(1));
    // The post runs on after this statement. It takes its address, body and headers by value, so
    // the temporaries built here may go.
    auto second = testing_support::client::post(&network, endpointUrl("b"), R"({"method":"two"})");
    EXPECT_TRUE(server.waitForRequests(2));
    // No third request is on its way, so this has to run into its 50 ms limit and return false.
    EXPECT_FALSE(server.waitForRequests(3, 50ms));

    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].index, 0);
    EXPECT_EQ(requests[0].endpoint, QStringLiteral("a"));
    EXPECT_EQ(requests[1].index, 1);
    EXPECT_EQ(requests[1].endpoint, QStringLiteral("b"));
    EXPECT_EQ(recorded.count(), 2);
    EXPECT_EQ(server.requestsTo("b", "two").size(), 1u);
    // Lets both posts finish while the network manager and the server they use still exist.
    QCoro::waitFor(first);
    QCoro::waitFor(second);
}

// A delay runs on the process-wide clock, so a test on a virtual clock gets
// the answer exactly when it moves the clock past the delay.
TEST_F(TestServerCalls, DelaysTheAnswerOnTheInjectedClock) {
    // Declared before the override that refers to it, so it is destroyed after the override has
    // ended.
    platform::async::VirtualClock clock;
    const platform::async::ClockOverride useClock(clock);
    server.on("payment", "query", Response::json(Json{{"paid", true}}).after(150ms));

    auto patient = testing_support::client::post(&network, endpointUrl("payment"), R"({"method":"query"})");
    // The request has to be there before the clock moves: the delay counts from its arrival, and
    // time advanced earlier would not count towards it.
    ASSERT_TRUE(server.waitForRequests(1));
    // One millisecond short of the 150, so nothing may have been sent; the next step reaches
    // exactly 150 and the answer goes out.
    clock.advance(149ms);
    EXPECT_EQ(server.answersSent(), 0u);
    clock.advance(1ms);
    EXPECT_EQ(server.answersSent(), 1u);
    const auto answer = QCoro::waitFor(std::move(patient));
    EXPECT_EQ(answer.status, 200);
    EXPECT_EQ(answer.body, QByteArray(R"({"paid":true})"));

    // A client that gives up first (on Qt's own transfer time-out) sees no
    // status; the late answer finds no socket.
    server.on("payment", "query", Response::json(Json{{"paid", true}}).after(300ms));
    // These 50 ms are real time, counted by Qt's network code. The virtual clock stands still
    // meanwhile, so the 300 ms delay cannot run out first.
    const auto impatient = call("payment", R"({"method":"query"})", {}, 50ms);
    EXPECT_NE(impatient.error, QNetworkReply::NoError);
    EXPECT_EQ(impatient.status, -1);
    clock.advance(300ms);
    // The count includes the earlier answer. An answer that is due counts as sent even when its
    // client has left, so this wait ends.
    EXPECT_TRUE(server.waitForAnswers(2));
    EXPECT_EQ(server.requests().size(), 2u);
}

TEST_F(TestServerCalls, DropsTheConnectionWithoutAnAnswer) {
    // One drop happens at once and one after a delay. No virtual clock is set here, so the 50 ms
    // really pass.
    server.on("user", "get", Response::drop());
    server.on("user", "later", Response::drop().after(50ms));

    for (const auto* method : {"get", "later"}) {
        SCOPED_TRACE(method);
        const auto answer = call("user", Json{{"method", method}}.dump().c_str());
        // The client sees a closed connection and no status, which is a different failure from an
        // HTTP error with an empty body.
        EXPECT_EQ(answer.error, QNetworkReply::RemoteHostClosedError);
        EXPECT_EQ(answer.status, -1);
        EXPECT_TRUE(answer.body.isEmpty());
    }
    // Qt's HTTP client may send a POST again when its connection closes
    // before the answer starts (it did so once on a fresh connection); the
    // record shows what really arrived, so a dropped call may be there twice.
    EXPECT_GE(server.requestsTo("user", "get").size(), 1u);
    EXPECT_GE(server.requestsTo("user", "later").size(), 1u);
    // Two calls, each arriving at most twice, make no more than four requests.
    EXPECT_LE(server.requests().size(), 4u);
}

TEST_F(TestServerCalls, AHandlerThatThrowsAnswers500) {
    // The return type has to be spelled out: a lambda that does nothing but throw would be deduced
    // to return void and would not fit a handler.
    server.on("user", "get", [](const RecordedRequest&) -> Response { throw std::runtime_error("broken script"); });
    const auto answer = call("user", R"({"method":"get"})");
    // The exception becomes an answer, so a broken script shows up as a failed call and the client
    // is not left waiting.
    EXPECT_EQ(answer.status, 500);
    EXPECT_TRUE(answer.body.isEmpty());
}

}  // namespace
