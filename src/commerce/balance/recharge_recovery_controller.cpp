/*
 * Settles orders that were left pending, by polling the server for the signed-in user's stored
 * records. A change of identity starts a new generation and an immediate poll; each poll walks the
 * records one by one and then schedules the next through a single timer. Results are dropped when
 * the identity changed during an await, so one user's records are not settled under another. The
 * waiting time grows while records need another look and falls back to the base once none is left.
 */
#include "commerce/balance/recharge_recovery_controller.h"

#include "app/dialogs/report_error.h"
#include "app/state/auth_identity_watcher.h"
#include "app/state/client_provider.h"
#include "app/state/provider_catalogue.h"
#include "commerce/balance/author_balance.h"
#include "commerce/balance/payment_toasts.h"
#include "commerce/balance/success_toast_claims.h"
#include "platform/async/clock.h"
#include "platform/async/unawaited.h"
#include "platform/rpc/auth_session_manager.h"

#include <QDebug>

#include <algorithm>

namespace commerce::balance {

namespace {

const QString kClosedText = QStringLiteral("充值订单已关闭，请重新发起支付");
const QString kExpiredText = QStringLiteral("充值订单已过期，请重新发起支付");

}  // namespace

const platform::state::NotifierProvider<RechargeRecoveryController> rechargeRecoveryControllerProvider{
    QStringLiteral("rechargeRecoveryControllerProvider"), app::state::catalogueOptions("rechargeRecoveryControllerProvider")};

int RechargeRecoveryController::build() {
    auto& session = ref().read(app::state::clientProvider)->authSessionManager();
    live_->listener = session.addListener([this] { identityChanged(); });
    ref().onDispose([live = live_] {
        live->disposed = true;
        live->listener = {};
        live->timer.cancel();
    });
    // Called once by hand, so that a user who is already signed in is picked up without waiting
    // for a change.
    identityChanged();
    return 0;
}

std::optional<QString> RechargeRecoveryController::currentIdentity() const {
    // After disposal there is no identity, and ref() is left alone.
    if (live_->disposed) return std::nullopt;
    return app::state::AuthIdentityWatcher::identityKey(ref().read(app::state::clientProvider)->authSessionManager());
}

void RechargeRecoveryController::identityChanged() {
    const auto key = currentIdentity();
    // A notification that leaves the identity as it was must not restart the polling or reset the
    // grown delay.
    if (key == live_->identityKey) return;
    live_->identityKey = key;
    ++live_->generation;
    live_->delay = kBaseDelay;
    schedule(true);
}

void RechargeRecoveryController::schedule(bool atOnce) {
    // Cancelled first, so at most one poll is waiting. Without an identity nothing is scheduled
    // until identityChanged finds one.
    live_->timer.cancel();
    if (live_->disposed || !live_->identityKey) return;
    const auto delay = atOnce ? std::chrono::milliseconds(0) : live_->delay;
    live_->timer.start(delay, [this, live = live_] {
        if (live->disposed) return;
        platform::async::startDetached(poll(), QStringLiteral("RechargeRecoveryController.poll"));
    });
}

QCoro::Task<> RechargeRecoveryController::poll() {
    auto self = selfGuard();
    const auto live = live_;
    auto& session = ref().read(app::state::clientProvider)->authSessionManager();
    // A poll of the current generation is still running, or nobody is signed in: look again after
    // the delay. A poll of an older generation does not block this one.
    if (live->pollingGeneration == live->generation || !session.isSignedIn()) {
        schedule(false);
        co_return;
    }
    const int generation = live->generation;
    live->pollingGeneration = generation;
    const auto finishPolling = [&live, generation] {
        // Clears its own mark only. If generation 1 is still awaiting when generation 2 starts,
        // the mark is 2, and the late end of 1 leaves it in place.
        if (live->pollingGeneration == generation) live->pollingGeneration.reset();
    };
    const auto key = currentIdentity();
    const QString authUserId = session.authUserId()->toString();
    bool retry = false;
    bool identityMoved = false;
    try {
        const auto records = co_await PendingRechargeStore::instance().listForUser(authUserId);
        // No schedule here: the identity change has already started its own.
        if (!identityStill(key)) {
            finishPolling();
            co_return;
        }
        if (records.empty()) {
            live->delay = kBaseDelay;
        }
        for (const auto& record : records) {
            if (live->disposed) {
                finishPolling();
                co_return;
            }
            if (!identityStill(key)) {
                identityMoved = true;
                break;
            }
            const auto age = record.createdAt.msecsTo(platform::async::clock().currentDateTime());
            // A record exactly kMaxAge old still counts as young, and so does one whose createdAt
            // lies ahead of the clock.
            if (age <= std::chrono::duration_cast<std::chrono::milliseconds>(kMaxAge).count()) {
                const bool again = co_await recoverSingleOrder(authUserId, record);
                if (!identityStill(key)) {
                    identityMoved = true;
                    break;
                }
                // The order is queried before this line, so a retry that is already true skips no
                // record.
                retry = retry || again;
            } else {
                const auto result = co_await handleExpiredRecord(authUserId, record);
                if (!identityStill(key)) {
                    identityMoved = true;
                    break;
                }
                // The record was kept, so it needs another poll.
                if (result == ExpiredResult::queryFailed) retry = true;
            }
        }
    } catch (...) {
        qWarning().noquote() << QStringLiteral("[RechargeRecoveryController] poll failed: ");
        app::dialogs::reportError(std::current_exception(), QStringLiteral("RechargeRecoveryController.poll"),
                                  app::dialogs::ErrorDisplayMode::silent);
        // The helpers catch their own query errors; a failure to list the records is one that
        // arrives here.
        retry = true;
    }
    finishPolling();
    if (live->disposed) co_return;
    // An identity change already scheduled the new user's poll.
    if (identityMoved) co_return;
    if (retry) live->delay = std::min<std::chrono::milliseconds>(live->delay + kDelayStep, kMaxDelay);
    // Runs even when nothing is pending, so that orders stored later are found.
    schedule(false);
}

QCoro::Task<> RechargeRecoveryController::settlePaid(const QString& authUserId, const PendingRechargeRecord& record) {
    // Removed before the toast, so a later poll does not announce the payment again. If the
    // removal throws, the record stays and the callers catch the error.
    co_await PendingRechargeStore::instance().remove(authUserId, record.outTradeNo);
    if (live_->disposed) co_return;
    ref().invalidate(authorBalanceProvider);
    // The dialogs mark the trades they settle themselves, and this claim decides about the toast;
    // the balance is refreshed either way.
    if (claimSuccessToastUnlessHandled(record.outTradeNo))
        showApplicationToast(QStringLiteral("支付成功，积分 +") + QString::number(record.points));
    // For a young record poll then adds one step, so the next wait is kBaseDelay + kDelayStep,
    // within the cap.
    live_->delay = kBaseDelay;
}

// Both references point into poll's frame, which lives on because poll awaits this call; a
// detached start would need copies.
QCoro::Task<bool> RechargeRecoveryController::recoverSingleOrder(const QString& authUserId,
                                                                 const PendingRechargeRecord& record) {
    const auto key = currentIdentity();
    try {
        auto& client = *ref().read(app::state::clientProvider);
        const auto status = co_await client.payment().queryRechargeOrderStatus(record.provider, record.outTradeNo);
        // The answer came too late for this user: the record stays untouched for their next poll.
        if (live_->disposed || !identityStill(key)) co_return true;
        if (status->paid()) {
            co_await settlePaid(authUserId, record);
        } else if (status->tradeStatus() == QStringLiteral("TRADE_CLOSED")) {
            // An order that is neither paid nor closed matches no branch and keeps its record.
            co_await PendingRechargeStore::instance().remove(authUserId, record.outTradeNo);
            showApplicationToast(kClosedText);
        }
    } catch (...) {
        app::dialogs::reportError(std::current_exception(), QStringLiteral("RechargeRecoveryController._recoverSingleOrder"),
                                  app::dialogs::ErrorDisplayMode::silent);
    }
    // A young record always needs another look, even when it settled: the
    // delay then grows, and falls back once nothing is pending.
    co_return true;
}

// Gives an old record one last query. An answer settles it for good, whatever it says; a failed
// query keeps it for another try.
QCoro::Task<RechargeRecoveryController::ExpiredResult> RechargeRecoveryController::handleExpiredRecord(
    const QString& authUserId, const PendingRechargeRecord& record) {
    const auto key = currentIdentity();
    try {
        auto& client = *ref().read(app::state::clientProvider);
        const auto status = co_await client.payment().queryRechargeOrderStatus(record.provider, record.outTradeNo);
        if (live_->disposed || !identityStill(key)) co_return ExpiredResult::aborted;
        if (status->paid()) {
            co_await settlePaid(authUserId, record);
            co_return ExpiredResult::handled;
        }
        // An unpaid order is forgotten here even if it is still open; the status changes the toast
        // text only.
        co_await PendingRechargeStore::instance().remove(authUserId, record.outTradeNo);
        showApplicationToast(status->tradeStatus() == QStringLiteral("TRADE_CLOSED") ? kClosedText : kExpiredText);
        co_return ExpiredResult::handled;
    } catch (...) {
        app::dialogs::reportError(std::current_exception(), QStringLiteral("RechargeRecoveryController._handleExpiredRecord"),
                                  app::dialogs::ErrorDisplayMode::silent);
    }
    co_return ExpiredResult::queryFailed;
}

}  // namespace commerce::balance
