#include "test_clients.h"
#include "platform/async/cancellation.h"
#include "platform/async/clock.h"
#include "platform/rpc/bounded_reply_body.h"
#include "platform/rpc/rpc_client.h"
#include "platform/rpc/rpc_exception.h"
#include "protocol/models/help_guides.h"
#include "protocol/models/records_fwd.h"
#include "support/heap_meter.h"
#include "support/server/await_task.h"
#include "support/server/captured_log.h"
#include "support/server/large_answer.h"
#include "support/server/test_server.h"

#include <QElapsedTimer>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <iostream>
#include <optional>

using namespace std::chrono_literals;
using platform::rpc::CallOptions;
using platform::rpc::RpcException;
using testing_support::Response;
using testing_support::TestServer;

namespace {

constexpr qint64 kMegabyte = 1024 * 1024;

class BoundedAnswers : public ::testing::Test {
protected:
    void SetUp() override {
        protocol::models::installRecords();
        ASSERT_TRUE(server.listen());
        client.emplace(server.url().toString());
    }

    // The failure a call ends with, as its status and message; "" when it
    // answered.
    template <class T>
    std::optional<RpcException> failureOf(QCoro::Task<T> task, int limitMs = 90000) {
        try {
            testing_support::awaitTask(std::move(task), limitMs);
        } catch (const RpcException& error) {
            return error;
        }
        return std::nullopt;
    }

