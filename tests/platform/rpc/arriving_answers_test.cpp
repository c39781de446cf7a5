#include "test_clients.h"
#include "platform/async/cancellation.h"
#include "platform/async/clock.h"
#include "platform/json/json.h"
#include "platform/rpc/arriving_body.h"
#include "platform/rpc/rpc_client.h"
#include "platform/rpc/rpc_exception.h"
#include "protocol/models/help_guides.h"
#include "protocol/models/records_fwd.h"
#include "protocol/models/runtime/same_content.h"
#include "support/server/await_task.h"
#include "support/server/captured_log.h"
#include "support/server/large_answer.h"
#include "support/server/test_server.h"

#include <QElapsedTimer>
#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <optional>

using namespace std::chrono_literals;
using platform::rpc::CallOptions;
using platform::rpc::RpcClient;
using platform::rpc::RpcException;
using testing_support::Response;
using testing_support::TestServer;

namespace {

using Topics = std::vector<protocol::models::HelpTopicAdminDetail>;
using TopicList = platform::rpc::CallResult<Topics>;
constexpr qint64 kMegabyte = 1024 * 1024;

bool sameRecords(const TopicList& a, const TopicList& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (!protocol::models::sameContent(a[i], b[i])) return false;
    return true;
}

// Answers every request with a header declaring `declared` bytes, then
// `sent` of them, then closes: an answer cut off on its way.
class CuttingServer {
public:
    CuttingServer(QByteArray body, qint64 declared) {
        server_.listen(QHostAddress::LocalHost);
        QObject::connect(&server_, &QTcpServer::newConnection, &server_, [this, body, declared] {
            while (QTcpSocket* socket = server_.nextPendingConnection()) {
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [socket, body, declared] {
                    if (!socket->readAll().contains("\r\n\r\n") || socket->property("answered").toBool()) return;
                    socket->setProperty("answered", true);
                    socket->write("HTTP/1.1 200 OK\r\nContent-Type: application/json; charset=utf-8\r\nContent-Length: " +
                                  QByteArray::number(declared) + "\r\n\r\n" + body);
                    socket->disconnectFromHost();
                });
            }
        });
    }
    [[nodiscard]] QString url() const { return QStringLiteral("http://127.0.0.1:%1/").arg(server_.serverPort()); }

private:
    QTcpServer server_;
};

class ArrivingAnswers : public ::testing::Test {
protected:
    void SetUp() override {
        protocol::models::installRecords();
        ASSERT_TRUE(server.listen());
        client.emplace(server.url().toString());
    }

    // The answer's pieces, counting how many the server has handed out.
    std::function<testing_support::BodyPieces()> countedPieces(QByteArray body, qint64 pieceBytes) {
        return [body, pieceBytes, sent = sent] {
            auto at = std::make_shared<qint64>(0);
            return [body, pieceBytes, sent, at] {
                const QByteArray piece = body.mid(*at, pieceBytes);
                *at += piece.size();
                if (!piece.isEmpty()) ++*sent;
                return piece;
            };
        };
    }
    // `body` with its length declared, `pieceBytes` at a time, one piece
    // every `interval` (as fast as the client reads for zero).
    Response piecewise(QByteArray body, qint64 pieceBytes, std::chrono::milliseconds interval) {
        Response response;
        response.declaredLength = body.size();
        response.pieceInterval = interval;
        response.pieces = countedPieces(std::move(body), pieceBytes);
        return response;
    }

    std::shared_ptr<std::atomic<int>> sent = std::make_shared<std::atomic<int>>(0);
    TestServer server;
    std::optional<rpc_testing::OpenEndpointClient> client;
};

