/*
 * Turns the amount typed in the recharge dialog into a payment order for one of three channels: QR
 * code, WAP page or the Alipay app. Each channel method passes the same gate, sets busy, lets
 * createOrder create and remember the order, and then reads the one answer field its channel
 * needs. Failures end in a silent report and a toast, and the method returns an empty or plain
 * result instead of throwing. The dialog can close during an await, so state is written after
 * isMounted and toasts are shown after isShown.
 */
#include "commerce/balance/recharge_dialog_controller.h"

#include "app/dialogs/page_context.h"
#include "app/dialogs/report_error.h"
#include "app/errors/app_error.h"
#include "app/errors/to_app_error.h"
#include "app/state/client_provider.h"
#include "app/state/provider_catalogue.h"
#include "commerce/balance/author_balance.h"
#include "commerce/balance/pending_recharge_store.h"
#include "commerce/balance/recharge_amount.h"
#include "commerce/balance/success_toast_claims.h"
#include "platform/async/clock.h"
#include "platform/core/failure.h"
#include "platform/native/alipay_sdk.h"
#include "platform/rpc/auth_session_manager.h"

namespace commerce::balance {

namespace {

// One value for the whole process, created on first use. A forced decision stays until it is set
// back to nullopt.
std::optional<RechargePaymentChannelDecision>& forcedDecision() {
    static std::optional<RechargePaymentChannelDecision> decision;
    return decision;
}

const QString kContractUnread = QStringLiteral("请阅读交易合同后再继续");
const QString kInvalidAmount = QStringLiteral("请输入有效充值金额");

// An answer that lacks the channel's payment data: the order may stand (it
// is pending already), but nothing can be paid from this dialog.
[[noreturn]] void failMissing(const QString& text) {
    // Thrown inside the caller's try block, so a missing field takes the same path as a failed
    // request: report, toast, busy cleared.
    throw app::errors::UnknownAppError(app::errors::AppErrorCode::unknown, text, text);
}

// The report is made even when the dialog has closed; the toast needs a page that is still shown.
void toastFailure(app::dialogs::PageContext& page, std::exception_ptr error, const QString& label) {
    app::dialogs::reportError(error, label, app::dialogs::ErrorDisplayMode::silent);
    if (page.isShown()) page.toast(app::errors::toAppError(error)->userMessage());
}

}  // namespace

RechargePaymentChannelDecision rechargeChannelDecision() {
    // A desktop program: the QR code is its channel.
    return forcedDecision().value_or(RechargePaymentChannelDecision::qr);
}

void setRechargeChannelDecisionForTesting(std::optional<RechargePaymentChannelDecision> decision) {
    forcedDecision() = decision;
}

const platform::state::NotifierProvider<RechargeDialogController> rechargeDialogControllerProvider{
    QStringLiteral("rechargeDialogControllerProvider"), app::state::catalogueOptions("rechargeDialogControllerProvider")};

// Public because a successful createQrOrder leaves busy set, and its caller has to clear it.
void RechargeDialogController::setBusy(bool busy) {
    if (state().busy == busy) return;
    auto next = state();
    next.busy = busy;
    setState(next);
}

// Number and time change in one setState, so no watcher sees the number of one order with the time
// of another.
void RechargeDialogController::setLastOrder(QString outTradeNo, QDateTime time) {
    auto next = state();
    next.lastOutTradeNo = std::move(outTradeNo);
    next.lastOrderTime = std::move(time);
    setState(next);
}

// A preset does not decide what is ordered: the order methods take the amount from their text
// argument, so the caller must keep the two in step.
void RechargeDialogController::selectPresetAmount(std::int64_t yuan) {
    auto next = state();
    next.presetAmount = yuan;
    setState(next);
}

void RechargeDialogController::clearPresetAmount() {
    if (!state().presetAmount) return;
    auto next = state();
    next.presetAmount.reset();
    setState(next);
}

// Nothing in this class takes the mark back, so one reading counts for every order of this
// controller's life.
void RechargeDialogController::markContractRead() {
    if (state().contractRead) return;
    auto next = state();
    next.contractRead = true;
    setState(next);
}

// The busy case is refused without a toast, so a double click stays silent. The contract is
// checked before the amount, so one toast appears at a time.
bool RechargeDialogController::mayOrder(const QString& amountText, app::dialogs::PageContext& page) const {
    if (state().busy) return false;
    if (!state().contractRead) {
        page.toast(kContractUnread);
        return false;
    }
    // The callers dereference parseAmountYuan of the same text without a check of their own; they
    // may do so because of this test.
    if (!parseAmountYuan(amountText)) {
        page.toast(kInvalidAmount);
        return false;
    }
    return true;
}

// Neither checks the gate nor sets busy: both are the caller's part. The channel must match the
// field the caller reads afterwards: qrCode, payUrl or orderString.
QCoro::Task<models::Ptr<models::RechargePaymentOrderInfo>> RechargeDialogController::createOrder(
    std::int64_t amountCents, models::PaymentClientChannel channel, std::optional<QString> returnUrl) {
    auto self = selfGuard();
    auto& client = *ref().read(app::state::clientProvider);
    const auto request = models::CreateRechargeOrderRequest::create({.provider = models::PaymentProvider::alipay,
                                                                      .channel = channel,
                                                                      .amountCents = amountCents,
                                                                      .returnUrl = std::move(returnUrl)});
    auto order = co_await client.payment().createRechargeOrder(request);
    if (!order) throw platform::StateError(QStringLiteral("payment.createRechargeOrder answered no order"));
    // Remembered before anything else can go wrong, so that the recovery
    // finds a payment the dialog never sees.
    if (const auto user = client.authSessionManager().authUserId())
        co_await PendingRechargeStore::instance().upsert(user->toString(), PendingRechargeRecord::fromOrder(*order));
    // With no signed-in user the order is still returned, but without a pending record.
    co_return order;
}

// Text and page are taken by value, because the coroutine may still run after the caller's own
// variables are gone.
QCoro::Task<models::Ptr<models::AlipayPrecreateOrderInfo>> RechargeDialogController::createQrOrder(
    QString amountText, std::shared_ptr<app::dialogs::PageContext> page) {
    auto self = selfGuard();
    if (!mayOrder(amountText, *page)) co_return models::Ptr<models::AlipayPrecreateOrderInfo>();
    const auto yuan = *parseAmountYuan(amountText);
    setBusy(true);
    try {
        // 25 yuan become 2500 cents. The product cannot overflow, because parseAmountYuan caps the
        // yuan.
        const auto order = co_await createOrder(yuan * 100, models::PaymentClientChannel::qr, std::nullopt);
        // Set before the QR code is checked: the order exists by now, so its number is kept even
        // if the code is missing.
        if (isMounted()) setLastOrder(order->outTradeNo(), platform::async::clock().currentDateTime().toLocalTime());
        if (!order->qrCode() || order->qrCode()->isEmpty())
            failMissing(QStringLiteral("扫码充值结果缺少 qrCode"));
        // Returns with busy still set, which blocks a second order while the first one's code is
        // on screen.
        co_return models::AlipayPrecreateOrderInfo::create({.qrCode = *order->qrCode(),
                                                            .outTradeNo = order->outTradeNo(),
                                                            .amountCents = order->amountCents(),
                                                            .points = order->points()});
    } catch (...) {
        toastFailure(*page, std::current_exception(), QStringLiteral("RechargeDialogController.createQrOrder"));
    }
    // Reached after a failure only, so the user can try again.
    if (isMounted()) setBusy(false);
    co_return models::Ptr<models::AlipayPrecreateOrderInfo>();
}

QCoro::Task<std::optional<QString>> RechargeDialogController::createWapPayUrl(
    QString amountText, std::shared_ptr<app::dialogs::PageContext> page) {
    auto self = selfGuard();
    if (!mayOrder(amountText, *page)) co_return std::nullopt;
    const auto yuan = *parseAmountYuan(amountText);
    setBusy(true);
    try {
        const auto order = co_await createOrder(yuan * 100, models::PaymentClientChannel::wap, QString());
        if (isMounted()) setLastOrder(order->outTradeNo(), platform::async::clock().currentDateTime().toLocalTime());
        if (!order->payUrl() || order->payUrl()->isEmpty())
            failMissing(QStringLiteral("WAP 充值结果缺少 payUrl"));
        // Cleared here as well, because the return below skips the line at the end. Unlike the QR
        // path, no dialog of ours stays open for this order.
        if (isMounted()) setBusy(false);
        co_return *order->payUrl();
    } catch (...) {
        toastFailure(*page, std::current_exception(), QStringLiteral("RechargeDialogController.createWapPayUrl"));
    }
    if (isMounted()) setBusy(false);
    co_return std::nullopt;
}

QCoro::Task<AppPaySubmitResult> RechargeDialogController::submitAppPay(QString amountText,
                                                                       std::shared_ptr<app::dialogs::PageContext> page,
                                                                       QString universalLink,
                                                                       std::function<void()> closeWithPaid) {
    auto self = selfGuard();
    if (!mayOrder(amountText, *page)) co_return AppPaySubmitResult::handled;
    // Asked before busy is set and before an order exists, so the fallback leaves no unused order
    // and createQrOrder is not turned away by busy.
    if (!co_await canLaunchAliPayApp()) {
        if (page->isShown()) page->toast(QStringLiteral("未检测到支付宝客户端，已切换为扫码支付"));
        co_return AppPaySubmitResult::fallbackToQr;
    }
    const auto yuan = *parseAmountYuan(amountText);
    setBusy(true);
    try {
        const auto order = co_await createOrder(yuan * 100, models::PaymentClientChannel::app, std::nullopt);
        if (isMounted()) setLastOrder(order->outTradeNo(), platform::async::clock().currentDateTime().toLocalTime());
        if (!order->orderString() || order->orderString()->isEmpty())
            failMissing(QStringLiteral("App 充值结果缺少 orderString"));
        const auto answer = co_await platform::native::alipaySdk().pay(*order->orderString(), universalLink);
        // A missing or non-string status becomes an empty string instead of an exception:
        // {"resultStatus": "9000"} gives 9000, but the number 9000 gives "" and ends in the
        // failure toast.
        const auto status = answer.is_object() && answer.contains("resultStatus") && answer.at("resultStatus").is_string()
                                ? QString::fromStdString(answer.at("resultStatus").get<std::string>())
                                : QString();
        if (status == QStringLiteral("9000")) {
            // The app's success answer alone is not enough; the server must confirm it. Otherwise
            // the pending record stays, so that the recovery can settle the payment later.
            if (!co_await queryRechargePaid(order->outTradeNo())) {
                if (page->isShown()) page->toast(QStringLiteral("支付结果确认中，到账可能有延迟"));
                if (isMounted()) setBusy(false);
                co_return AppPaySubmitResult::pendingUnconfirmed;
            }
            markTradeHandled(order->outTradeNo());
            auto& client = *ref().read(app::state::clientProvider);
            co_await PendingRechargeStore::instance().removeForCurrentUser(client.authSessionManager(), order->outTradeNo());
            if (isMounted()) ref().invalidate(authorBalanceProvider);
            // The claim is evaluated first, so it is made even when the page has closed and no
            // toast appears.
            if (claimSuccessToast(order->outTradeNo()) && page->isShown())
                page->toast(QStringLiteral("支付成功，到账可能有延迟"));
            // Comes after the toast, which needs the page to be shown still.
            if (page->isShown() && closeWithPaid) closeWithPaid();
        } else if (status == QStringLiteral("6001")) {
            // A cancelled or failed payment keeps its pending record too, so the recovery still
            // asks the server about the order.
            if (page->isShown()) page->toast(QStringLiteral("已取消支付"));
        } else if (page->isShown()) {
            page->toast(QStringLiteral("支付失败：") + status);
        }
    } catch (...) {
        toastFailure(*page, std::current_exception(), QStringLiteral("RechargeDialogController.submitAppPay"));
    }
    if (isMounted()) setBusy(false);
    // handled covers paid, cancelled, failed and refused alike; the caller learns of a confirmed
    // payment through closeWithPaid.
    co_return AppPaySubmitResult::handled;
}

// A failed query and a null answer both count as not paid, so submitAppPay reports the payment as
// unconfirmed rather than as failed.
QCoro::Task<bool> RechargeDialogController::queryRechargePaid(QString outTradeNo) {
    auto self = selfGuard();
    try {
        auto& client = *ref().read(app::state::clientProvider);
        const auto status = co_await client.payment().queryRechargeOrderStatus(models::PaymentProvider::alipay, outTradeNo);
        co_return status && status->paid();
    } catch (...) {
        app::dialogs::reportError(std::current_exception(), QStringLiteral("RechargeDialogController._queryRechargePaid"),
                                  app::dialogs::ErrorDisplayMode::silent);
    }
    co_return false;
}

QCoro::Task<bool> RechargeDialogController::canLaunchAliPayApp() {
    try {
        co_return co_await platform::native::alipaySdk().isInstalled();
    } catch (...) {
        app::dialogs::reportError(std::current_exception(), QStringLiteral("RechargeDialogController._canLaunchAliPayApp"),
                                  app::dialogs::ErrorDisplayMode::silent);
    }
    // When the check itself fails, the app is taken as installed: the payment is tried, and its
    // own result tells the user what happened.
    co_return true;
}

}  // namespace commerce::balance
