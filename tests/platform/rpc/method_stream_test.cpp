/*
 * Checks method streams, which carry typed objects between client and server over one shared
 * websocket. A test opens a stream on the client, waits in openAccepted for the server's record of
 * it, and then uses that record's connection id to push objects, errors or a close to that stream
 * alone. Reading with next gives an object, then an empty value once the stream has ended, or
 * throws the error that ended it; after an error the stream is simply over. Time limits and pings
 * run on a virtual clock. The last tests cover the connectivity monitor on its own, including a
 * backend loaded after the first frame.
 */
#include "test_clients.h"
#include "platform/async/clock.h"
#include "platform/async/frame_scheduler.h"
#include "platform/rpc/connectivity_monitor.h"
#include "platform/rpc/rpc_client.h"
#include "platform/rpc/rpc_exception.h"
#include "platform/rpc/rpc_transport.h"
#include "protocol/error_record_failure.h"
#include "protocol/models/sms_core_module.h"
#include "protocol/models/wechat_core_module.h"
#include "protocol/protocol_errors.h"
#include "support/server/await_task.h"
#include "support/server/record_responses.h"
#include "support/server/rpc_failure.h"
#include "support/server/test_server.h"

#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

using namespace std::chrono_literals;
using platform::json::Json;
using platform::rpc::CallArguments;
using platform::rpc::KeyRefreshOutcome;
using platform::rpc::MethodStream;
using platform::rpc::RpcClient;
using platform::rpc::RpcException;
using protocol::AnyValue;
using testing_support::StreamOpen;
using testing_support::TestServer;

namespace {

using OpenForAll = rpc_testing::OpenEndpointClient;

// Makes the inherited setter public, so a test can switch the network off by hand.
class ScriptedMonitor final : public platform::rpc::ConnectivityMonitor {
public:
    using ConnectivityMonitor::setReachable;
};

// For 4 this is {"className":"int","data":4}, the same form the client sends.
Json intEnvelope(int value) { return testing_support::classNameEnvelope(QStringLiteral("int"), value); }

// The next `count` integers of a stream, read in one go.
QCoro::Task<std::vector<std::int64_t>> collect(MethodStream<AnyValue>& stream, int count) {
    std::vector<std::int64_t> values;
    while (static_cast<int>(values.size()) < count) {
        const auto value = co_await stream.next();
        // An ended stream or a value that is no integer stops the loop early, so the result can be
        // shorter than count.
        if (!value || !value->get<std::int64_t>()) break;
        values.push_back(*value->get<std::int64_t>());
    }
    co_return values;
}

// Members are destroyed in reverse order, so the client goes before the key provider it points to
// and before the server it talks to.
class MethodStreams : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(server.listen());
        client.emplace(server.url().toString());
        client->setAuthKeyProvider(&keys);
        // Two scripted streams: opens of "payment" carry the authorization header, opens of "open"
        // do not.
        server.onStream("payment", "subscribe");
        server.onStream("open", "events");
    }

    // Opens a stream and waits until the server has accepted it; gives the
    // server's record of the open.
    template <class T>
    StreamOpen openAccepted(MethodStream<T>& stream) {
        testing_support::awaitTask(stream.opened());
        // Read only after the open was accepted. When an open was refused and repeated, the server
        // holds a record of both, and the id of the session finds the accepted one.
        const QString id = stream.session()->connectionId();
        for (const auto& open : server.streamOpens()) {
            if (open.connectionId == id) return open;
        }
        // A fatal ASSERT needs a function returning void, so this one records the failure and
        // returns an empty record.
        ADD_FAILURE() << "the server has no record of the open";
        return {};
    }

    std::optional<AnyValue> next(MethodStream<AnyValue>& stream) { return testing_support::awaitTask(stream.next()); }

    int failureStatus(MethodStream<AnyValue>& stream) { return testing_support::rpcFailureStatus(stream.next()); }

    TestServer server;
    rpc_testing::FakeKeyProvider keys;
    std::optional<OpenForAll> client;
};

