#pragma once

#include "platform/state/notifier.h"
#include "protocol/models/payments.h"

#include <QDateTime>
#include <QString>

#include <qcoro/qcorotask.h>

#include <cstdint>
#include <functional>
#include <optional>

namespace app::dialogs {
class PageContext;
}

namespace commerce::balance {

namespace models = protocol::models;

struct RechargeDialogState {
    bool busy = false;
    std::optional<std::int64_t> presetAmount;
    bool contractRead = false;
    std::optional<QString> lastOutTradeNo;
    std::optional<QDateTime> lastOrderTime;

    friend bool operator==(const RechargeDialogState&, const RechargeDialogState&) = default;
};

enum class AppPaySubmitResult { handled, fallbackToQr, pendingUnconfirmed };

// Which payment channel the running platform takes; the desktop always
// takes the QR code. Tests force the others.
enum class RechargePaymentChannelDecision { none, qr, app, wap };
[[nodiscard]] RechargePaymentChannelDecision rechargeChannelDecision();
void setRechargeChannelDecisionForTesting(std::optional<RechargePaymentChannelDecision> decision);

// The recharge dialog's rules: the amount, the contract gate and the
// orders. `busy` is the one guard against a second order: every operation
// returns at once while it is set. Each order is remembered as pending
// before its operation returns, so a payment that settles later is found.
// One per opening of the dialog (discarded when the dialog goes).
class RechargeDialogController final : public platform::state::Notifier<RechargeDialogState> {
public:
    RechargeDialogState build() override { return {}; }

    void setBusy(bool busy);
    void setLastOrder(QString outTradeNo, QDateTime time);
    void selectPresetAmount(std::int64_t yuan);
    void clearPresetAmount();
    void markContractRead();
    [[nodiscard]] RechargeDialogState current() const { return state(); }

    // Creates the order and stores it as pending for the signed-in user;
    // failures reach the caller.
    QCoro::Task<models::Ptr<models::RechargePaymentOrderInfo>> createOrder(std::int64_t amountCents,
                                                                            models::PaymentClientChannel channel,
                                                                            std::optional<QString> returnUrl);
    // None after a toast: busy, contract unread, no amount, or a failure.
    // busy stays true after an order, until the QR dialog closes.
    QCoro::Task<models::Ptr<models::AlipayPrecreateOrderInfo>> createQrOrder(QString amountText,
                                                                            std::shared_ptr<app::dialogs::PageContext> page);
    QCoro::Task<std::optional<QString>> createWapPayUrl(QString amountText,
                                                        std::shared_ptr<app::dialogs::PageContext> page);
    // `closeWithPaid` closes the dialog with true once a payment is confirmed.
    QCoro::Task<AppPaySubmitResult> submitAppPay(QString amountText, std::shared_ptr<app::dialogs::PageContext> page,
                                                 QString universalLink, std::function<void()> closeWithPaid);

private:
    // The gates every order passes; false after its toast.
    [[nodiscard]] bool mayOrder(const QString& amountText, app::dialogs::PageContext& page) const;
    QCoro::Task<bool> queryRechargePaid(QString outTradeNo);
    QCoro::Task<bool> canLaunchAliPayApp();
};

extern const platform::state::NotifierProvider<RechargeDialogController> rechargeDialogControllerProvider;

}  // namespace commerce::balance
