/*
 * Takes the recharge dialog from opening to its answer against the test server, for a reader and
 * for authors, over the QR code and over the Alipay app. open() starts the dialog's coroutine
 * detached, and the fixture's result is filled when it ends, so tests act on the widgets and then
 * wait. Confirming needs the contract read, which is why tests scroll it to its end before they
 * click. The payment channel and the SDK are replaced globally for the app tests and put back in
 * TearDown.
 */
#include "commerce/balance/pending_recharge_store.h"
#include "commerce/balance/views/busy_button.h"
#include "commerce/balance/views/qr_recharge_dialog.h"
#include "commerce/balance/views/recharge_dialog.h"
#include "commerce/balance/views/recharge_entry.h"
#include "platform/native/alipay_sdk.h"
#include "platform/ui/label.h"
#include "platform/ui/text_field.h"

#include "balance_fixture.h"

#include <QScrollArea>
#include <QScrollBar>

#include <gtest/gtest.h>

namespace commerce::balance {
namespace {

using testing_support::awaitTask;

// The SDK of a machine with Alipay, answering as the test says.
class ScriptedAlipaySdk final : public platform::native::AlipaySdk {
public:
    QCoro::Task<bool> isInstalled() override { co_return installed; }
    // Records its arguments first, then runs the hook, then reads status. A hook can therefore act
    // as the payment made inside the Alipay app, before the SDK's answer reaches the dialog.
    QCoro::Task<platform::json::Json> pay(QString orderString, QString universalLink) override {
        paidOrders << orderString;
        links << universalLink;
        if (before) before();
        co_return platform::json::Json{{"resultStatus", status.toStdString()}};
    }
    // Read at each call, as status is, so a test may change the answers between two attempts.
    bool installed = true;
    QString status = QStringLiteral("9000");
    // Empty by default and tested before use, since calling an empty std::function throws.
    std::function<void()> before;
    QStringList paidOrders;
    QStringList links;
};

class RechargeDialogTest : public balance_testing::BalanceTest {
protected:
    void SetUp() override {
        BalanceTest::SetUp();
        caller = show(new QWidget);
    }
    // A test's scripted SDK is a local of its body and is already destroyed when this runs, so the
    // pointer to it has to be cleared before anything else can use it.
    void TearDown() override {
        platform::native::setAlipaySdk(nullptr);
        setRechargeChannelDecisionForTesting(std::nullopt);
        BalanceTest::TearDown();
    }

    // Starts the dialog and returns it once it is in the widget tree, or null if it never came.
    // The coroutine writes into result, so a test that opens a second dialog must reset result
    // first; otherwise the old answer ends its wait at once.
    RechargeDialog* open(RechargeRequest request = {}) {
        platform::async::startDetached([](QWidget* context, platform::state::Container& holder, RechargeRequest asked,
                                          std::optional<RechargeResult>& out) -> QCoro::Task<> {
            out = co_await showRechargeDialogForCurrentUser(context, holder, asked);
        }(caller, *container, request, result));
        waitUntil([&] { return host->findChild<RechargeDialog*>() != nullptr; });
        auto* dialog = host->findChild<RechargeDialog*>();
        // Runs the event loop a little longer, so that work queued while the dialog was shown is
        // done before a test touches it.
        QTest::qWait(20);
        return dialog;
    }
    // Moves the bar as a reader would, and the dialog learns from it that the contract was read.
    void scrollContractToEnd(RechargeDialog* dialog) {
        auto* bar = dialog->contractView()->verticalScrollBar();
        bar->setValue(bar->maximum());
    }
    // Works only with the confirm button enabled, as clicking a disabled button does nothing.
    // Returns null if no QR dialog appears.
    QrRechargeDialog* confirmAndWaitForQr(RechargeDialog* dialog) {
        dialog->confirmButton()->click();
        waitUntil([&] { return host->findChild<QrRechargeDialog*>() != nullptr; });
        return host->findChild<QrRechargeDialog*>();
    }
    // Reads the store anew on each call, so two calls may differ as the flow goes on.
    std::vector<PendingRechargeRecord> pending() {
        return awaitTask(PendingRechargeStore::instance().listForUser(account_testing::kUserA));
    }

