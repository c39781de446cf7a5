#include "app/server/server_client.h"
#include "protocol/models/errors_invites.h"
#include "protocol/models/people.h"

#include "invites_fixture.h"

#include <gtest/gtest.h>

namespace invites_testing {
namespace {

namespace models = protocol::models;
using models::BalanceTransactionType;
using models::BindInviteCodeErrorCode;

// Shortens the two calls used most; both run through the client, so the answers cross the protocol
// as they would in the app.
class InviteModelTest : public InvitesTest {
protected:
    models::Ptr<models::BindInviteCodeResult> bind(const QString& code) {
        return awaitValue(client->user().bindInviteCode(code));
    }
    models::Ptr<models::InviteBindStatusResult> status() { return awaitValue(client->user().getInviteBindStatus()); }
};

TEST_F(InviteModelTest, BindingRefusesEachCaseWithItsMessageAndKeepsTheBindingAcrossARestart) {
    invites->addCode(kOtherAuthor, QStringLiteral("ZHOU-PHYS"), nowMs - 10 * kDay, std::nullopt);
    invites->addCode(kOtherAuthor, QStringLiteral("OLDONE"), nowMs - 10 * kDay, nowMs - kDay);
    // Belongs to the signed-in user, for the self-invite case; the step below types it in lower
    // case, so case must not hide the owner.
    invites->addCode(account_testing::kUserA, QStringLiteral("MINE"), nowMs - 3 * kDay, std::nullopt);
    ASSERT_TRUE(signInAuthor());
    // The first look registers the newcomer: 7 days to bind from now.
    ASSERT_TRUE(status()->canBind());
    // The clock stands still between the calls, so the deadline can be compared exactly.
    EXPECT_EQ(status()->bindDeadline()->millisecondsSinceEpoch(), nowMs + testing_support::InviteModel::kBindWindowMs);

    // Run in order on one model. laterMs counts from the registration and not from the previous
    // step, so the clock goes back by 1 ms between the expired step and the one that binds. The
    // successful step must come before the last, which needs its binding.
    const struct {
        const char* code;
        std::int64_t laterMs;
        std::optional<BindInviteCodeErrorCode> error;
        const char* message;
    } steps[] = {
        {"NOPE", 0, BindInviteCodeErrorCode::inviteInvalidOrExpired, "邀请码无效或已过期"},
        {"OLDONE", 0, BindInviteCodeErrorCode::inviteInvalidOrExpired, "邀请码无效或已过期"},
        {"mine", 0, BindInviteCodeErrorCode::selfInviteCode, "不能绑定自己的邀请码"},
        {"ZHOU-PHYS", testing_support::InviteModel::kBindWindowMs + 1, BindInviteCodeErrorCode::bindWindowExpired,
         "已超过绑定期限：注册后 7 天内才能填写邀请码"},
        // The last moment of the window still binds; case and spaces do not count.
        {" zhou-phys ", testing_support::InviteModel::kBindWindowMs, std::nullopt, ""},
        {"ZHOU-PHYS", testing_support::InviteModel::kBindWindowMs, BindInviteCodeErrorCode::alreadyBound,
         "你已绑定过邀请码，不能重复绑定"},
    };
    // Kept apart because the loop overwrites nowMs.
    const std::int64_t registered = nowMs;
    for (const auto& step : steps) {
        nowMs = registered + step.laterMs;
        const auto result = bind(QString::fromUtf8(step.code));
        ASSERT_TRUE(result) << step.code;
        EXPECT_EQ(result->success(), !step.error) << step.code;
        EXPECT_EQ(result->errorCode(), step.error) << step.code;
        // A success carries no message, which value_or turns into the empty string of the table.
        EXPECT_EQ(result->errorMessage().value_or(QString()), QString::fromUtf8(step.message)) << step.code;
    }
    EXPECT_TRUE(status()->alreadyBound());
    EXPECT_FALSE(status()->canBind());

    // The new model reads the same file, so what holds after this was stored and not merely
    // remembered.
    startInvites();
    EXPECT_TRUE(status()->alreadyBound());
    ASSERT_EQ(invites->bindings().size(), 1u);
    EXPECT_EQ(invites->bindings()[0].inviter, kOtherAuthor);
    // Typed as " zhou-phys ", kept in the form the inviter's code was created with.
    EXPECT_EQ(invites->bindings()[0].code, QStringLiteral("ZHOU-PHYS"));
}

TEST_F(InviteModelTest, ABoundUsersRechargeCreditsTheInviterThirtyPercentOncePerRecharge) {
    invites->addCode(kOtherAuthor, QStringLiteral("ZHOU-PHYS"), nowMs - 10 * kDay, std::nullopt);
    const QString unbound = QStringLiteral("aaaaaaaa-0000-4000-8000-00000000000b");
    ASSERT_TRUE(invites->seedBinding(account_testing::kUserA, QStringLiteral("ZHOU-PHYS"), nowMs - kDay));
    // The trade number is the idempotency key: one key credits at most once, however often the
    // payment is reported.
    const auto recharge = [&](const QString& owner, std::int64_t points, const char* tradeNo) {
        return ledger->credit(owner, {.type = BalanceTransactionType::recharge, .points = points, .commercial = true,
                                      .idempotencyKey = QString::fromLatin1(tradeNo)});
    };
    ASSERT_TRUE(recharge(account_testing::kUserA, 100, "T1").done);
    // The payment's credit told again is refused, and so earns nothing again.
    EXPECT_FALSE(recharge(account_testing::kUserA, 100, "T1").done);
    // 30% of 7 is 2.1, of which 2 points are credited: the fraction is dropped.
    ASSERT_TRUE(recharge(account_testing::kUserA, 7, "T2").done);
    // This user has no inviter, so even 500 points must leave the inviter's account as it was.
    ASSERT_TRUE(recharge(unbound, 500, "T3").done);

    const auto account = ledger->account(kOtherAuthor);
    // 30 from the first recharge and 2 from the second. Rebates are promotional points even though
    // the recharges were commercial.
    EXPECT_EQ(account.promotional, 30 + 2);
    EXPECT_EQ(account.commercial, 0);
    const auto movements = ledger->transactions(kOtherAuthor);
    ASSERT_EQ(movements.size(), 2u);
    for (const auto& movement : movements) EXPECT_EQ(movement->transactionType(), BalanceTransactionType::inviteRebate);

    // A restarted model still knows the rebates, and a credit after the
    // restart earns the new model's rebate (the old one listens no more).
    startInvites();
    EXPECT_EQ(invites->rebates().size(), 2u);
    ASSERT_TRUE(recharge(account_testing::kUserA, 10, "T4").done);
    // 30% of 10 adds 3 to the earlier 32. Had the old model still been listening as well, the sum
    // or the number of rebates could differ.
    EXPECT_EQ(ledger->account(kOtherAuthor).promotional, 35);
    EXPECT_EQ(invites->rebates().size(), 3u);
}

TEST_F(InviteModelTest, TheInvitersCodesAndStatisticsComeFromTheBindingsAndRebates) {
    const auto own = invites->addCode(account_testing::kUserA, QStringLiteral("LINXUE2025"), nowMs - 20 * kDay, std::nullopt);
    invites->addCode(account_testing::kUserA, QStringLiteral("LINXUE-OLD"), nowMs - 9 * kDay, nowMs - kDay);
    auto& named = model.addAuthUser(QStringLiteral("tok-friend"), QStringLiteral("aaaaaaaa-0000-4000-8000-000000000001"));
    named.userName = QStringLiteral("<b>王子涵</b>");
    auto& phoneOnly = model.addAuthUser(QStringLiteral("tok-phone"), QStringLiteral("aaaaaaaa-0000-4000-8000-000000000002"));
    // Has a phone number but no name, so the display name must fall back to the masked number.
    phoneOnly.phone = QStringLiteral("13800001005");
    ASSERT_TRUE(invites->seedBinding(named.authUserId, QStringLiteral("LINXUE2025"), nowMs - 5 * kDay));
    // Bound with the code in lower case, and still counted as a use of LINXUE2025.
    ASSERT_TRUE(invites->seedBinding(phoneOnly.authUserId, QStringLiteral("linxue2025"), nowMs - 2 * kDay));
    invites->seedRebate(named.authUserId, 45, nowMs - 4 * kDay);
    ASSERT_TRUE(signInAuthor());

    auto codes = awaitValue(client->user().getMyInviteCodes());
    ASSERT_EQ(codes.size(), 2u);
    // Newest first: 9 days old comes before 20 days old, expired or not.
    EXPECT_EQ(codes[0]->code(), QStringLiteral("LINXUE-OLD"));
    EXPECT_EQ(codes[1]->usedCount(), 2);
    EXPECT_FALSE(codes[1]->expiredAt().has_value());

    const auto stats = awaitValue(client->user().getInviteStats());
    // Active means having earned a rebate here: two friends are bound, one has paid.
    EXPECT_EQ(stats->activeInvitedCount(), 1);
    EXPECT_EQ(stats->totalRebateEarned(), 45);
    ASSERT_EQ(stats->recentInviteRecords().size(), 2u);
    // Latest binding first, 2 days ago before 5. The number keeps its first three and last four
    // digits.
    EXPECT_EQ(stats->recentInviteRecords()[0]->inviteeDisplayName(), QStringLiteral("138****1005"));
    EXPECT_EQ(stats->recentInviteRecords()[0]->rewardSummary(), QStringLiteral("已绑定 · 暂无充值"));
    // The markup arrives unchanged: the model passes names on as they are, so showing them as
    // plain text is up to the view.
    EXPECT_EQ(stats->recentInviteRecords()[1]->inviteeDisplayName(), QStringLiteral("<b>王子涵</b>"));
    EXPECT_EQ(stats->recentInviteRecords()[1]->rewardSummary(), QStringLiteral("累计返利 45 积分"));

    // A new code never expires; a deleted one leaves its friends bound.
    const auto made = awaitValue(client->user().createInviteCode(std::nullopt));
    EXPECT_EQ(made->code().size(), 8);
    EXPECT_FALSE(made->expiredAt().has_value());
    EXPECT_TRUE(awaitValue(client->user().deleteInviteCode(own)));
    // Deleting the same id again reports false instead of failing.
    EXPECT_FALSE(awaitValue(client->user().deleteInviteCode(own)));
    codes = awaitValue(client->user().getMyInviteCodes());
    // Three codes were made and one deleted; the expired one stays in the list.
    ASSERT_EQ(codes.size(), 2u);
    EXPECT_EQ(codes[0]->code(), made->code());
    // Both friends came through the deleted code, and their records remain.
    EXPECT_EQ(awaitValue(client->user().getInviteStats())->recentInviteRecords().size(), 2u);
}

// The code goes in with the registration call, in lower case, without a separate bind request.
TEST_F(InviteModelTest, ARegistrationWithACodeBindsIt) {
    invites->addCode(kOtherAuthor, QStringLiteral("ZHOU-PHYS"), nowMs - 10 * kDay, std::nullopt);
    auto& user = signInUser(QStringLiteral("tok-new"), QStringLiteral("aaaaaaaa-0000-4000-8000-0000000000c1"));
    (void)awaitValue(client->user().addUser(false, std::nullopt, QStringLiteral("zhou-phys"), std::nullopt, std::nullopt,
                                            std::nullopt, std::nullopt, std::nullopt, std::nullopt, false, std::nullopt));
    ASSERT_EQ(invites->bindings().size(), 1u);
    EXPECT_EQ(invites->bindings()[0].invitee, user.authUserId);
    // The registration time comes from the test's clock, which is what the binding window is
    // measured from.
    EXPECT_EQ(invites->registeredAt(user.authUserId), nowMs);
    settleUserState();
}

}  // namespace
}  // namespace invites_testing