// The two opens run side by side to show that authorization is decided for each endpoint, while
// both streams share one socket under different connection ids.
TEST_F(MethodStreams, OpenCarriesTheArgumentsAndTheAuthorizationWhereDue) {
    auto payments = client->methodStream<AnyValue>("payment", "subscribe", CallArguments().add("orderId", std::int64_t{9}));
    auto open = client->methodStream<AnyValue>("open", "events");
    const auto first = openAccepted(payments);
    const auto second = openAccepted(open);

    EXPECT_EQ(first.endpoint, QStringLiteral("payment"));
    EXPECT_EQ(first.method, QStringLiteral("subscribe"));
    EXPECT_EQ(first.args.dump(), R"({"orderId":9})");
    EXPECT_EQ(first.authorization, QStringLiteral("Bearer token-1"));
    EXPECT_EQ(second.args.dump(), "{}");
    EXPECT_FALSE(second.authorization.has_value());
    EXPECT_NE(first.connectionId, second.connectionId);
    // Both on one websocket, at the address followed by "v1/websocket".
    EXPECT_EQ(server.webSocketsAccepted(), 1);
    EXPECT_EQ(client->transport().webSocketUrl(), server.webSocketUrl());
}

TEST_F(MethodStreams, DeliversDecodedObjectsInOrderThenEndsOnTheServersClose) {
    auto stream = client->methodStream<AnyValue>("payment", "subscribe");
    const auto open = openAccepted(stream);
    const auto event = protocol::models::WechatWebLoginEvent::create({.status = QStringLiteral("scanned")});
    // All three are sent before the client reads anything, so the stream has to keep the objects
    // and deliver them ahead of the close.
    ASSERT_TRUE(server.pushStreamMessage(open.connectionId, intEnvelope(1)));
    ASSERT_TRUE(server.pushStreamMessage(open.connectionId, testing_support::recordEnvelope(event)));
    ASSERT_TRUE(server.closeStream(open.connectionId, QStringLiteral("done")));

    const auto first = next(stream);
    ASSERT_TRUE(first && first->get<std::int64_t>());
    EXPECT_EQ(*first->get<std::int64_t>(), 1);
    const auto second = next(stream);
    ASSERT_TRUE(second && second->record());
    EXPECT_EQ((*second->record())->toString(), event->toString());
    EXPECT_FALSE(next(stream));
    // The end is lasting: reading again gives the empty value once more instead of waiting.
    EXPECT_FALSE(next(stream));
}

TEST_F(MethodStreams, AnExceptionMessageEndsTheStreamWithItsErrorRecord) {
    auto stream = client->methodStream<AnyValue>("payment", "subscribe");
    const auto open = openAccepted(stream);
    server.pushStreamException(open.connectionId, testing_support::recordEnvelope(protocol::models::SmsPhoneBindException::create(
                                                      {.reason = protocol::models::SmsPhoneBindExceptionReason::expired})));
    try {
        next(stream);
        FAIL() << "no error";
    } catch (const protocol::ErrorRecordFailure& error) {
        EXPECT_TRUE(error.recordAs<protocol::models::SmsPhoneBindException>());
    }
    // The error is raised once; after it the stream reads as ended.
    EXPECT_FALSE(next(stream));
}

