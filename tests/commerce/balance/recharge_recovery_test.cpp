/*
 * Checks how remembered recharge orders are polled and settled after the dialog that made them is
 * gone. Each order is made on the test server and written to the pending store with a back-dated
 * creation time; listening to the recovery provider then starts the polling. A virtual clock
 * drives the delays, while requests and answers still travel in real time, so a test has to move
 * the clock and also wait for the server. Results are read from the toasts, the pending store and
 * the count of status queries.
 */
#include "commerce/balance/author_balance.h"
#include "commerce/balance/pending_recharge_store.h"
#include "commerce/balance/recharge_recovery_controller.h"
#include "commerce/balance/success_toast_claims.h"
#include "protocol/models/payments.h"

#include "balance_fixture.h"

#include <gtest/gtest.h>

namespace commerce::balance {
namespace {

using namespace std::chrono_literals;
using testing_support::awaitTask;

class RechargeRecoveryTest : public balance_testing::BalanceTest {
protected:
    void SetUp() override {
        BalanceTest::SetUp();
        ASSERT_TRUE(signInAuthor());
        useVirtualClock();
    }
    void TearDown() override {
        // The subscription came from the fixture's container, so it is dropped before the base
        // class tears down.
        keepController.reset();
        BalanceTest::TearDown();
    }

    // An order on the stand-in, remembered as created `age` ago.
    QString rememberOrder(std::chrono::milliseconds age, std::int64_t cents = 2500) {
        const auto order = awaitValue(client->payment().createRechargeOrder(models::CreateRechargeOrderRequest::create(
            {.provider = models::PaymentProvider::alipay, .channel = models::PaymentClientChannel::qr, .amountCents = cents})));
        auto record = PendingRechargeRecord::fromOrder(*order);
        // Only the local record is aged, not the server's order: an age of 25h puts createdAt 25
        // hours before the virtual now.
        record.createdAt = clock.currentDateTime().addMSecs(-age.count()).toLocalTime();
        awaitTask(PendingRechargeStore::instance().upsert(account_testing::kUserA, record));
        return order->outTradeNo();
    }
    // Reads the records of kUserA whoever is signed in, which the identity switch test relies on.
    std::vector<QString> pending() {
        std::vector<QString> numbers;
        for (const auto& item : awaitTask(PendingRechargeStore::instance().listForUser(account_testing::kUserA)))
            numbers.push_back(item.outTradeNo);
        return numbers;
    }
    RechargeRecoveryController& controller() { return *container->read(rechargeRecoveryControllerProvider.notifier()); }
    // Listening brings the controller to life; settling by 0ms lets its first poll finish without
    // moving the clock.
    void start() {
        keepController = container->listen(rechargeRecoveryControllerProvider, [](int) {});
        settle(0ms);
    }
    // Moves the clock on and lets the poll that falls due finish.
    void settle(std::chrono::milliseconds by) {
        clock.advance(by);
        // The clock is flushed on each pass because an arriving answer can make more work due.
        // Equal counts mean that the server has answered each request it received.
        ASSERT_TRUE(waitUntil([&] {
            clock.flush();
            return !controller().isPolling() && server.answersSent() == server.requests().size();
        }));
        // An answer sent is not yet an answer read: this real-time wait lets the client take it
        // in, and the flush after it runs what that made due.
        QTest::qWait(kClientReadsAnswer);
        clock.flush();
    }
    std::size_t queries() const { return callsOf("payment", "queryRechargeOrderStatus"); }

