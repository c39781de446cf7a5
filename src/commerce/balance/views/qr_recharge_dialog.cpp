/*
 * Shows one payment order as a QR code and follows it until it is paid or the user leaves. The
 * order is the key of its controller in the container, so the constructor, controller() and the
 * subscription all reach the same one. The refresh button asks that controller for a check, and
 * the answer comes back as a state to showState(), which sets the message and the buttons and
 * closes the dialog on payment. showQrRechargeDialog() wraps this in a coroutine that gives the
 * result to its caller.
 */
#include "commerce/balance/views/qr_recharge_dialog.h"

#include "app/dialogs/page_context.h"
#include "app/dialogs/provider_scope.h"
#include "app/dialogs/show_app_dialog.h"
#include "commerce/balance/recharge_amount.h"
#include "commerce/balance/success_toast_claims.h"
#include "commerce/balance/views/busy_button.h"
#include "commerce/balance/views/qr_code_view.h"
#include "platform/async/unawaited.h"
#include "platform/core/failure.h"
#include "platform/state/container.h"
#include "platform/ui/card.h"
#include "platform/ui/label.h"

#include <QVBoxLayout>

namespace commerce::balance {

namespace ui = platform::ui;

// 2500 cents and 250 points give "金额：¥25.00（250 积分）".
QString qrAmountText(std::int64_t amountCents, std::int64_t points) {
    return QStringLiteral("金额：¥") + formatCentsAsYuan(amountCents) + QStringLiteral("（") + QString::number(points) +
           QStringLiteral(" 积分）");
}

QrRechargeDialog::QrRechargeDialog(platform::state::Container& container, QrRechargeOrder order,
                                   std::shared_ptr<app::dialogs::PageContext> toastPage, QWidget* parent)
    : Dialog(QStringLiteral("支付宝扫码支付"), {}, parent),
      container_(container),
      order_(std::move(order)),
      toastPage_(std::move(toastPage)) {
    setObjectName(QStringLiteral("qr_recharge_dialog"));
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    auto* card = new QWidget;
    card->setObjectName(QStringLiteral("qr_recharge_code_card"));
    card->setAttribute(Qt::WA_StyledBackground);
    // The id selector keeps the white and the round corners off the widgets inside the card.
    card->setStyleSheet(QStringLiteral("#qr_recharge_code_card { background: white; border-radius: 16px; }"));
    auto* cardLayout = new QVBoxLayout(card);
    cardLayout->setContentsMargins(8, 8, 8, 8);
    // The parameter has been moved from by now, so only the member order_ may be read in this
    // body.
    cardLayout->addWidget(new QrCodeView(order_.qrCode, QString::fromLatin1(kAlipayLogoAsset)));
    column->addWidget(card, 0, Qt::AlignHCenter);
    auto* hint = new ui::Label(QStringLiteral("请使用支付宝扫码支付"));
    hint->setAlignment(Qt::AlignHCenter);
    column->addWidget(hint);
    auto* amount = new ui::Label(qrAmountText(order_.amountCents, order_.points), ui::TextRole::titleMedium);
    amount->setObjectName(QStringLiteral("qr_recharge_amount"));
    amount->setAlignment(Qt::AlignHCenter);
    column->addWidget(amount);
    message_ = new ui::Label(QString(), ui::TextRole::bodySmall);
    message_->setObjectName(QStringLiteral("qr_recharge_message"));
    message_->setColorRole(ui::ColorRole::mutedForeground);
    // The full width: the line changes, and must never be cut.
    message_->setAlignment(Qt::AlignHCenter);
    column->addWidget(message_);
    setBody(body);
    close_ = addCloseAction(QStringLiteral("关闭"), ui::ButtonVariant::outline, false);
    close_->setObjectName(QStringLiteral("qr_recharge_close_button"));
    refresh_ = new BusyButton(QStringLiteral("刷新状态"), ui::ButtonVariant::primary);
    refresh_->setObjectName(QStringLiteral("qr_recharge_refresh_button"));
    connect(refresh_, &ui::Button::clicked, this, [this] {
        platform::async::startDetached(controller().checkStatus(true), QStringLiteral("QrRechargeDialog.refresh"));
    });
    addAction(refresh_);
    // Comes after the widgets are made, since showState() writes to all three of them. The read
    // that follows fills in the state as it is now.
    watch_ = container_.listen(qrRechargeControllerProvider(order_), [this](const QrRechargeState& state) { showState(state); });
    showState(container_.read(qrRechargeControllerProvider(order_)));
}

QrRechargeController& QrRechargeDialog::controller() const {
    return *container_.read(qrRechargeControllerProvider(order_).notifier());
}

void QrRechargeDialog::showState(const QrRechargeState& state) {
    message_->setText(state.message);
    // While a check runs neither button can be pressed, so it can be neither doubled nor closed
    // from here.
    close_->setEnabled(!state.checking);
    refresh_->setBusy(state.checking);
    refresh_->setEnabled(!state.checking);
    if (!state.paid || paidShown_) return;
    // Only the change to paid acts, so two reports close and toast once.
    paidShown_ = true;
    // A refused claim skips the toast but still closes with true. The points in the state win over
    // the order's: with none there, an order of 250 points toasts "+250".
    if (claimSuccessToast(order_.outTradeNo) && toastPage_ && toastPage_->isShown())
        toastPage_->toast(QStringLiteral("支付成功，积分 +") + QString::number(state.points.value_or(order_.points)));
    ui::closeModalOf(this, true);
}

QCoro::Task<std::optional<bool>> showQrRechargeDialog(QWidget* context, const models::AlipayPrecreateOrderInfo& order) {
    auto* container = app::dialogs::ProviderScope::containerOf(context);
    // Being thrown in a coroutine, this reaches the caller when it awaits the task.
    if (!container) throw platform::StateError(QStringLiteral("showQrRechargeDialog: no state container around the view"));
    // Made for the view below and not for the dialog, so the success toast has a page that is
    // still there once the dialog closes.
    auto page = std::make_shared<app::dialogs::WidgetPageContext>(context);
    const auto key = QrRechargeOrder::from(order);
    const QVariant result = co_await app::dialogs::showAppDialog(
        [container, key, page] { return new QrRechargeDialog(*container, key, page); }, context);
    // An invalid variant is a dialog dismissed without an answer, kept apart from the false of
    // "关闭".
    if (!result.isValid()) co_return std::nullopt;
    co_return result.toBool();
}

}  // namespace commerce::balance
