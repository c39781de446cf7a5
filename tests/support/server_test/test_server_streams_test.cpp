/*
 * Checks TestServer's method streams, which travel as JSON text messages over one WebSocket. The
 * fixture connects a client before each test; a test scripts a stream with onStream(), opens it
 * under a connection id of its choice, and then pushes or sends messages under that id. Many
 * streams can share the socket, so the id decides which one a message belongs to. What arrives is
 * read on both sides: in the client's received list and in the server's records.
 */
#include "support/server/test_server.h"
#include "support/server_test/web_socket_client.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace std::chrono_literals;
using testing_support::classNameEnvelope;
using testing_support::Json;
using testing_support::StreamOpen;
using testing_support::TestServer;
using testing_support::client::WebSocketClient;

namespace {

class TestServerStreams : public ::testing::Test {
protected:
    // The client is connected before a test starts, so the server has already accepted one
    // WebSocket by then; later counts include it.
    void SetUp() override {
        ASSERT_TRUE(server.listen());
        ASSERT_TRUE(client.open(server.webSocketUrl()));
    }

    // Sends an open and waits for the server's answer to it.
    Json open(const std::string& endpoint, const std::string& method, const std::string& connectionId,
              Json args = Json::object(), const char* authorization = nullptr) {
        // The key order is part of what is tested, as whole messages are compared as text. The
        // authorization key is added only when one is given, so its absence can be tested too.
        Json data{{"endpoint", endpoint}, {"method", method}, {"connectionId", connectionId}, {"args", std::move(args)}};
        if (authorization) data["authorization"] = authorization;
        // The answer is taken to be the next message to arrive, so call this when no other message
        // is still on its way. If none comes, the result is a null Json.
        const auto before = client.received.size();
        client.send("open_method_stream", std::move(data));
        if (!client.waitForMessages(before + 1)) return Json();
        return client.received.back();
    }

    TestServer server;
    // Declared after the server, so it is destroyed first, while the server still exists.
    WebSocketClient client;
};

TEST_F(TestServerStreams, AnswersAnOpenAndRecordsItsArgumentsAndAuthorization) {
    // Without a status or a handler the script accepts the open, and the answer says "success".
    server.onStream("spectrum", "subscribeEditLockProbe");
    QSignalSpy opened(&server, &TestServer::streamOpened);

    const auto answer = open("spectrum", "subscribeEditLockProbe", "c-1",
                             Json{{"editorSessionId", "s-9"}, {"after", nullptr}}, "Bearer abc");

    EXPECT_EQ(answer.dump(),
              R"({"type":"open_method_stream_response","data":{"connectionId":"c-1","status":"success"}})");
    ASSERT_EQ(server.streamOpens().size(), 1u);
    const auto record = server.streamOpens().front();
    EXPECT_EQ(record.endpoint, QStringLiteral("spectrum"));
    EXPECT_EQ(record.method, QStringLiteral("subscribeEditLockProbe"));
    EXPECT_EQ(record.connectionId, QStringLiteral("c-1"));
    EXPECT_EQ(record.args.dump(), R"({"editorSessionId":"s-9","after":null})");
    // The authorization travels inside the open message, not in a header of the WebSocket
    // handshake, so each stream carries its own.
    EXPECT_EQ(record.authorization, QStringLiteral("Bearer abc"));
    EXPECT_EQ(record.status, QStringLiteral("success"));
    EXPECT_TRUE(server.isStreamOpen("c-1"));
    EXPECT_EQ(opened.count(), 1);
}

TEST_F(TestServerStreams, AnswersOpensAsScripted) {
    server.onStream("payment", "watch", QStringLiteral("authenticationFailed"));
    // A handler decides by the arguments: "right" opens the stream, while any other secret, or
    // none, gives invalidArguments.
    server.onStream("wechatIdp", "subscribeWechatWebLogin", [](const StreamOpen& open) {
        return open.args.value("sessionSecret", "") == "right" ? QStringLiteral("success")
                                                                : QStringLiteral("invalidArguments");
    });
    struct Case {
        const char* endpoint;
        const char* method;
        Json args;
        const char* status;
    };
    const Case cases[] = {
        {"payment", "watch", Json::object(), "authenticationFailed"},
        {"wechatIdp", "subscribeWechatWebLogin", Json{{"sessionSecret", "right"}}, "success"},
        {"wechatIdp", "subscribeWechatWebLogin", Json{{"sessionSecret", "wrong"}}, "invalidArguments"},
        {"nobody", "scripted", Json::object(), TestServer::kUnscriptedStreamStatus},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.status);
        // The ids run from c-0 to c-3. A fresh one for each case keeps an earlier success from
        // making a refused stream look open.
        const auto id = "c-" + std::to_string(n++);
        const auto answer = open(c.endpoint, c.method, id, c.args);
        EXPECT_EQ(answer["data"]["connectionId"], id);
        EXPECT_EQ(answer["data"]["status"], c.status);
        // A refused open is answered and recorded, but it leaves no open stream behind.
        EXPECT_EQ(server.isStreamOpen(QString::fromStdString(id)), std::string(c.status) == "success");
    }
    // Opened without the key, as an unauthenticated stream is.
    EXPECT_FALSE(server.streamOpens().back().authorization.has_value());
}

