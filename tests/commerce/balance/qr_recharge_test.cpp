/*
 * Runs the QR recharge dialog against the test server, from creating an order to the answer the
 * dialog's coroutine returns. Each test begins with openDialog(), which creates the order, stores
 * it as pending and starts the dialog detached. The test then pays or closes the order, or cuts
 * the event stream, on the server side and watches the dialog's message, the toasts, the pending
 * store and the result. Payments can reach the dialog by notification or by query, and the tests
 * cover each path alone and both together.
 */
#include "commerce/balance/pending_recharge_store.h"
#include "commerce/balance/views/qr_code_view.h"
#include "commerce/balance/views/qr_recharge_dialog.h"
#include "platform/ui/label.h"

#include "balance_fixture.h"

#include <QScrollBar>

#include <gtest/gtest.h>
#include <zbar.h>

namespace commerce::balance {
namespace {

using testing_support::awaitTask;

class QrRechargeTest : public balance_testing::BalanceTest {
protected:
    // A failed sign-in ends SetUp before the caller exists; gtest then skips the test body.
    void SetUp() override {
        BalanceTest::SetUp();
        ASSERT_TRUE(signInAuthor());
        caller = show(new QWidget);
    }

    // An order of 25 yuan on the stand-in, remembered as pending, with its
    // dialog open.
    QrRechargeDialog* openDialog() {
        const auto order = awaitValue(client->payment().createRechargeOrder(models::CreateRechargeOrderRequest::create(
            {.provider = models::PaymentProvider::alipay, .channel = models::PaymentClientChannel::qr, .amountCents = 2500})));
        number = order->outTradeNo();
        qrText = order->qrCode().value_or(QString());
        awaitTask(PendingRechargeStore::instance().upsert(account_testing::kUserA, PendingRechargeRecord::fromOrder(*order)));
        auto info = models::AlipayPrecreateOrderInfo::create(
            {.qrCode = *order->qrCode(), .outTradeNo = number, .amountCents = 2500, .points = order->points()});
        // The lambda captures nothing, because a coroutine's captures live in the lambda object
        // and not in its frame. The order info comes by value, so the frame keeps it alive while
        // the dialog is open; out refers to the fixture's member, which outlives this function.
        auto run = [](QWidget* context, models::Ptr<models::AlipayPrecreateOrderInfo> shown,
                      std::optional<std::optional<bool>>& out) -> QCoro::Task<> {
            out = co_await showQrRechargeDialog(context, *shown);
        };
        platform::async::startDetached(run(caller, info, result));
        waitUntil([&] { return host->findChild<QrRechargeDialog*>() != nullptr; });
        // The dialog counts as ready only when its one event stream is connected. A payment made
        // earlier could send its notification while nobody listens.
        waitUntil([&] { return server.streamOpens().size() == 1 && server.isStreamOpen(server.streamOpens()[0].connectionId); });
        // Null if the dialog never appeared, so callers assert on it first.
        return host->findChild<QrRechargeDialog*>();
    }
    QString message(QrRechargeDialog* dialog) const {
        return dialog->findChild<platform::ui::Label*>(QStringLiteral("qr_recharge_message"))->text();
    }
    bool pendingEmpty() { return awaitTask(PendingRechargeStore::instance().listForUser(account_testing::kUserA)).empty(); }

