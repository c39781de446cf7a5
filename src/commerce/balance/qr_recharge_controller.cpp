/*
 * Watches one QR order from two sides, a notification stream read by a detached coroutine and a
 * timer that queries the order's status, until one of them leads to markPaid. Both sides share one
 * Live object, held by shared_ptr so that callbacks and suspended coroutines can still read its
 * disposed flag after the controller is gone. Code that resumes from a co_await therefore checks
 * disposed or isMounted before it relies on state() or ref().
 */
#include "commerce/balance/qr_recharge_controller.h"

#include "app/dialogs/report_error.h"
#include "app/errors/app_error.h"
#include "app/errors/to_app_error.h"
#include "app/state/client_provider.h"
#include "commerce/balance/author_balance.h"
#include "commerce/balance/pending_recharge_store.h"
#include "commerce/balance/success_toast_claims.h"
#include "platform/async/timer.h"
#include "platform/async/unawaited.h"
#include "platform/rpc/auth_session_manager.h"

#include <QDebug>

namespace commerce::balance {

// The timer's callback holds this object and this object owns the timer; the reset in onDispose
// breaks that circle.
struct QrRechargeController::Live {
    std::optional<platform::rpc::MethodStream<models::PaymentNotification>> stream;
    std::unique_ptr<platform::async::PeriodicTimer> timer;
    bool inFlight = false;
    bool disposed = false;
};

// checkStatus asks for this text when paid() is false, so a success status here means that the
// credit is still under way. An unlisted status is shown raw: WAIT_BUYER_PAY gives
// "支付状态：WAIT_BUYER_PAY".
QString tradeStatusText(const std::optional<QString>& tradeStatus) {
    if (!tradeStatus) return QStringLiteral("等待付款");
    if (*tradeStatus == QStringLiteral("TRADE_CLOSED")) return QStringLiteral("订单已关闭，请重新发起支付");
    if (*tradeStatus == QStringLiteral("TRADE_SUCCESS") || *tradeStatus == QStringLiteral("TRADE_FINISHED"))
        return QStringLiteral("支付已确认，到账处理中，请稍后刷新");
    return QStringLiteral("支付状态：") + *tradeStatus;
}

QrRechargeState QrRechargeController::build() {
    live_ = std::make_shared<Live>();
    auto& client = *ref().read(app::state::clientProvider);
    live_->stream.emplace(client.payment().subscribePaymentNotification());
    ref().onDispose([live = live_] {
        live->disposed = true;
        if (live->stream) live->stream->close();
        live->timer.reset();
    });
    platform::async::startDetached(listen(live_), QStringLiteral("QrRechargeController.listen"));
    live_->timer = std::make_unique<platform::async::PeriodicTimer>(kPollInterval, [this, live = live_] {
        // Tested through the captured live before anything goes through `this`, which may be gone
        // by then.
        if (live->disposed) return;
        if (state().paid) {
            live->timer->stop();
            return;
        }
        platform::async::startDetached(checkStatus(false), QStringLiteral("QrRechargeController.checkStatus"));
    });
    live_->timer->start();
    return {};
}

void QrRechargeController::update(const std::function<void(QrRechargeState&)>& change) {
    if (!isMounted()) return;
    auto next = state();
    change(next);
    setState(next);
}

// Takes live by value, so the stream it awaits stays alive in the coroutine's frame.
QCoro::Task<> QrRechargeController::listen(std::shared_ptr<Live> live) {
    auto self = selfGuard();
    const QString outTradeNo = key().outTradeNo;
    try {
        while (!live->disposed && live->stream) {
            const auto event = co_await live->stream->next();
            if (!event || live->disposed) break;
            // The trade number is compared because an event may belong to another order. A
            // repeated event changes nothing, since markPaid returns once paid is set.
            if (*event && (*event)->outTradeNo() == outTradeNo) co_await markPaid((*event)->points());
        }
    } catch (...) {
        qWarning().noquote() << QStringLiteral("Payment subscription error: ") +
                                    app::errors::toAppError(std::current_exception())->toString();
        // The message stays as it was, and the timer goes on querying.
        co_return;
    }
    if (live->disposed || !isMounted() || state().paid) co_return;
    update([](QrRechargeState& next) {
        next.message = QStringLiteral("连接已断开，请手动刷新");
        next.checking = false;
    });
}

QCoro::Task<> QrRechargeController::checkStatus(bool showProgress) {
    auto self = selfGuard();
    const auto live = live_;
    // One query at a time: a tick or a manual refresh during a running query is dropped, not
    // queued.
    if (!isMounted() || state().paid || live->inFlight) co_return;
    live->inFlight = true;
    if (showProgress) update([](QrRechargeState& next) { next.checking = true; });
    try {
        auto& client = *ref().read(app::state::clientProvider);
        const auto status =
            co_await client.payment().queryRechargeOrderStatus(models::PaymentProvider::alipay, key().outTradeNo);
        if (live->disposed || !isMounted()) co_return;
        if (status->paid()) {
            // The query's answer is not read for points, so the state's points stay empty on this
            // path.
            co_await markPaid(std::nullopt);
        } else {
            if (status->tradeStatus() == QStringLiteral("TRADE_CLOSED"))
                co_await PendingRechargeStore::instance().removeForCurrentUser(client.authSessionManager(),
                                                                              key().outTradeNo);
            const QString text = tradeStatusText(status->tradeStatus());
            update([&text](QrRechargeState& next) { next.message = text; });
        }
    } catch (...) {
        if (!live->disposed && isMounted()) {
            app::dialogs::reportError(std::current_exception(), QStringLiteral("QrRechargeController.checkStatus"),
                                      app::dialogs::ErrorDisplayMode::silent);
            // A failed background poll leaves the message alone; the next tick tries again.
            if (showProgress) update([](QrRechargeState& next) { next.message = QStringLiteral("查询失败，请点击刷新重试"); });
        }
    }
    if (live->disposed || !isMounted()) co_return;
    live->inFlight = false;
    if (showProgress) update([](QrRechargeState& next) { next.checking = false; });
}

// If removing the record throws, paid stays false and the caller catches the error, so a later
// status query can run these steps again.
QCoro::Task<> QrRechargeController::markPaid(std::optional<std::int64_t> points) {
    auto self = selfGuard();
    const auto live = live_;
    if (!isMounted() || state().paid) co_return;
    const QString outTradeNo = key().outTradeNo;
    markTradeHandled(outTradeNo);
    auto& client = *ref().read(app::state::clientProvider);
    co_await PendingRechargeStore::instance().removeForCurrentUser(client.authSessionManager(), outTradeNo);
    if (live->disposed || !isMounted()) co_return;
    ref().invalidate(authorBalanceProvider);
    if (live->timer) live->timer->stop();
    // Published last: whoever reacts to paid finds the pending record gone and the balance already
    // invalidated.
    update([points](QrRechargeState& next) {
        next.message = QStringLiteral("支付成功");
        next.paid = true;
        next.points = points;
    });
}

}  // namespace commerce::balance