TEST_F(TestServerStreams, PushesObjectsAndExceptionsThenClosesTheStream) {
    server.onStream("notification", "events");
    open("notification", "events", "c-1");
    ASSERT_TRUE(server.waitForStreamOpens(1));

    // An envelope wraps a value with its class name, as in
    // {"className":"ContactEvent","data":{...}}. An exception is wrapped the same way but sent
    // under "ex" instead of "o".
    const auto object = classNameEnvelope("ContactEvent", Json{{"kind", "friendRequest"}, {"id", 3}});
    const auto exception = classNameEnvelope("ServerException", Json{{"message", "失败"}});
    EXPECT_TRUE(server.pushStreamMessage("c-1", object));
    EXPECT_TRUE(server.pushStreamException("c-1", exception));
    EXPECT_TRUE(server.closeStream("c-1", "done"));
    // A push returns false when its id names no open stream, the empty id included, and so adds no
    // message to the four expected below.
    EXPECT_FALSE(server.pushStreamMessage("never-opened", object));
    EXPECT_FALSE(server.pushStreamMessage("", object));

    // The four are the answer to the open, the object, the exception and the close. The checks
    // therefore start at index 1.
    ASSERT_TRUE(client.waitForMessages(4));
    EXPECT_EQ(client.received[1].dump(),
              R"({"type":"method_stream_message","data":{"connectionId":"c-1","o":{"className":"ContactEvent","data":{"kind":"friendRequest","id":3}}}})");
    EXPECT_EQ(client.received[2].dump(),
              R"({"type":"method_stream_exception","data":{"connectionId":"c-1","ex":{"className":"ServerException","data":{"message":"失败"}}}})");
    EXPECT_EQ(client.received[3].dump(),
              R"({"type":"close_method_stream","data":{"connectionId":"c-1","reason":"done"}})");
    EXPECT_FALSE(server.isStreamOpen("c-1"));
}

TEST_F(TestServerStreams, RecordsWhatTheClientSendsOnAStreamAndItsClose) {
    server.onStream("solution", "edit");
    open("solution", "edit", "c-1");
    open("solution", "edit", "c-2");

    // Both streams use the same socket and method, so the connection id alone keeps their objects
    // apart.
    client.send("method_stream_message", Json{{"connectionId", "c-1"}, {"o", classNameEnvelope("Step", 1)}});
    client.send("method_stream_message", Json{{"connectionId", "c-2"}, {"o", classNameEnvelope("Step", 2)}});
    client.send("close_method_stream", Json{{"connectionId", "c-1"}, {"reason", "done"}});
    // It is enough to wait for the close: a WebSocket keeps its messages in order, so both objects
    // sent before it have been recorded by then.
    ASSERT_TRUE(server.waitForWebSocketMessages("close_method_stream", 1));

    const auto objects = server.clientStreamObjects("c-1");
    ASSERT_EQ(objects.size(), 1u);
    EXPECT_EQ(objects[0].dump(), R"({"className":"Step","data":1})");
    const auto closes = server.webSocketMessages("close_method_stream");
    ASSERT_EQ(closes.size(), 1u);
    EXPECT_EQ(closes[0].data["reason"], "done");
    // The client's close ends the stream it names and leaves c-2 open on the same socket.
    EXPECT_FALSE(server.isStreamOpen("c-1"));
    EXPECT_TRUE(server.isStreamOpen("c-2"));
}