    TestServer server;
    std::optional<rpc_testing::OpenEndpointClient> client;
};

// A JSON text of exactly `size` bytes: a string of 'a's.
QByteArray jsonTextOfSize(qint64 size) { return '"' + QByteArray(size - 2, 'a') + '"'; }

TEST_F(BoundedAnswers, AnAnswerPastItsCapFailsTheCallAsNoAnswer) {
    struct Case {
        const char* name;
        Response response;
        bool answered;
    };
    const Case cases[] = {
        {"exactly the cap", Response::raw(jsonTextOfSize(kMegabyte)), true},
        {"one byte over", Response::raw(jsonTextOfSize(kMegabyte + 1)), false},
        {"endless, without a length", Response::endless(QByteArray(64 * 1024, 'a')), false},
        // Stopped on its header, long before two gigabytes could arrive.
        {"a declared length over the cap", Response::streamed(2048 * kMegabyte, [] {
             return [] { return QByteArray(64 * 1024, 'a'); };
         }), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        server.on("big", "get", c.response);
        testing_support::CapturedLog log;
        // On a loaded machine a request may wait for seconds before it goes
        // out; the default 20 s limit then ended the call before the cap
        // could speak. The cap is what these cases are about.
        const auto failure = failureOf(
            client->call<QString>("big", "get", {}, CallOptions{.maxReplyBytes = kMegabyte, .timeLimit = 60s}));
        EXPECT_EQ(!failure, c.answered);
        if (failure) {
            EXPECT_EQ(failure->statusCode(), platform::rpc::kNoAnswerStatus);
            EXPECT_EQ(failure->message(), QStringLiteral("No answer from big.get: the answer passed its cap of 1 MB"));
            // One line: the endpoint and the size reached, never the body.
            const auto lines = log.linesStartingWith(QStringLiteral("[rpc] big: answer stopped at "));
            ASSERT_EQ(lines.size(), 1);
            EXPECT_TRUE(lines[0].endsWith(QStringLiteral(" bytes, over its cap of 1 MB"))) << lines[0].toStdString();
            EXPECT_FALSE(log.contains(QStringLiteral("aaaa")));
        }
    }
}

// Before the cap, an answer without a length was read whole, however long it
// ran: this one would never end.
TEST_F(BoundedAnswers, AnEndlessAnswerEndsAtTheDefaultCapWithinBoundedMemory) {
    server.on("feed", "all", Response::endless(QByteArray(256 * 1024, 'x')));
    testing_support::heap::resetPeak();
    const auto before = testing_support::heap::inUse();
    const auto failure = failureOf(client->call<QString>("feed", "all"));
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->statusCode(), platform::rpc::kNoAnswerStatus);
    EXPECT_EQ(failure->message(), QStringLiteral("No answer from feed.all: the answer passed its cap of 64 MB"));
    if (testing_support::heap::available()) {
        const auto held = testing_support::heap::peak() - before;
        EXPECT_LT(held, 3 * platform::rpc::kDefaultCallReplyCap) << held;
    }
}

TEST_F(BoundedAnswers, AnEndpointsTimeLimitReplacesTheDefault) {
    platform::async::VirtualClock clock;
    platform::async::ClockOverride useClock(clock);
    server.on("doc", "preview", Response::json(1).after(60s));
    auto longer = client->call<std::int64_t>("doc", "preview", {}, CallOptions{.timeLimit = 120s});
    auto shorter = client->call<std::int64_t>("doc", "preview", {}, CallOptions{.timeLimit = 500ms});
    ASSERT_TRUE(server.waitForRequests(2));
    clock.advance(500ms);
    const auto early = failureOf(std::move(shorter));
    ASSERT_TRUE(early);
    EXPECT_EQ(early->message(), QStringLiteral("No answer from doc.preview: no answer within 500 ms"));
    // Past the default 20 s, the longer limit still waits.
    clock.advance(30s);
    QTest::qWait(20);
    EXPECT_FALSE(longer.isReady());
    clock.advance(90s);
    EXPECT_TRUE(failureOf(std::move(longer)));
}

TEST_F(BoundedAnswers, ACancelledCallAbortsItsReplyAndEndsQuietly) {
    server.on("slow", "call", Response::json(1).after(30s));
    platform::async::CancelSource cancel;
    testing_support::CapturedLog log;
    auto pending = client->call<std::int64_t>("slow", "call", {}, {}, cancel.token());
    ASSERT_TRUE(server.waitForRequests(1));
    QElapsedTimer took;
    took.start();
    cancel.cancel();
    EXPECT_THROW(testing_support::awaitTask(std::move(pending), 2000), platform::async::CancelledError);
    EXPECT_LT(took.elapsed(), 1000);
    EXPECT_FALSE(log.contains(QStringLiteral("failed")));

    // Cancelled before it went out, it sends nothing.
    auto never = client->call<std::int64_t>("slow", "call", {}, {}, cancel.token());
    EXPECT_THROW(testing_support::awaitTask(std::move(never), 2000), platform::async::CancelledError);
    EXPECT_EQ(server.requests().size(), 1u);
}

// Decoding on the UI thread froze the window for the whole decode; now the
// UI thread only reads the body in pieces, and a timer on it keeps ticking.
TEST_F(BoundedAnswers, AHundredMegabyteAnswerLeavesTheUiThreadFree) {
    const testing_support::LargeAnswer answer(100 * kMegabyte);
    server.on("spectrum", "all",
              Response::streamed(answer.length(), [answer] { return answer.pieces(); }));

    qint64 largestGap = 0;
    QElapsedTimer sinceTick;
    QTimer pinger;
    pinger.setInterval(5);
    QObject::connect(&pinger, &QTimer::timeout, [&] {
        largestGap = std::max(largestGap, sinceTick.restart());
    });
    testing_support::heap::resetPeak();
    const auto before = testing_support::heap::inUse();
    sinceTick.start();
    pinger.start();
    const auto grants = testing_support::awaitTask(
        client->call<std::vector<protocol::models::HelpTopicAdminDetail>>("spectrum", "all", {},
                                                                  CallOptions{.maxReplyBytes = 256 * kMegabyte}),
        180000);
    pinger.stop();
    const auto held = testing_support::heap::peak() - before;

    ASSERT_EQ(static_cast<qint64>(grants.size()), answer.count);
    EXPECT_EQ(grants.back()->links().at(1)->label().left(8), QStringLiteral("知识图谱节点内容"));
    EXPECT_LT(largestGap, 50) << "the UI thread stalled for " << largestGap << " ms";
    // The body is read once, never copied, and read straight into the
    // records: what is held at most is the body beside its records (about
    // 2.5 times the body for answers of this shape). Through a parsed tree
    // it was the body beside the tree, 3.8 times.
    if (testing_support::heap::available()) {
        EXPECT_LT(held, 3 * answer.length()) << "held " << held / kMegabyte << " MB for "
                                             << answer.length() / kMegabyte << " MB";
    }
    std::cout << "largest UI gap " << largestGap << " ms, peak heap " << held / kMegabyte << " MB for a "
              << answer.length() / kMegabyte << " MB answer\n";
}

}  // namespace