    QWidget* caller = nullptr;
    QString number;
    QString qrText;
    // The outer optional tells whether the dialog's coroutine has ended, the inner one is its
    // answer: true for a paid order, false for one closed unpaid.
    std::optional<std::optional<bool>> result;
};

TEST_F(QrRechargeTest, TheDialogShowsTheOrderFromIntegers) {
    auto* dialog = openDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->findChild<platform::ui::Label*>(QStringLiteral("qr_recharge_amount"))->text(),
              QStringLiteral("金额：¥25.00（250 积分）"));
    EXPECT_EQ(message(dialog), QStringLiteral("等待付款"));
    renderWindow(QStringLiteral("qr_recharge_waiting"));
    // 105 cents must give 1.05: the zero after the point is lost if the remainder of 5 is written
    // without padding.
    EXPECT_EQ(qrAmountText(105, 10), QStringLiteral("金额：¥1.05（10 积分）"));
}

// What a phone's camera reads off the drawn code, logo included.
QStringList decodedQrTexts(const QImage& drawn) {
    const QImage gray = drawn.convertToFormat(QImage::Format_Grayscale8);
    QByteArray pixels;
    pixels.reserve(gray.width() * gray.height());
    // Copies row by row because QImage pads its scan lines to a multiple of four bytes, while the
    // Y800 format expects exactly width bytes per row.
    for (int y = 0; y < gray.height(); ++y)
        pixels.append(reinterpret_cast<const char*>(gray.constScanLine(y)), gray.width());
    zbar::ImageScanner scanner;
    // Switches every symbology off and then QR alone on; in the reverse order QR would be switched
    // off too.
    scanner.set_config(zbar::ZBAR_NONE, zbar::ZBAR_CFG_ENABLE, 0);
    scanner.set_config(zbar::ZBAR_QRCODE, zbar::ZBAR_CFG_ENABLE, 1);
    // The image refers to the pixels without copying them, so the byte array has to outlive it.
    zbar::Image image(unsigned(gray.width()), unsigned(gray.height()), "Y800", pixels.constData(),
                      unsigned(pixels.size()));
    QStringList texts;
    // The scan returns the number of symbols found, 0 for none and a negative number on failure;
    // both of the latter give an empty list.
    if (scanner.scan(image) > 0)
        for (auto symbol = image.symbol_begin(); symbol != image.symbol_end(); ++symbol)
            texts << QString::fromStdString(symbol->get_data());
    return texts;
}

TEST_F(QrRechargeTest, TheDrawnCodeReadsBackAsTheOrdersQrText) {
    auto* dialog = openDialog();
    ASSERT_NE(dialog, nullptr);
    auto* code = dialog->findChild<QrCodeView*>();
    ASSERT_TRUE(code && code->hasCode());
    ASSERT_FALSE(qrText.isEmpty());
    // Drawn twice as large, as on a high-density screen.
    const QImage drawn = code->grab().toImage().scaled(QrCodeView::kSide * 2, QrCodeView::kSide * 2);
    // Compares the whole list, so a second symbol found in the picture fails as well.
    EXPECT_EQ(decodedQrTexts(drawn), QStringList{qrText});
}

TEST_F(QrRechargeTest, TheNotificationAndAQueryReportingOnePaymentGiveOneToastAndOneClose) {
    auto* dialog = openDialog();
    ASSERT_NE(dialog, nullptr);
    // A query is on its way when the notification arrives.
    platform::async::startDetached(dialog->controller().checkStatus(true));
    ASSERT_TRUE(payments->pay(number));
    ASSERT_TRUE(waitUntil([&] { return result.has_value(); }));
    EXPECT_EQ(*result, std::optional<bool>(true));
    // Leaves time for a second toast to show up before the toasts are counted.
    QTest::qWait(100);
    EXPECT_EQ(toastTitles(), QStringList{QStringLiteral("支付成功，积分 +250")});
    EXPECT_TRUE(pendingEmpty());
    EXPECT_EQ(ledger->account(account_testing::kUserA).commercial, 250);
}

TEST_F(QrRechargeTest, APaymentWhoseNotificationIsLostIsFoundByThePeriodicQuery) {
    ASSERT_NE(openDialog(), nullptr);
    // The order is paid but no event is sent, so only the dialog's own repeated query can find
    // out; the wait of 8000 ms leaves room for it.
    ASSERT_TRUE(payments->pay(number, /*notify=*/false));
    ASSERT_TRUE(waitUntil([&] { return result.has_value(); }, 8000));
    EXPECT_EQ(*result, std::optional<bool>(true));
    EXPECT_EQ(toastTitles(), QStringList{QStringLiteral("支付成功，积分 +250")});
}

TEST_F(QrRechargeTest, AfterTheRecoveryToastedTheOrderTheDialogClosesWithoutASecondToast) {
    ASSERT_NE(openDialog(), nullptr);
    // Uses up the trade's one toast before the payment, as the recovery would. The dialog must
    // still close by itself.
    ASSERT_TRUE(claimSuccessToastUnlessHandled(number));
    ASSERT_TRUE(payments->pay(number));
    ASSERT_TRUE(waitUntil([&] { return result.has_value(); }));
    EXPECT_TRUE(toastTitles().isEmpty());
}

TEST_F(QrRechargeTest, AStreamThatEndsUnpaidSaysSoAndPollingGoesOn) {
    auto* dialog = openDialog();
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(server.closeStream(server.streamOpens()[0].connectionId, QStringLiteral("gone")));
    ASSERT_TRUE(waitUntil([&] { return message(dialog) == QStringLiteral("连接已断开，请手动刷新"); }));
    renderWindow(QStringLiteral("qr_recharge_disconnected"));
    // Paid without a notification once the stream is gone, which leaves polling as the only way to
    // the result.
    ASSERT_TRUE(payments->pay(number, /*notify=*/false));
    ASSERT_TRUE(waitUntil([&] { return result.has_value(); }, 8000));
    EXPECT_EQ(*result, std::optional<bool>(true));
}

TEST_F(QrRechargeTest, AClosedTradeIsDroppedFromThePendingStoreAndTheDialogStaysOpen) {
    auto* dialog = openDialog();
    ASSERT_NE(dialog, nullptr);
    payments->close(number);
    // Awaiting the query itself means the message and the store can be checked right after it,
    // with no polling.
    awaitTask(dialog->controller().checkStatus(true));
    EXPECT_EQ(message(dialog), QStringLiteral("订单已关闭，请重新发起支付"));
    EXPECT_TRUE(pendingEmpty());
    EXPECT_FALSE(result.has_value());
    renderWindow(QStringLiteral("qr_recharge_closed_trade"));
    dialog->findChild<platform::ui::Button*>(QStringLiteral("qr_recharge_close_button"))->click();
    ASSERT_TRUE(waitUntil([&] { return result.has_value(); }));
    // Closing after an order gives false and not an empty answer.
    EXPECT_EQ(*result, std::optional<bool>(false));
}

}  // namespace
}  // namespace commerce::balance