TEST_F(TestServerStreams, AnswersPingWithPongAndRecordsMalformedMessages) {
    client.send("ping", Json::object());
    ASSERT_TRUE(client.waitForMessages(1));
    EXPECT_EQ(client.received[0].dump(), R"({"type":"pong","data":{}})");

    // Sent straight through the socket, because send() builds its messages from JSON and would not
    // produce broken text.
    client.socket.sendTextMessage("{not json");
    ASSERT_TRUE(server.waitForWebSocketMessages("ping", 1));
    // Broken text has no type to wait for, so this polls the total instead: the ping and the
    // broken message make two.
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.webSocketMessages().size() == 2; }, 5000));
    const auto malformed = server.webSocketMessages().back();
    EXPECT_FALSE(malformed.wellFormed);
    EXPECT_EQ(malformed.text, QStringLiteral("{not json"));
    // A malformed message is recorded and the connection stays up.
    EXPECT_EQ(client.socket.state(), QAbstractSocket::ConnectedState);
}

TEST_F(TestServerStreams, SendsRawTextForTheClientToCopeWith) {
    // The closing brace is left out, so the client receives text that does not parse. It is kept
    // unchanged in `texts` and as a discarded value at the same index of `received`.
    server.sendWebSocketText(R"({"type":"method_stream_message")");
    ASSERT_TRUE(client.waitForMessages(1));
    EXPECT_EQ(client.texts[0], QStringLiteral(R"({"type":"method_stream_message")"));
    EXPECT_TRUE(client.received[0].is_discarded());
}

TEST_F(TestServerStreams, DropsTheWebSocketAndAcceptsTheReconnection) {
    server.onStream("notification", "events");
    open("notification", "events", "c-1");
    QSignalSpy disconnected(&client.socket, &QWebSocket::disconnected);

    server.dropWebSockets();

    ASSERT_TRUE(disconnected.wait(5000));
    // Streams do not outlive their socket: after the drop the id is no longer open, and a push to
    // it fails.
    EXPECT_FALSE(server.isStreamOpen("c-1"));
    EXPECT_FALSE(server.pushStreamMessage("c-1", classNameEnvelope("ContactEvent", Json::object())));
    EXPECT_EQ(server.webSocketsConnected(), 0);

    WebSocketClient again;
    ASSERT_TRUE(again.open(server.webSocketUrl()));
    // The client may know of the connection before the server has counted it, so the count is
    // polled.
    EXPECT_TRUE(QTest::qWaitFor([&] { return server.webSocketsConnected() == 1; }, 5000));
    // Counts the sockets accepted since the start, the dropped one included, whereas
    // webSocketsConnected() counts those connected now.
    EXPECT_EQ(server.webSocketsAccepted(), 2);
}

TEST_F(TestServerStreams, UpgradesOnlyTheStreamPath) {
    WebSocketClient elsewhere;
    auto url = server.webSocketUrl();
    // Host and port stay the same, so the path alone makes the server refuse the upgrade.
    url.setPath("/v1/other");
    EXPECT_FALSE(elsewhere.open(url));
    // The one accepted socket is the fixture's own, from SetUp.
    EXPECT_EQ(server.webSocketsAccepted(), 1);
}

}  // namespace