    std::optional<platform::state::Subscription> keepController;
};

// The delay starts at 60 s and grows by 30 s a poll: 60 + 8 * 30 = 300 at the ninth entry, where
// it stays. The eleven delays add up to 37 minutes, so the order, one minute old at the start,
// stays far from the one-day limit.
TEST_F(RechargeRecoveryTest, AnUnpaidOrderIsAskedForAtOnceThenWithAGrowingDelayUpToFiveMinutes) {
    (void)rememberOrder(1min);
    start();
    EXPECT_EQ(queries(), 1u);
    std::vector<std::int64_t> delays;
    for (int poll = 0; poll < 11; ++poll) {
        delays.push_back(std::chrono::duration_cast<std::chrono::seconds>(controller().currentDelay()).count());
        settle(controller().currentDelay());
    }
    EXPECT_EQ(delays, (std::vector<std::int64_t>{60, 90, 120, 150, 180, 210, 240, 270, 300, 300, 300}));
    // One query from start() and one for each of the 11 rounds.
    EXPECT_EQ(queries(), 12u);
    EXPECT_TRUE(applicationToasts.isEmpty());
}

// The child process that made the order was killed; the order was paid
// without a notification; the next start settles it.
TEST_F(RechargeRecoveryTest, AnOrderPaidWhileNobodyWatchedIsToastedOnceRemovedAndTheBalanceReadAgain) {
    const QString number = rememberOrder(5min);
    ASSERT_TRUE(payments->pay(number, /*notify=*/false));
    const auto balanceCalls = callsOf("user", "getAuthorBalance");
    auto keepBalance = container->listen(authorBalanceProvider, [](const auto&) {});
    start();
    EXPECT_EQ(applicationToasts, QStringList{QStringLiteral("支付成功，积分 +250")});
    EXPECT_TRUE(pending().empty());
    // Listening to the balance accounts for one read; going past balanceCalls + 1 takes a second
    // one, made after the settlement.
    EXPECT_TRUE(waitUntil([&] { return callsOf("user", "getAuthorBalance") > balanceCalls + 1; }));
    // Nothing pending: back to looking every 30 s, and no second toast.
    settle(controller().currentDelay());
    EXPECT_EQ(controller().currentDelay(), 30s);
    settle(30s);
    EXPECT_EQ(applicationToasts.size(), 1);
}

TEST_F(RechargeRecoveryTest, AnOrderAnOpenViewHandledIsRemovedWithoutASecondToast) {
    const QString number = rememberOrder(1min);
    ASSERT_TRUE(payments->pay(number));
    // Claims the trade before the first poll, as an open view would, so recovery finds it paid but
    // already announced.
    markTradeHandled(number);
    start();
    EXPECT_TRUE(applicationToasts.isEmpty());
    EXPECT_TRUE(pending().empty());
}

TEST_F(RechargeRecoveryTest, ClosedAndDayOldOrdersAreDroppedWithTheirNotesAndExactlyADayIsStillYoung) {
    const QString closed = rememberOrder(1h);
    payments->close(closed);
    const QString expired = rememberOrder(25h);
    // The limit is strict: an age of exactly 24h is kept. That can be tested exactly because
    // start() does not move the virtual clock.
    const QString dayOld = rememberOrder(24h);
    start();
    EXPECT_EQ(applicationToasts, (QStringList{QStringLiteral("充值订单已关闭，请重新发起支付"),
                                              QStringLiteral("充值订单已过期，请重新发起支付")}));
    EXPECT_EQ(pending(), std::vector<QString>{dayOld});
}

// At 25h the record is past the limit, yet it stays: age alone drops nothing while the query
// fails. The delay still grows, from 30 s to 60 s.
TEST_F(RechargeRecoveryTest, AFailedQueryKeepsTheRecordAndGrowsTheDelay) {
    (void)rememberOrder(25h);
    server.on(QStringLiteral("payment"), QStringLiteral("queryRechargeOrderStatus"), testing_support::Response::empty(500));
    start();
    EXPECT_EQ(pending().size(), 1u);
    EXPECT_EQ(controller().currentDelay(), 60s);
    EXPECT_TRUE(applicationToasts.isEmpty());
}

TEST_F(RechargeRecoveryTest, AnIdentitySwitchDuringAPollStopsItAndPollsTheNewUserAtOnce) {
    (void)rememberOrder(1min);
    // The first query hangs until the switch.
    std::vector<testing_support::TestServer::Reply> held;
    server.onDeferred(QStringLiteral("payment"), QStringLiteral("queryRechargeOrderStatus"),
                      [&held](const testing_support::RecordedRequest&, testing_support::TestServer::Reply reply) {
                          held.push_back(std::move(reply));
                      });
    // start() would not do here: it settles, and settling waits for each request to be answered
    // while this one is held.
    keepController = container->listen(rechargeRecoveryControllerProvider, [](int) {});
    clock.flush();
    ASSERT_TRUE(waitUntil([&] { return held.size() == 1; }));
    auto& other = model.addAuthUser(QStringLiteral("tok-b"), account_testing::kUserB);
    other.authorId = balance_testing::kAuthorId;
    auto otherRecord = PendingRechargeRecord{.outTradeNo = QStringLiteral("OTHER"), .amountCents = 100, .points = 10,
                                             .createdAt = clock.currentDateTime().toLocalTime()};
    // Stored before the switch, so that the new user's first poll already finds it.
    awaitTask(PendingRechargeStore::instance().upsert(account_testing::kUserB, otherRecord));
    signIn(account_testing::kUserB, QStringLiteral("tok-b"));
    // Flushed but not advanced: the second query has to come without any delay passing.
    clock.flush();
    ASSERT_TRUE(waitUntil([&] { return queries() == 2u; }));
    EXPECT_EQ(server.requestsTo(QStringLiteral("payment"), QStringLiteral("queryRechargeOrderStatus"))[1].args.value("outTradeNo", ""), "OTHER");
    // The old user's answer arrives paid, and is thrown away.
    const auto status = [](bool paid) {
        return testing_support::Response::json(models::RechargeOrderStatusInfo::create(
            {.provider = models::PaymentProvider::alipay, .outTradeNo = QStringLiteral("x"), .paid = paid})->toJson());
    };
    held[0](status(true));
    held[1](status(false));
    // Nothing should happen, so there is no condition to wait for; a short real wait gives a wrong
    // toast time to show.
    QTest::qWait(50);
    EXPECT_TRUE(applicationToasts.isEmpty());
    // Still the first user's record: the late "paid" answer did not settle it.
    EXPECT_EQ(pending().size(), 1u);
}

}  // namespace
}  // namespace commerce::balance
