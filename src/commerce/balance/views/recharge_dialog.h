#pragma once

#include "commerce/balance/recharge_dialog_controller.h"
#include "commerce/balance/views/recharge_request.h"
#include "platform/state/subscription.h"
#include "platform/ui/dialog.h"
#include "protocol/models/people.h"

#include <memory>
#include <optional>

class QScrollArea;

namespace app::dialogs {
class PageContext;
}
namespace app::shared_views {
class RechargeAmountPicker;
}
namespace platform::state {
class Container;
}
namespace platform::ui {
class Label;
class TextField;
}

namespace commerce::balance {

class BusyButton;

// "充值": the shortfall box, the amount in whole yuan with the preset
// tiles, the invite hint, the preview, the method, the contract that must be
// scrolled to its end, "确认支付" and "返回". Closes with the recharge result.
class RechargeDialog : public platform::ui::Dialog {
    Q_OBJECT

public:
    RechargeDialog(platform::state::Container& container, RechargeRequest request, QWidget* parent = nullptr);

    [[nodiscard]] RechargeDialogController& controller() const;
    [[nodiscard]] platform::ui::TextField* amountField() const { return amount_; }
    [[nodiscard]] QScrollArea* contractView() const { return contract_; }
    [[nodiscard]] BusyButton* confirmButton() const { return confirm_; }
    [[nodiscard]] QWidget* inviteHint() const { return inviteHint_; }
    [[nodiscard]] QString contractText() const;
    void setShowInviteHint(std::optional<bool> show);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void showState(const RechargeDialogState& state);
    void contractScrolled();
    void markReadWhenItFits();
    QCoro::Task<> pay();
    QCoro::Task<> payByQr(std::shared_ptr<app::dialogs::PageContext> page);
    QCoro::Task<> loadInviteStatus();
    QCoro::Task<> bindInviteCode();
    QWidget* shortfallBox(const RechargeRequest& request) const;

    platform::state::Container& container_;
    protocol::models::Ptr<protocol::models::User> user_;
    QString operatorName_;
    QString universalLink_;
    platform::state::Subscription watch_;
    platform::ui::TextField* amount_;
    app::shared_views::RechargeAmountPicker* presets_;
    QWidget* inviteHint_;
    platform::ui::Label* preview_;
    QScrollArea* contract_;
    platform::ui::Label* contractLabel_;
    BusyButton* confirm_;
    platform::ui::Button* back_;
    bool writingAmount_ = false;
    bool shown_ = false;
    // What the contract showed last, so that only a change scrolls it up.
    std::optional<QString> shownOrder_;
    std::optional<QDateTime> shownTime_;
};

// The note that tells the two kinds of balance apart.
inline constexpr char kBalanceKindsNote[] = "额度为充值购买，可用于全部付费服务；积分为活动赠送，不可用于学习能量扩容。";

}  // namespace commerce::balance
