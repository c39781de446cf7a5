/*
 * Pins the recharge helpers that need neither a window nor a server: reading and writing amounts,
 * the line for each trade status, the claims on success toasts and the contract text. The tests
 * call the functions directly and compare exact texts. Only the toast claims carry state from one
 * call to the next, so their test resets them at both ends.
 */
#include "commerce/balance/recharge_amount.h"
#include "commerce/balance/recharge_contract.h"
#include "commerce/balance/qr_recharge_controller.h"
#include "commerce/balance/success_toast_claims.h"
#include "protocol/models/auth_core_module.h"
#include "protocol/models/people.h"

#include <gtest/gtest.h>

namespace commerce::balance {
namespace {

TEST(RechargeAmount, OnlyWholeYuanInAsciiDigitsWhoseCentsStayExactCount) {
    // The upper limit is the last yuan whose cents fit in 2^53 - 1, which is 9007199254740991:
    // 90071992547409 gives 9007199254740900, and one yuan more gives 9007199254741000, which is
    // too much. Spaces around the digits and leading zeros are accepted, zero itself is not.
    const struct {
        const char* text;
        std::optional<std::int64_t> yuan;
    } cases[] = {
        {"25", 25},
        {" 25 ", 25},
        {"007", 7},
        {"", std::nullopt},
        {"0", std::nullopt},
        {"2.5", std::nullopt},
        {"-1", std::nullopt},
        {"+5", std::nullopt},
        {"1e3", std::nullopt},
        {"２５", std::nullopt},  // full-width digits
        {"90071992547409", 90071992547409},  // its cents are 2^53 - 1 rounded down to whole yuan
        {"90071992547410", std::nullopt},
        // Twenty digits: yuan × 100 would leave 64 bits and send a wrong amount.
        {"12345678901234567890", std::nullopt},
    };
    for (const auto& item : cases)
        EXPECT_EQ(parseAmountYuan(QString::fromUtf8(item.text)), item.yuan) << item.text;
}

TEST(RechargeAmount, TextsAreWrittenFromIntegers) {
    EXPECT_EQ(formatCentsAsYuan(2500), QStringLiteral("25.00"));
    EXPECT_EQ(formatCentsAsYuan(105), QStringLiteral("1.05"));
    // A double cannot hold this number and would round it to 10^18, so the text has to come from
    // integer division and remainder.
    EXPECT_EQ(formatCentsAsYuan(999999999999999999), QStringLiteral("9999999999999999.99"));
    EXPECT_EQ(rechargePreviewText(25), QStringLiteral("可获得 250 额度"));
    // With no valid amount the preview shows the rate instead: 10 points to the yuan, as in 25
    // giving 250 above.
    EXPECT_EQ(rechargePreviewText(std::nullopt), QStringLiteral("1 额度 = ¥0.1"));
}

TEST(TradeStatus, EachStatusHasItsLine) {
    EXPECT_EQ(tradeStatusText(std::nullopt), QStringLiteral("等待付款"));
    EXPECT_EQ(tradeStatusText(QStringLiteral("TRADE_CLOSED")), QStringLiteral("订单已关闭，请重新发起支付"));
    EXPECT_EQ(tradeStatusText(QStringLiteral("TRADE_SUCCESS")), QStringLiteral("支付已确认，到账处理中，请稍后刷新"));
    EXPECT_EQ(tradeStatusText(QStringLiteral("TRADE_FINISHED")), QStringLiteral("支付已确认，到账处理中，请稍后刷新"));
    // A status without a line of its own is shown as it came.
    EXPECT_EQ(tradeStatusText(QStringLiteral("WAIT_BUYER_PAY")), QStringLiteral("支付状态：WAIT_BUYER_PAY"));
}

TEST(SuccessToastClaims, OneToastPerTradeAndNoneForWhatAViewHandled) {
    resetSuccessToastClaimsForTesting();
    // Trade numbers are trimmed before use: a blank one can claim nothing, and " T1 " and "T1" are
    // the same trade.
    EXPECT_FALSE(claimSuccessToast(QStringLiteral("  ")));
    EXPECT_TRUE(claimSuccessToast(QStringLiteral(" T1 ")));
    EXPECT_FALSE(claimSuccessToast(QStringLiteral("T1")));
    EXPECT_FALSE(claimSuccessToastUnlessHandled(QStringLiteral("T1")));
    // Handled and claimed are separate marks. Handling blocks only the claim that asks about it,
    // while a claim blocks both kinds.
    markTradeHandled(QStringLiteral("T2"));
    EXPECT_FALSE(claimSuccessToastUnlessHandled(QStringLiteral("T2")));
    // A view that handled it may still claim its one toast.
    EXPECT_TRUE(claimSuccessToast(QStringLiteral("T2")));
    EXPECT_TRUE(claimSuccessToastUnlessHandled(QStringLiteral("T3")));
    // Leaves no claims behind for other tests in the same process.
    resetSuccessToastClaimsForTesting();
}

TEST(RechargeContract, PartyBJoinsWhatTheProfileHas) {
    using protocol::models::User;
    using protocol::models::UserProfileModel;
    EXPECT_EQ(contractParty(nullptr), QStringLiteral("当前登录账号"));
    const auto id = protocol::Uuid::parse(QStringLiteral("44444444-4444-4444-8444-444444444444"));
    const auto auth = protocol::Uuid::parse(QStringLiteral("0f8fad5b-d9cb-469f-a165-70867728950e"));
    const auto full = User::create({.id = id, .authUserId = auth,
                                    .userProfile = UserProfileModel::create({.fullName = QStringLiteral("林小"),
                                                                             .email = QStringLiteral("a@b.cn")}),
                                    .online = false, .contactLastChange = protocol::Timestamp::now()});
    // The ID shown is the user's own id, not authUserId.
    EXPECT_EQ(contractParty(full), QStringLiteral("林小 / a@b.cn / ID: 44444444-4444-4444-8444-444444444444"));
    // Without an order number the contract says that one will follow, and the hour 9 is padded to
    // 09.
    const auto text = rechargeContractText(std::nullopt, QDateTime(QDate(2026, 3, 5), QTime(9, 7, 2)), QStringLiteral("甲方公司"), full);
    EXPECT_TRUE(text.contains(QStringLiteral("合同编号：下单后自动生成\n签署时间：2026-03-05 09:07:02\n甲方（途衡）：甲方公司")));
}

}  // namespace
}  // namespace commerce::balance
