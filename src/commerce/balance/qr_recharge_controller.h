#pragma once

#include "app/state/provider_catalogue.h"
#include "platform/state/make_family.h"
#include "platform/state/notifier.h"
#include "platform/state/value_semantics.h"
#include "protocol/models/payments.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <optional>

namespace commerce::balance {

namespace models = protocol::models;

// The order a QR dialog follows, as the key of its controller. Its text
// form names no field: the QR text is a secret.
struct QrRechargeOrder {
    QString qrCode;
    QString outTradeNo;
    std::int64_t amountCents = 0;
    std::int64_t points = 0;

    [[nodiscard]] static QrRechargeOrder from(const models::AlipayPrecreateOrderInfo& order) {
        return {order.qrCode(), order.outTradeNo(), order.amountCents(), order.points()};
    }
    LORVAN_VALUE_RECORD(QrRechargeOrder, qrCode, outTradeNo, amountCents, points)
};

struct QrRechargeState {
    bool checking = false;
    QString message = QStringLiteral("等待付款");
    bool paid = false;
    std::optional<std::int64_t> points;

    LORVAN_DATA_RECORD(QrRechargeState, checking, message, paid, points)
};

// The status line of a trade status.
[[nodiscard]] QString tradeStatusText(const std::optional<QString>& tradeStatus);

// Follows one QR order until it is paid: the payment notification stream
// and a status query every 3 s (and on request). Whichever reports the
// payment first marks it paid, once: the pending record goes, the balance
// is refreshed and the timer stops. Disposal (the dialog closing) stops
// the stream and the timer.
class QrRechargeController final : public platform::state::FamilyNotifier<QrRechargeState, QrRechargeOrder> {
public:
    static constexpr std::chrono::seconds kPollInterval{3};

    QrRechargeState build() override;

    QCoro::Task<> checkStatus(bool showProgress = true);
    QCoro::Task<> markPaid(std::optional<std::int64_t> points);
    [[nodiscard]] QrRechargeState current() const { return state(); }

private:
    struct Live;
    QCoro::Task<> listen(std::shared_ptr<Live> live);
    void update(const std::function<void(QrRechargeState&)>& change);

    std::shared_ptr<Live> live_;
};

inline const auto qrRechargeControllerProvider = platform::state::notifierFamily<QrRechargeController>(
    "qrRechargeControllerProvider", app::state::catalogueOptions("qrRechargeControllerProvider"));

}  // namespace commerce::balance

template <>
struct std::hash<commerce::balance::QrRechargeOrder> {
    std::size_t operator()(const commerce::balance::QrRechargeOrder& order) const noexcept { return order.hashCode(); }
};