// Read while they arrive, the records are those of the whole text read at
// once; a text off the regular shape near its end (a class name that is not
// the first key) is read the general way, as a whole text would be.
TEST_F(ArrivingAnswers, ALargeAnswerGivesTheRecordsOfItsWholeText) {
    const QByteArray regular = testing_support::LargeAnswer(2 * kMegabyte).whole();
    QByteArray irregular = regular;
    const QByteArray link = R"({"__className__":"HelpTopicLink","id":7,)";
    irregular.replace(irregular.lastIndexOf(link), link.size(), R"({"id":7,"__className__":"HelpTopicLink",)");
    struct Case {
        const char* name;
        QByteArray body;
        qint64 pieceBytes;
        std::chrono::milliseconds interval;
        bool declared;
    };
    const Case cases[] = {
        {"as fast as it is read", regular, 64 * 1024, 0ms, true},
        {"in small slow pieces", regular, 8 * 1024, 1ms, true},
        {"off the regular shape near its end", irregular, 64 * 1024, 0ms, true},
        {"without a length, read whole first", regular, 64 * 1024, 1ms, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Response response = piecewise(c.body, c.pieceBytes, c.interval);
        if (!c.declared) response.declaredLength.reset();
        server.on("topics", "all", response);
        const auto expected = RpcClient::decodeResult<Topics>(c.body);
        const auto got = testing_support::awaitTask(
            client->call<Topics>("topics", "all", {}, CallOptions{.maxReplyBytes = 8 * kMegabyte}), 60000);
        EXPECT_TRUE(sameRecords(got, expected));
        EXPECT_GT(got.size(), 500u);
    }
}

// A broken tail is found by the decode that read the rest as it came, with
// the offset and reason a read of the whole text gives, and no piece of it
// in the log.
TEST_F(ArrivingAnswers, AMalformedTailFailsWithTheOffsetAndReasonOfTheWholeText) {
    QByteArray body = testing_support::LargeAnswer(kMegabyte).whole();
    body.replace(body.size() - 3, 3, "}x]");
    std::optional<QString> expected;
    try {
        (void)RpcClient::decodeResult<Topics>(body);
    } catch (const platform::json::ParseError& error) {
        expected = error.message();
    }
    ASSERT_TRUE(expected);
    server.on("topics", "all", piecewise(body, 64 * 1024, 0ms));
    testing_support::CapturedLog log;
    try {
        testing_support::awaitTask(client->call<Topics>("topics", "all"), 60000);
        ADD_FAILURE() << "the malformed answer decoded";
    } catch (const platform::json::ParseError& error) {
        EXPECT_EQ(error.message(), *expected);
        EXPECT_GE(error.offset(), static_cast<std::size_t>(body.size() - 3)) << error.message().toStdString();
    }
    EXPECT_FALSE(log.contains(QStringLiteral("知识图谱")));
}

// Part of an answer is no answer, whether it is read whole (a number cut
// short reads as a smaller number) or decoded as it arrives.
TEST_F(ArrivingAnswers, AnAnswerCutOffOnItsWayIsNoAnswer) {
    const QByteArray large = testing_support::LargeAnswer(kMegabyte).whole();
    struct Case {
        const char* name;
        QByteArray sent;
        qint64 declared;
    };
    const Case cases[] = {
        {"a number", "123", 6},
        {"a large list", large.left(large.size() / 2), large.size()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CuttingServer cutting(c.sent, c.declared);
        rpc_testing::OpenEndpointClient cutClient(cutting.url());
        testing_support::CapturedLog log;
        try {
            if (c.declared == 6)
                (void)testing_support::awaitTask(cutClient.call<std::int64_t>("cut", "get"), 30000);
            else
                (void)testing_support::awaitTask(cutClient.call<Topics>("cut", "get"), 30000);
            ADD_FAILURE() << "the cut answer decoded";
        } catch (const RpcException& error) {
            EXPECT_EQ(error.statusCode(), platform::rpc::kNoAnswerStatus);
            EXPECT_EQ(error.message(),
                      QStringLiteral("No answer from cut.get: the connection was lost before the whole answer came"));
        }
        EXPECT_EQ(log.linesStartingWith(QStringLiteral("[rpc] cut: answer cut off at ")).size(), 1);
    }
}

// Cancelled, or out of time, half-way through the body: the call ends at
// once, as it would before the body came.
TEST_F(ArrivingAnswers, CancellingOrTheTimeLimitMidBodyEndsTheCallAtOnce) {
    const QByteArray body = testing_support::LargeAnswer(2 * kMegabyte).whole();
    platform::async::VirtualClock clock;
    platform::async::ClockOverride useClock(clock);
    for (const bool cancelIt : {true, false}) {
        SCOPED_TRACE(cancelIt ? "cancelled" : "out of time");
        *sent = 0;
        server.on("topics", "all", piecewise(body, 32 * 1024, 5ms));
        platform::async::CancelSource cancel;
        auto pending = client->call<Topics>("topics", "all", {}, CallOptions{.timeLimit = 2s}, cancel.token());
        ASSERT_TRUE(QTest::qWaitFor([&] { return *sent >= 4; }, 30000));
        QElapsedTimer took;
        took.start();
        if (cancelIt) {
            cancel.cancel();
            EXPECT_THROW(testing_support::awaitTask(std::move(pending), 5000), platform::async::CancelledError);
        } else {
            clock.advance(2s);
            try {
                testing_support::awaitTask(std::move(pending), 5000);
                ADD_FAILURE() << "the call answered";
            } catch (const RpcException& error) {
                EXPECT_EQ(error.message(), QStringLiteral("No answer from topics.all: no answer within 2 s"));
            }
        }
        EXPECT_LT(took.elapsed(), 2000);
        EXPECT_LT(*sent, 60);
    }
}

// The decode waits where it caught up with the body, and a stop wakes it
// at once; a body that completes gives its records.
TEST_F(ArrivingAnswers, ADecodeWaitingForTheBodyEndsWhenTheBodyStops) {
    const QByteArray body = testing_support::LargeAnswer(kMegabyte).whole();
    for (const bool stopIt : {true, false}) {
        SCOPED_TRACE(stopIt ? "stopped" : "completed");
        const auto arriving = platform::rpc::ArrivingBody::create(body.size());
        const qint64 half = body.size() / 2;
        std::memcpy(arriving->space(), body.constData(), static_cast<std::size_t>(half));
        arriving->commit(half);
        auto decoding = RpcClient::decodeArriving<Topics>(arriving);
        if (stopIt) {
            arriving->stop(QStringLiteral("the answer was stopped"));
            EXPECT_THROW(testing_support::awaitTask(std::move(decoding), 5000), platform::json::TextNotArrived);
            continue;
        }
        std::memcpy(arriving->space(), body.constData() + half, static_cast<std::size_t>(body.size() - half));
        arriving->commit(body.size() - half);
        ASSERT_TRUE(arriving->complete());
        EXPECT_TRUE(sameRecords(testing_support::awaitTask(std::move(decoding), 30000),
                                RpcClient::decodeResult<Topics>(body)));
    }
}

}  // namespace