// Both envelopes arrive intact but cannot be used: one names a class that is not known, the other
// is sent as an exception yet holds a plain integer.
TEST_F(MethodStreams, MessagesThatCannotBeReadEndTheStreamWithAClearError) {
    struct Case {
        const char* name;
        bool exception;
        Json envelope;
    };
    const std::vector<Case> cases = {
        {"unknown class", false, testing_support::classNameEnvelope(QStringLiteral("NoSuchRecord"), Json::object())},
        {"exception that is no error record", true, intEnvelope(3)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto stream = client->methodStream<AnyValue>("payment", "subscribe");
        const auto open = openAccepted(stream);
        if (c.exception)
            server.pushStreamException(open.connectionId, c.envelope);
        else
            server.pushStreamMessage(open.connectionId, c.envelope);
        EXPECT_THROW(next(stream), protocol::FormatError);
        EXPECT_FALSE(next(stream));
        // The server did not close this stream; the client does so itself after the error.
        EXPECT_TRUE(server.waitForStreamClosed(open.connectionId));
    }
}

// The integer decodes well, but the stream is typed for another record, so the error is a
// TypeError and not the FormatError of an unreadable envelope.
TEST_F(MethodStreams, AnObjectOfAnotherTypeIsATypeError) {
    auto stream = client->methodStream<protocol::models::WechatWebLoginEvent>("payment", "subscribe");
    testing_support::awaitTask(stream.opened());
    server.pushStreamMessage(server.streamOpens().back().connectionId, intEnvelope(1));
    EXPECT_THROW(testing_support::awaitTask(stream.next()), protocol::TypeError);
}

// The three texts are no JSON, a message without a type, and one for a connection id that no
// stream has. The integer 5 being the first value read shows that the socket survived and that
// nothing from them reached the stream.
TEST_F(MethodStreams, MalformedSocketMessagesAreIgnored) {
    auto stream = client->methodStream<AnyValue>("payment", "subscribe");
    const auto open = openAccepted(stream);
    server.sendWebSocketText(QStringLiteral("not json"));
    server.sendWebSocketText(QStringLiteral(R"({"data":{}})"));
    server.sendWebSocketText(QStringLiteral(R"({"type":"method_stream_message","data":{"connectionId":"elsewhere","o":{}}})"));
    server.pushStreamMessage(open.connectionId, intEnvelope(5));
    const auto value = next(stream);
    ASSERT_TRUE(value && value->get<std::int64_t>());
    EXPECT_EQ(*value->get<std::int64_t>(), 5);
}

TEST_F(MethodStreams, ClosingOnTheClientTellsTheServerAndEndsTheStream) {
    auto stream = client->methodStream<AnyValue>("payment", "subscribe");
    const auto open = openAccepted(stream);
    ASSERT_TRUE(server.isStreamOpen(open.connectionId));
    stream.close();
    EXPECT_TRUE(server.waitForStreamClosed(open.connectionId));
    // Closing on this side is a normal end, so reading gives the empty value and no error.
    EXPECT_FALSE(next(stream));

    // Dropping the handle closes too.
    std::optional<MethodStream<AnyValue>> dropped = client->methodStream<AnyValue>("payment", "subscribe");
    const auto second = openAccepted(*dropped);
    // Destroys the handle without calling close first.
    dropped.reset();
    EXPECT_TRUE(server.waitForStreamClosed(second.connectionId));
}

TEST_F(MethodStreams, SendsObjectsInTheirEnvelopeAndRefusesValuesWithoutAClassName) {
    auto stream = client->methodStream<AnyValue>("payment", "subscribe");
    const auto open = openAccepted(stream);
    testing_support::awaitTask(stream.send(AnyValue(std::int64_t{4})));
    try {
        // A bare map has no class name to put in an envelope. It is refused on the client, so the
        // server ends up with the integer only.
        testing_support::awaitTask(stream.send(AnyValue(protocol::AnyMap{{QStringLiteral("k"), AnyValue(1)}})));
        FAIL() << "no error";
    } catch (const platform::ArgumentError& error) {
        EXPECT_TRUE(error.message().contains(QStringLiteral("Map")));
    }
    // Waits until the server has read the message, otherwise its list of objects could still be
    // empty.
    ASSERT_TRUE(server.waitForWebSocketMessages(QStringLiteral("method_stream_message"), 1));
    const auto sent = server.clientStreamObjects(open.connectionId);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].dump(), R"({"className":"int","data":4})");
}

TEST_F(MethodStreams, RefusedOpensRaiseTheirStatus) {
    server.onStream("spectrum", "missing", QLatin1String(platform::rpc::kStreamOpenNotFound));
    server.onStream("spectrum", "broken", QLatin1String(platform::rpc::kStreamOpenFailed));
    auto missing = client->methodStream<AnyValue>("spectrum", "missing");
    auto broken = client->methodStream<AnyValue>("spectrum", "broken");
    // No script exists for this endpoint, and the test server answers such an open like one that
    // was not found.
    auto unscripted = client->methodStream<AnyValue>("nobody", "here");
    EXPECT_EQ(failureStatus(missing), 404);
    EXPECT_EQ(failureStatus(broken), 500);
    EXPECT_EQ(failureStatus(unscripted), 404);
}