    QWidget* caller = nullptr;
    // Two levels again: the outer optional is set when the dialog's coroutine ends. The answer
    // inside is empty if no order was made, false if an order stayed unpaid and true if it was
    // paid.
    std::optional<RechargeResult> result;
};

TEST_F(RechargeDialogTest, AReaderIsToldThatReadersCannotPayAndGetsNone) {
    ASSERT_TRUE(signInAs(QStringLiteral("tok-r"), account_testing::kUserA, /*author=*/false));
    // Does not use open(), which waits for a RechargeDialog, while a reader gets a different
    // dialog. No request is passed either, so the default one is used.
    platform::async::startDetached([](QWidget* context, platform::state::Container& holder,
                                      std::optional<RechargeResult>& out) -> QCoro::Task<> {
        out = co_await showRechargeDialogForCurrentUser(context, holder);
    }(caller, *container, result));
    ASSERT_TRUE(waitUntil([&] { return host->findChild<QWidget*>(QStringLiteral("reader_payment_unsupported_dialog")) != nullptr; }));
    auto* dialog = host->findChild<platform::ui::Dialog*>(QStringLiteral("reader_payment_unsupported_dialog"));
    EXPECT_EQ(dialog->titleLabel()->text(), QStringLiteral("暂不支持"));
    renderWindow(QStringLiteral("recharge_reader_unsupported"));
    dialog->actions().front()->findChild<QWidget*>();
    qobject_cast<platform::ui::Button*>(dialog->actions().front())->click();
    ASSERT_TRUE(waitUntil([&] { return result.has_value(); }));
    // The coroutine has ended, but with an empty answer: no order was made, as the call count
    // below confirms.
    EXPECT_EQ(*result, std::nullopt);
    EXPECT_EQ(callsOf("payment", "createRechargeOrder"), 0u);
}

TEST_F(RechargeDialogTest, AnAuthorRechargesWholeYuanAfterReadingTheContractAndClosesWithTrueAndOneToast) {
    ASSERT_TRUE(signInAuthor());
    auto* dialog = open();
    ASSERT_NE(dialog, nullptr);
    // The default request names no required amount, so there is no shortfall to show.
    EXPECT_EQ(dialog->findChild<QWidget*>(QStringLiteral("recharge_shortfall_box")), nullptr);
    dialog->amountField()->lineEdit()->insert(QStringLiteral("25"));
    EXPECT_EQ(dialog->findChild<platform::ui::Label*>(QStringLiteral("recharge_preview"))->text(), QStringLiteral("可获得 250 额度"));
    // A valid amount alone is not enough while the contract is unread.
    EXPECT_FALSE(dialog->confirmButton()->isEnabled());
    renderWindow(QStringLiteral("recharge_dialog_contract_unread"));
    scrollContractToEnd(dialog);
    ASSERT_TRUE(dialog->confirmButton()->isEnabled());
    renderWindow(QStringLiteral("recharge_dialog_contract_read"));
    auto* qr = confirmAndWaitForQr(dialog);
    ASSERT_NE(qr, nullptr);
    // The recharge dialog stays open and busy underneath for as long as the QR dialog is shown.
    EXPECT_TRUE(dialog->controller().current().busy);
    const auto orders = server.requestsTo(QStringLiteral("payment"), QStringLiteral("createRechargeOrder"));
    ASSERT_EQ(orders.size(), 1u);
    // 25 yuan travel as 2500 cents.
    EXPECT_EQ(orders[0].args["request"]["amountCents"], 2500);
    EXPECT_EQ(orders[0].args["request"]["channel"], "qr");
    // Remembered before the QR dialog showed, for a crash from here on.
    ASSERT_EQ(pending().size(), 1u);
    EXPECT_EQ(pending()[0].points, 250);
    // The contract now carries the real order number in the place of its placeholder.
    EXPECT_TRUE(dialog->contractText().contains(QStringLiteral("合同编号：") + pending()[0].outTradeNo));
    ASSERT_TRUE(payments->pay(pending()[0].outTradeNo));
    ASSERT_TRUE(waitUntil([&] { return result.has_value(); }));
    EXPECT_EQ(*result, RechargeResult(true));
    // A second toast, from the dialog below or from a late notification, would appear within this
    // wait.
    QTest::qWait(100);
    EXPECT_EQ(toastTitles(), QStringList{QStringLiteral("支付成功，积分 +250")});
    EXPECT_TRUE(pending().empty());
}

TEST_F(RechargeDialogTest, ReturningBeforeAnOrderGivesNoneAndAfterAnUnpaidOrderGivesFalse) {
    ASSERT_TRUE(signInAuthor());
    auto* dialog = open();
    dialog->findChild<platform::ui::Button*>(QStringLiteral("recharge_back_button"))->click();
    ASSERT_TRUE(waitUntil([&] { return result.has_value(); }));
    EXPECT_EQ(*result, std::nullopt);

    // Clears the empty answer of the first dialog, so that the waits below see only the second.
    result.reset();
    dialog = open();
    dialog->amountField()->setText(QStringLiteral("10"));
    scrollContractToEnd(dialog);
    auto* qr = confirmAndWaitForQr(dialog);
    ASSERT_NE(qr, nullptr);
    qr->findChild<platform::ui::Button*>(QStringLiteral("qr_recharge_close_button"))->click();
    // Closing the QR dialog hands control back to the recharge dialog's coroutine. The back button
    // is clicked only after that has cleared busy.
    ASSERT_TRUE(waitUntil([&] { return !dialog->controller().current().busy; }));
    dialog->findChild<platform::ui::Button*>(QStringLiteral("recharge_back_button"))->click();
    ASSERT_TRUE(waitUntil([&] { return result.has_value(); }));
    EXPECT_EQ(*result, RechargeResult(false));
    // The order stays pending for the recovery.
    EXPECT_EQ(pending().size(), 1u);
}

TEST_F(RechargeDialogTest, NoAmountOrTwentyDigitsSendsNoOrder) {
    ASSERT_TRUE(signInAuthor());
    // Asks for 120 points that must be bought, with the current balance unknown, which makes the
    // shortfall box appear.
    auto* dialog = open({.requiredAmount = 120, .currentBalance = std::nullopt, .commercialOnly = true,
                         .reasonText = QStringLiteral("批准读者访问需要额度：额度通过充值获得，积分不能支付。学习能量扩容需要消耗额度")});
    auto* box = dialog->findChild<QWidget*>(QStringLiteral("recharge_shortfall_box"));
    ASSERT_NE(box, nullptr);
    renderWindow(QStringLiteral("recharge_dialog_shortfall"));
    // A reason of two lines and more shows whole inside its box.
    for (auto* label : box->findChildren<platform::ui::Label*>()) {
        // heightForWidth gives the height the wrapped text needs at the label's present width; a
        // smaller label would cut off lines.
        EXPECT_GE(label->height(), label->heightForWidth(label->width())) << label->text().toStdString();
        // Maps the label's lower edge into the box's coordinates, so a label that sticks out at
        // the bottom is caught even inside a nested layout.
        EXPECT_LE(label->mapTo(box, QPoint(0, label->height())).y(), box->height()) << label->text().toStdString();
    }
    scrollContractToEnd(dialog);
    // Twenty digits do not parse as an amount, so the preview falls back to the rate.
    dialog->amountField()->setText(QStringLiteral("12345678901234567890"));
    EXPECT_EQ(dialog->findChild<platform::ui::Label*>(QStringLiteral("recharge_preview"))->text(), QStringLiteral("1 额度 = ¥0.1"));
    // The contract is read and the button enabled, so the amount is the only thing left to stop
    // the order.
    dialog->confirmButton()->click();
    // Gives a wrongly sent order time to reach the server before the calls are counted.
    QTest::qWait(100);
    EXPECT_EQ(callsOf("payment", "createRechargeOrder"), 0u);
    EXPECT_EQ(toastTitles(), QStringList{QStringLiteral("请输入有效充值金额")});
}

// The contract counted as read only after a scroll to its end: one that
// fits its box could never be read, and "确认支付" never enabled.
TEST_F(RechargeDialogTest, AContractThatFitsItsBoxCountsAsRead) {
    ASSERT_TRUE(signInAuthor());
    // The window is made tall enough to hold a contract view of 1600 pixels.
    scope->resize(900, 3000);
    auto* dialog = open();
    dialog->contractView()->setMaximumHeight(2000);
    dialog->contractView()->setMinimumHeight(1600);
    // A maximum of 0 means that nothing can be scrolled, so no scroll movement will ever report
    // the contract as read.
    ASSERT_TRUE(waitUntil([&] { return dialog->contractView()->verticalScrollBar()->maximum() == 0; }));
    EXPECT_TRUE(waitUntil([&] { return dialog->confirmButton()->isEnabled(); }));
}

TEST_F(RechargeDialogTest, AServerRefusalIsToastedAndTheDialogStaysOpenWithItsAmount) {
    ASSERT_TRUE(signInAuthor());
    auto* dialog = open();
    scrollContractToEnd(dialog);
    // 200000 yuan pass the local check, which only asks for whole yuan with exact cents; the limit
    // on the sum is the server's.
    dialog->amountField()->setText(QStringLiteral("200000"));
    dialog->confirmButton()->click();
    ASSERT_TRUE(waitUntil([&] { return !toastTitles().isEmpty(); }));
    EXPECT_EQ(toastTitles(), QStringList{QStringLiteral("充值金额超出范围")});
    // Busy has to be cleared after a refusal, or the user could not correct the amount and try
    // again.
    EXPECT_FALSE(dialog->controller().current().busy);
    EXPECT_EQ(dialog->amountField()->text(), QStringLiteral("200000"));
    EXPECT_FALSE(result.has_value());
}

TEST_F(RechargeDialogTest, TheAppChannelFollowsTheSdksAnswer) {
    ASSERT_TRUE(signInAuthor());
    setRechargeChannelDecisionForTesting(RechargePaymentChannelDecision::app);
    ScriptedAlipaySdk sdk;
    platform::native::setAlipaySdk(&sdk);
    const struct {
        const char* status;
        const char* toast;
    } refusals[] = {{"6001", "已取消支付"}, {"4000", "支付失败：4000"}};
    auto* dialog = open();
    scrollContractToEnd(dialog);
    dialog->amountField()->setText(QStringLiteral("10"));
    for (const auto& item : refusals) {
        sdk.status = QString::fromLatin1(item.status);
        // Toasts add up over the attempts, so each round waits for the count to grow and then
        // looks at the last one.
        const auto before = toastTitles().size();
        dialog->confirmButton()->click();
        ASSERT_TRUE(waitUntil([&] { return toastTitles().size() > before; })) << item.status;
        EXPECT_EQ(toastTitles().back(), QString::fromUtf8(item.toast));
        // The next click must not come while the dialog is still busy with this attempt.
        ASSERT_TRUE(waitUntil([&] { return !dialog->controller().current().busy; }));
    }
    // "9000" with the order paid: confirmed, toasted once, closed with true.
    sdk.status = QStringLiteral("9000");
    sdk.before = [this] { (void)payments->pay(payments->orderNumbers().back(), false); };
    dialog->confirmButton()->click();
    ASSERT_TRUE(waitUntil([&] { return result.has_value(); }));
    EXPECT_EQ(*result, RechargeResult(true));
    EXPECT_TRUE(toastTitles().contains(QStringLiteral("支付成功，到账可能有延迟")));
    // The string handed to the SDK has to name the trade, or the payment could not be matched to
    // its order.
    EXPECT_TRUE(sdk.paidOrders.back().contains(QStringLiteral("out_trade_no=")));
}

TEST_F(RechargeDialogTest, WithoutAlipayInstalledTheAppChannelFallsBackToTheQrCode) {
    ASSERT_TRUE(signInAuthor());
    setRechargeChannelDecisionForTesting(RechargePaymentChannelDecision::app);
    ScriptedAlipaySdk sdk;
    // The app channel is still the one decided on; only the SDK's answer turns the flow to the QR
    // code.
    sdk.installed = false;
    platform::native::setAlipaySdk(&sdk);
    auto* dialog = open();
    scrollContractToEnd(dialog);
    dialog->amountField()->setText(QStringLiteral("10"));
    ASSERT_NE(confirmAndWaitForQr(dialog), nullptr);
    EXPECT_TRUE(toastTitles().contains(QStringLiteral("未检测到支付宝客户端，已切换为扫码支付")));
    // The fallback must happen before the SDK is asked to pay, or one order could be offered for
    // payment twice.
    EXPECT_TRUE(sdk.paidOrders.isEmpty());
    renderWindow(QStringLiteral("recharge_dialog_busy"));
}

}  // namespace
}  // namespace commerce::balance
