#pragma once

#include "commerce/balance/qr_recharge_controller.h"
#include "platform/state/subscription.h"
#include "platform/ui/dialog.h"

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

namespace app::dialogs {
class PageContext;
}
namespace platform::state {
class Container;
}
namespace platform::ui {
class Label;
}

namespace commerce::balance {

class BusyButton;

inline constexpr char kAlipayLogoAsset[] = ":/assets/payment/alipay_logo_square.png";

// "支付宝扫码支付": the order's QR code, its amount and points, and the
// status line of its controller. Closes with true once the order is paid
// (toasting the success once per order through `toastPage`), with false on
// "关闭", and without a value when tapped outside.
class QrRechargeDialog : public platform::ui::Dialog {
    Q_OBJECT

public:
    QrRechargeDialog(platform::state::Container& container, QrRechargeOrder order,
                     std::shared_ptr<app::dialogs::PageContext> toastPage, QWidget* parent = nullptr);

    [[nodiscard]] QrRechargeController& controller() const;

private:
    void showState(const QrRechargeState& state);

    platform::state::Container& container_;
    QrRechargeOrder order_;
    std::shared_ptr<app::dialogs::PageContext> toastPage_;
    platform::state::Subscription watch_;
    platform::ui::Label* message_;
    platform::ui::Button* close_;
    BusyButton* refresh_;
    bool paidShown_ = false;
};

// "金额：¥25.00（250 积分）", from integers.
[[nodiscard]] QString qrAmountText(std::int64_t amountCents, std::int64_t points);

// Opens the QR dialog over `context`; true when paid, false on "关闭", none
// when dismissed.
QCoro::Task<std::optional<bool>> showQrRechargeDialog(QWidget* context, const models::AlipayPrecreateOrderInfo& order);

}  // namespace commerce::balance