TEST_F(MethodStreams, AnUnauthorisedOpenRefreshesAndOpensOnceMore) {
    // Accepts only the renewed token, so the first open must fail and the second must carry the
    // result of the refresh.
    server.onStream("spectrum", "subscribeEditLockProbe", [](const StreamOpen& open) {
        return open.authorization.value_or(QString()) == QStringLiteral("Bearer token-2") ? QStringLiteral("success")
                                                                                         : QStringLiteral("unauthorized");
    });
    auto stream = client->methodStream<AnyValue>("spectrum", "subscribeEditLockProbe");
    const auto accepted = openAccepted(stream);
    EXPECT_EQ(keys.refreshes, 1);
    ASSERT_EQ(server.streamOpens().size(), 2u);
    EXPECT_EQ(accepted.authorization, QStringLiteral("Bearer token-2"));

    // Refused again after a refresh: no third open.
    server.onStream("spectrum", "subscribeEditLockProbe", QStringLiteral("unauthorized"));
    auto refused = client->methodStream<AnyValue>("spectrum", "subscribeEditLockProbe");
    EXPECT_EQ(failureStatus(refused), 401);
    // Two opens from the first stream and two from this one: the original and a single repeat
    // after the refresh.
    EXPECT_EQ(server.streamOpens().size(), 4u);
}

