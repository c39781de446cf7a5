#include "commerce/balance/author_balance.h"
#include "commerce/balance/pending_recharge_store.h"
#include "commerce/balance/recharge_recovery_controller.h"

#include "balance_fixture.h"

#include <QProcess>

#include <gtest/gtest.h>

namespace commerce::balance {
namespace {

using testing_support::awaitTask;

// A client is killed (SIGKILL) while its QR order waits to be paid; the
// order is then paid on the stand-in. The next start of the program must
// settle it exactly once: one paid toast, the balance read again, the
// remembered order gone, the ledger credited once.
class RechargeKillRestartTest : public balance_testing::BalanceTest {
protected:
    static constexpr int kChildLimitMs = 60000;
    static constexpr int kServerLimitMs = 30000;

    void TearDown() override {
        keepRecovery.reset();
        keepBalance.reset();
        if (child.state() != QProcess::NotRunning) {
            child.kill();
            child.waitForFinished(kChildLimitMs);
        }
        BalanceTest::TearDown();
    }

    // The run that dies: it signs in as the author, orders `cents` and
    // follows the order as the QR dialog does; killed once it reported the
    // order and its payment stream is open. Gives the order's trade number.
    QString orderInAChildAndKillIt(std::int64_t cents) {
        const auto streamsBefore = server.streamOpens().size();
        child.start(QStringLiteral(RECHARGE_KILL_CHILD),
                    {server.url().toString(), path(), QStringLiteral("tok-author"), account_testing::kUserA,
                     QString::number(cents)});
        if (!child.waitForStarted(kChildLimitMs)) {
            ADD_FAILURE() << child.errorString().toStdString();
            return {};
        }
        // The server answers the child from this loop: wait by running it.
        QByteArray out;
        const bool reported = waitUntil(
            [&] {
                out += child.readAllStandardOutput();
                return out.contains('\n') || child.state() == QProcess::NotRunning;
            },
            kChildLimitMs);
        if (!reported || !out.startsWith("order ")) {
            ADD_FAILURE() << "the child gave no order: " << out.toStdString() << child.readAllStandardError().toStdString();
            return {};
        }
        const QString number = QString::fromLatin1(out.mid(6).trimmed());
        const bool following = waitUntil(
            [&] {
                for (const auto& open : server.streamOpens())
                    if (open.index >= int(streamsBefore) && open.method == QStringLiteral("subscribePaymentNotification"))
                        return true;
                return false;
            },
            kServerLimitMs);
        EXPECT_TRUE(following) << "the child never opened its payment stream";
        child.kill();
        EXPECT_TRUE(child.waitForFinished(kChildLimitMs));
        EXPECT_EQ(child.exitStatus(), QProcess::CrashExit);
        return number;
    }

    // The next start: the preference store read from its file again, the
    // author signed in, the balance shown, the recovery kept as the router
    // keeps it.
    void startAgain() {
        app::preferences::resetAppPreferencesForTesting();
        ASSERT_TRUE(signInAuthor());
        keepBalance = container->listen(authorBalanceProvider, [](const auto&) {});
        keepRecovery = container->listen(rechargeRecoveryControllerProvider, [](int) {});
    }

    [[nodiscard]] std::optional<std::int64_t> shownBalance() const {
        const auto value = container->read(authorBalanceProvider);
        const auto* balance = value.valueOrNull();
        if (!balance || !*balance) return std::nullopt;
        return (*balance)->balance();
    }

    QProcess child;
    std::optional<platform::state::Subscription> keepBalance;
    std::optional<platform::state::Subscription> keepRecovery;
};

TEST_F(RechargeKillRestartTest, AnOrderPaidAfterItsClientWasKilledIsSettledOnceAtTheNextStart) {
    struct Case {
        const char* name;
        bool notify;
    };
    // Paid with the notification pushed to a stream whose client is gone,
    // and paid with the notification lost ("支付但不推送通知").
    for (const auto& [name, notify] : {Case{"notified", true}, Case{"notification lost", false}}) {
        SCOPED_TRACE(name);
        auto& author = model.addAuthUser(QStringLiteral("tok-author"), account_testing::kUserA);
        author.userId = QStringLiteral("44444444-4444-4444-8444-444444444444");
        author.authorId = balance_testing::kAuthorId;
        const auto before = ledger->account(account_testing::kUserA).balance();

        const QString number = orderInAChildAndKillIt(2500);
        ASSERT_FALSE(number.isEmpty());
        // What the killed run left: the order remembered in the file.
        const auto left = preferenceFile();
        ASSERT_TRUE(left.contains(PendingRechargeStore::keyFor(account_testing::kUserA).toStdString()));
        ASSERT_TRUE(payments->pay(number, notify));

        startAgain();
        ASSERT_TRUE(waitUntil([&] { return !applicationToasts.isEmpty(); }, kServerLimitMs));
        ASSERT_TRUE(waitUntil([&] { return shownBalance() == before + 250; }, kServerLimitMs));
        EXPECT_EQ(applicationToasts, QStringList{QStringLiteral("支付成功，积分 +250")});
        EXPECT_TRUE(awaitTask(PendingRechargeStore::instance().listForUser(account_testing::kUserA)).empty());
        // A later start finds nothing left to settle.
        EXPECT_FALSE(preferenceFile().contains(PendingRechargeStore::keyFor(account_testing::kUserA).toStdString()));
        EXPECT_EQ(ledger->account(account_testing::kUserA).balance(), before + 250);
        EXPECT_FALSE(payments->pay(number)) << "a second payment of the order was taken";

        // The next case starts from a run that never was.
        keepRecovery.reset();
        keepBalance.reset();
        signOut();
        applicationToasts.clear();
        resetSuccessToastClaimsForTesting();
    }
}

}  // namespace
}  // namespace commerce::balance
