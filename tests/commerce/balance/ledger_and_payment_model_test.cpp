#include "support/server/account_model.h"
#include "support/server/balance_ledger.h"
#include "support/server/payment_model.h"
#include "support/server/recorded_request.h"
#include "support/server/test_server.h"
#include "protocol/models/payments.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

namespace testing_support {
namespace {

using protocol::models::BalanceTransactionType;

const QString kOwner = QStringLiteral("0f8fad5b-d9cb-469f-a165-70867728950e");

class LedgerTest : public TempDirTest {
protected:
    AccountModel accounts;
};

TEST_F(LedgerTest, ChargesSpendPromotionalPointsFirstAndRefuseWhatThePayableBalanceLacks) {
    BalanceLedger ledger(accounts, {});
    // The arguments are promotional points, then commercial ones: the account starts at 30 and 0.
    ledger.setBalance(kOwner, 30, 0);
    ASSERT_TRUE(ledger.credit(kOwner, {.type = BalanceTransactionType::recharge, .points = 100, .commercial = true}).done);
    // Only bought points may pay a commercial-only charge: 100 of 130.
    const auto refused = ledger.charge(kOwner, {.type = BalanceTransactionType::seatFee, .points = 120, .commercial = true});
    // A refusal takes nothing, not even a part: both balances below are those from before the
    // charge.
    EXPECT_FALSE(refused.done);
    EXPECT_EQ(refused.account.commercial, 100);
    EXPECT_EQ(refused.account.promotional, 30);
    // The 30 promotional points go first and the other 20 come out of the 100 bought ones, which
    // leaves 0 and 80.
    const auto charged = ledger.charge(kOwner, {.type = BalanceTransactionType::creationFee, .points = 50});
    ASSERT_TRUE(charged.done);
    EXPECT_EQ(charged.account.promotional, 0);
    EXPECT_EQ(charged.account.commercial, 80);
    const auto newest = ledger.transactions(kOwner).front();
    // The amount is the sum of the two deltas, -30 and -20, and balanceAfter is the total of both
    // kinds of points.
    EXPECT_EQ(newest->amount(), -50);
    EXPECT_EQ(newest->balanceAfter(), 80);
    EXPECT_EQ(newest->promotionalDelta(), -30);
    EXPECT_EQ(newest->commercialDelta(), -20);
}

TEST_F(LedgerTest, TheSeededHistoryCoversEveryTypeAndEndsAtThePresentBalance) {
    BalanceLedger ledger(accounts, {});
    ledger.setBalance(kOwner, 500, 0);
    ledger.seedHistory(kOwner, 120, {1001});
    const auto history = ledger.transactions(kOwner);
    EXPECT_GE(history.size(), 110u);
    EXPECT_EQ(history.front()->balanceAfter(), 500);
    EXPECT_EQ(ledger.account(kOwner).balance(), 500);
    std::set<BalanceTransactionType> types;
    bool quoted = false;
    for (const auto& item : history) {
        types.insert(item->transactionType());
        if (item->note() && item->note()->contains(u'"') && item->note()->contains(u',')) quoted = true;
    }
    // The set drops repeats, so its size is the number of distinct types seen.
    EXPECT_EQ(types.size(), 14u);
    EXPECT_TRUE(quoted);
}

// A restart between an order's credit and anything after it must neither
// lose the credit nor make it again.
TEST_F(LedgerTest, AStandInRestartedFromItsFilesCreditsAnOrderOnce) {
    auto& user = accounts.addAuthUser(QStringLiteral("tok"), kOwner);
    (void)user;
    const BalanceLedger::Options ledgerFile{.filePath = path() + QStringLiteral("/balance.json")};
    const PaymentModel::Options orderFile{.filePath = path() + QStringLiteral("/payments.json")};
    QString number;
    {
        // This scope destroys the first ledger and model before the second pair below reads their
        // files.
        BalanceLedger ledger(accounts, ledgerFile);
        PaymentModel payments(accounts, ledger, orderFile);
        TestServer server;
        ASSERT_TRUE(server.listen());
        payments.install(server);
        ledger.install(server);
        // An order as the call makes it, through the model's own page flow.
        server.endpoints().payment.createRechargeOrder(
            RecordedRequest{.headers = {{"authorization", "Bearer tok"}}},
            protocol::models::CreateRechargeOrderRequest::create({.provider = protocol::models::PaymentProvider::alipay,
                                                                 .channel = protocol::models::PaymentClientChannel::qr,
                                                                 .amountCents = 2500}));
        number = payments.orderNumbers().front();
        EXPECT_TRUE(payments.pay(number));
    }
    BalanceLedger ledger(accounts, ledgerFile);
    PaymentModel payments(accounts, ledger, orderFile);
    EXPECT_EQ(payments.stageOf(number), PaymentModel::Stage::paid);
    // Paying again is refused, so the 2500 cents stay one credit of 250 points and one
    // transaction.
    EXPECT_FALSE(payments.pay(number));
    EXPECT_EQ(ledger.account(kOwner).commercial, 250);
    EXPECT_EQ(ledger.transactions(kOwner).size(), 1u);
}

}  // namespace
}  // namespace testing_support