TEST_F(MethodStreams, TenThousandObjectsArriveInOrderAndInterleavedStreamsNeverMix) {
    auto first = client->methodStream<AnyValue>("payment", "subscribe");
    auto second = client->methodStream<AnyValue>("payment", "subscribe");
    const auto a = openAccepted(first).connectionId;
    const auto b = openAccepted(second).connectionId;
    constexpr int kCount = 10'000;
    for (int i = 0; i < kCount; ++i) {
        server.pushStreamMessage(a, intEnvelope(i));
        // Every tenth turn also feeds the second stream, with negative numbers so that a mixed-up
        // object shows at once. It gets 0, -10, -20 and so on to -9990, a thousand values, hence
        // -10 * i below.
        if (i % 10 == 0) server.pushStreamMessage(b, intEnvelope(-i));
    }
    // The first stream is read to its end before the second is touched, so the objects of the
    // second must wait in their own queue.
    const auto firstValues = testing_support::awaitTask(collect(first, kCount), 60'000);
    const auto secondValues = testing_support::awaitTask(collect(second, kCount / 10), 60'000);
    ASSERT_EQ(firstValues.size(), static_cast<std::size_t>(kCount));
    for (int i = 0; i < kCount; ++i) ASSERT_EQ(firstValues[i], i);
    for (int i = 0; i < kCount / 10; ++i) ASSERT_EQ(secondValues[i], -10 * i);
}

TEST_F(MethodStreams, ALostSocketEndsEveryStreamAndTheNextStreamOpensANewOne) {
    auto first = client->methodStream<AnyValue>("payment", "subscribe");
    auto second = client->methodStream<AnyValue>("open", "events");
    openAccepted(first);
    openAccepted(second);
    server.dropWebSockets();
    // Status -1 means no answer came, and each stream on the lost socket reports it for itself.
    EXPECT_EQ(failureStatus(first), -1);
    EXPECT_EQ(failureStatus(second), -1);
    EXPECT_FALSE(next(first));

    auto third = client->methodStream<AnyValue>("payment", "subscribe");
    const auto open = openAccepted(third);
    EXPECT_EQ(server.webSocketsAccepted(), 2);
    // Sockets are numbered from 0, so 1 is the second one.
    EXPECT_EQ(open.client, 1);
}

TEST_F(MethodStreams, PingsEveryThirtySecondsAndASilentSocketIsLostAfterSixty) {
    // The override is in place before the stream opens, so the socket's ping timer runs on the
    // virtual clock.
    platform::async::VirtualClock clock;
    platform::async::ClockOverride useClock(clock);
    auto stream = client->methodStream<AnyValue>("payment", "subscribe");
    const QString id = openAccepted(stream).connectionId;
    // The server's answer to a ping is on the socket before this object, so
    // once the object is read the pong has been heard.
    const auto pongHeard = [&](int marker) {
        server.pushStreamMessage(id, intEnvelope(marker));
        const auto value = next(stream);
        // A failed ASSERT here leaves only the lambda, not the test.
        ASSERT_TRUE(value && value->get<std::int64_t>());
        EXPECT_EQ(*value->get<std::int64_t>(), marker);
    };

    clock.advance(30s);
    ASSERT_TRUE(server.waitForWebSocketMessages("ping", 1));
    pongHeard(1);
    clock.advance(30s);
    ASSERT_TRUE(server.waitForWebSocketMessages("ping", 2));
    pongHeard(2);
    EXPECT_TRUE(client->transport().isWebSocketOpen());

    // From here the server stays silent. It was last heard at 60 s on the virtual clock, the ping
    // at 90 s gets no pong, and at 120 s the full 60 s of silence are reached.
    server.setAnswersPings(false);
    clock.advance(30s);  // 30 s since the last pong and the last object
    ASSERT_TRUE(server.waitForWebSocketMessages("ping", 3));
    clock.advance(30s);  // 60 s of silence
    EXPECT_FALSE(client->transport().isWebSocketOpen());
    EXPECT_EQ(failureStatus(stream), -1);
}

TEST_F(MethodStreams, AnOpenWithoutAnAnswerFailsAfterFiveSeconds) {
    platform::async::VirtualClock clock;
    platform::async::ClockOverride useClock(clock);
    server.onStream("spectrum", "hang", QString::fromLatin1(TestServer::kNoOpenAnswer));
    auto stream = client->methodStream<AnyValue>("spectrum", "hang");
    // The clock may move only once the open has reached the server, so that the five-second limit
    // is already running when time jumps.
    ASSERT_TRUE(server.waitForStreamOpens(1));
    clock.advance(5s);
    try {
        next(stream);
        FAIL() << "no error";
    } catch (const RpcException& error) {
        EXPECT_EQ(error.statusCode(), -1);
        EXPECT_EQ(error.message(),
                  QStringLiteral("No answer from spectrum.hang: no answer to the stream open within 5 s"));
    }
}

TEST_F(MethodStreams, AWebSocketThatCannotOpenFailsTheStream) {
    OpenForAll nowhere(QStringLiteral("http://127.0.0.1:1/"));
    auto stream = nowhere.methodStream<AnyValue>("open", "events");
    EXPECT_EQ(failureStatus(stream), -1);
}

TEST_F(MethodStreams, TheNetworkGoingAwayEndsOpenStreams) {
    ScriptedMonitor monitor;
    client->setConnectivityMonitor(&monitor);
    auto stream = client->methodStream<AnyValue>("payment", "subscribe");
    openAccepted(stream);
    // The server and its socket are still up, so the failure comes from the monitor's report
    // alone.
    monitor.setReachable(false);
    EXPECT_EQ(failureStatus(stream), -1);
    // The monitor is a local and dies before the fixture's client, so the client must let go of
    // the pointer first.
    client->setConnectivityMonitor(nullptr);
}

}  // namespace

namespace {

TEST(ConnectivityMonitor, WithoutABackendTheNetworkCountsAsReachable) {
    const platform::rpc::NetworkInformationMonitor monitor;
    // The check only means something without a backend; with one, the answer depends on the real
    // network.
    if (monitor.hasBackend()) GTEST_SKIP() << "this machine has a network information backend";
    EXPECT_TRUE(monitor.isReachable());
}

// Start-up's monitor waits for the first frame before it loads the backend,
// then ends where one loaded at once does.
TEST(ConnectivityMonitor, ADeferredBackendLoadsAfterTheNextFrame) {
    using Monitor = platform::rpc::NetworkInformationMonitor;
    // Serves as the reference: whether a backend exists depends on the machine, so the deferred
    // monitor is compared with this one and not with a fixed value.
    const Monitor atOnce;
    Monitor deferred(Monitor::BackendLoad::afterNextFrame);
    auto gone = std::make_unique<Monitor>(Monitor::BackendLoad::afterNextFrame);
    // Until the frame it has no backend and counts as reachable, so nothing is held up at start.
    EXPECT_FALSE(deferred.hasBackend());
    EXPECT_TRUE(deferred.isReachable());
    // A monitor gone before the frame is not reached.
    gone.reset();
    // Runs the waiting callbacks by hand, standing for the first frame. The one left by the
    // destroyed monitor must do nothing.
    platform::async::runPostFrameCallbacks();
    EXPECT_EQ(deferred.hasBackend(), atOnce.hasBackend());
    EXPECT_EQ(deferred.isReachable(), atOnce.isReachable());
}

}  // namespace
