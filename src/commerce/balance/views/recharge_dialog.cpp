/*
 * Runs the recharge form: an amount typed or taken from a preset, a contract to be read to its
 * end, then payment through the channel that rechargeChannelDecision() names. Presses and
 * scrolling become calls on the controller, and its state comes back to showState(), which sets
 * the preset, the buttons and the contract text. Payment and the invite status run as detached
 * coroutines; where they go on after a wait, they check a QPointer before touching the dialog,
 * which may have been closed meanwhile. The modal's result tells the caller how it ended: true,
 * false or no value.
 */
#include "commerce/balance/views/recharge_dialog.h"

#include "account/user_state.h"
#include "app/dialogs/page_context.h"
#include "app/shared_views/payment_pickers.h"
#include "app/state/app_config_provider.h"
#include "app/state/client_provider.h"
#include "commerce/balance/recharge_amount.h"
#include "commerce/balance/recharge_contract.h"
#include "commerce/balance/views/busy_button.h"
#include "commerce/balance/views/invite_code_bind_slot.h"
#include "commerce/balance/views/qr_recharge_dialog.h"
#include "platform/async/clock.h"
#include "platform/async/unawaited.h"
#include "platform/state/container.h"
#include "platform/ui/card.h"
#include "platform/ui/label.h"
#include "platform/ui/scroll_area.h"
#include "platform/ui/text_field.h"
#include "protocol/models/errors_invites.h"

#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QRegularExpressionValidator>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

namespace commerce::balance {

namespace ui = platform::ui;

namespace {

constexpr int kContractMaxHeight = 260;
// Enough to read a few lines even when the window is short.
constexpr int kContractMinHeight = 160;
// The contract counts as read this close to its end.
constexpr int kReadSlack = 4;

// A row that runs `onTap` when clicked.
class TapRow : public QWidget {
public:
    TapRow(QWidget* content, std::function<void()> onTap) : onTap_(std::move(onTap)) {
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        // The layout makes the content a child of this row, which then owns it.
        layout->addWidget(content);
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void mouseReleaseEvent(QMouseEvent* event) override {
        // Acts on release inside the row, so a press can be called off by dragging away.
        if (rect().contains(event->position().toPoint()) && onTap_) onTap_();
    }

private:
    std::function<void()> onTap_;
};

QString orDash(const std::optional<std::int64_t>& value) { return value ? QString::number(*value) : QStringLiteral("-"); }

}  // namespace

RechargeDialog::RechargeDialog(platform::state::Container& container, RechargeRequest request, QWidget* parent)
    : Dialog(QStringLiteral("充值"), {}, parent), container_(container) {
    setObjectName(QStringLiteral("recharge_dialog"));
    setMaxWidth(480);
    const auto userState = container_.read(account::userStateProvider);
    // When the user is not loaded, user_ keeps its default value and the contract is written with
    // that.
    if (const auto* user = userState.valueOrNull()) user_ = *user;
    const auto config = container_.read(app::config::appConfigProvider);
    operatorName_ = config.operatorRegisteredName.value_or(QString());
    // An empty link counts as a missing one: the product site is used then, and an empty string
    // when that is missing too.
    universalLink_ = config.alipayUniversalLink && !config.alipayUniversalLink->isEmpty()
                         ? *config.alipayUniversalLink
                         : config.productSiteUrl.value_or(QString());

    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    // Either number is enough for the box; the other is shown as "-". A need of 120 with an
    // unknown balance reads "当前余额：-" and "本次操作需要：120".
    if (request.requiredAmount || request.currentBalance) column->addWidget(shortfallBox(request));

    column->addWidget(new ui::Label(QStringLiteral("充值金额（元）"), ui::TextRole::label));
    amount_ = new ui::TextField;
    amount_->setObjectName(QStringLiteral("recharge_amount_field"));
    amount_->setPlaceholderText(QStringLiteral("请输入整数金额"));
    // Digits only, so no sign or decimal point can be typed; the pattern also accepts an empty
    // field, which lets the user clear it.
    amount_->lineEdit()->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), amount_));
    amount_->lineEdit()->setInputMethodHints(Qt::ImhDigitsOnly);
    column->addWidget(amount_);
    std::vector<int> presets(kPresetAmountsYuan.begin(), kPresetAmountsYuan.end());
    presets_ = new app::shared_views::RechargeAmountPicker(presets, std::nullopt, [this](int yuan) {
        // The preset is set in the controller first, then written into the field. That write still
        // runs the textChanged handler below, which updates the preview but skips clearing the
        // preset because of the flag.
        controller().selectPresetAmount(yuan);
        // The dialog's own write must not clear the preset it just set.
        writingAmount_ = true;
        amount_->setText(QString::number(yuan));
        amount_->lineEdit()->setCursorPosition(amount_->text().size());
        writingAmount_ = false;
    });
    presets_->setObjectName(QStringLiteral("recharge_amount_presets"));
    column->addWidget(presets_);
    // Typing by hand gives up the preset: after choosing 50, changing the text to 501 clears it.
    // The handler uses preview_, which is made further down, so the field's text must not be set
    // before that.
    connect(amount_, &ui::TextField::textChanged, this, [this](const QString& text) {
        if (!writingAmount_) controller().clearPresetAmount();
        preview_->setText(rechargePreviewText(parseAmountYuan(text)));
    });

    auto* hintText = new ui::Label(QStringLiteral("有邀请码？绑定后首充可获额外赠送 ›"), ui::TextRole::bodySmall);
    hintText->setColorRole(ui::ColorRole::primary);
    inviteHint_ = new TapRow(hintText, [this] {
        platform::async::startDetached(bindInviteCode(), QStringLiteral("RechargeDialog.bindInviteCode"));
    });
    inviteHint_->setObjectName(QStringLiteral("recharge_bind_invite_hint"));
    // Hidden until loadInviteStatus() learns that a code can still be bound.
    inviteHint_->hide();
    column->addWidget(inviteHint_);

    preview_ = new ui::Label(rechargePreviewText(std::nullopt), ui::TextRole::titleMedium);
    preview_->setObjectName(QStringLiteral("recharge_preview"));
    column->addWidget(preview_);
    auto* kinds = new ui::Label(QString::fromUtf8(kBalanceKindsNote), ui::TextRole::bodySmall);
    kinds->setColorRole(ui::ColorRole::mutedForeground);
    kinds->setWordWrap(true);
    column->addWidget(kinds);

    // The selector carries its own "支付方式" heading.
    auto* method = new app::shared_views::PaymentMethodSelector(app::shared_views::RechargePaymentMethod::alipay,
                                                                [](app::shared_views::RechargePaymentMethod) {});
    method->alipayTile()->setObjectName(QStringLiteral("recharge_payment_method_alipay"));
    column->addWidget(method);

    auto* notice = new ui::Label(QStringLiteral("请阅读交易合同，滑动到底部后可继续支付"), ui::TextRole::bodySmall);
    notice->setColorRole(ui::ColorRole::mutedForeground);
    column->addWidget(notice);
    contract_ = new ui::ScrollArea;
    contract_->setObjectName(QStringLiteral("recharge_contract"));
    contract_->setWidgetResizable(true);
    contract_->setMaximumHeight(kContractMaxHeight);
    contract_->setMinimumHeight(kContractMinHeight);
    contract_->setFrameShape(QFrame::StyledPanel);
    contractLabel_ = new ui::Label(QString(), ui::TextRole::bodySmall);
    contractLabel_->setWordWrap(true);
    // The contract takes in names from outside this dialog, and as plain text a "<" in them is
    // shown as it is and not read as markup.
    contractLabel_->setTextFormat(Qt::PlainText);
    contractLabel_->setContentsMargins(10, 8, 10, 8);
    contractLabel_->setFocusPolicy(Qt::ClickFocus);
    contract_->setWidget(contractLabel_);
    // Two signals lead to "read": the position for a contract that scrolls, and the range for one
    // that fits, which never moves its bar.
    connect(contract_->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { contractScrolled(); });
    connect(contract_->verticalScrollBar(), &QScrollBar::rangeChanged, this, [this] { markReadWhenItFits(); });
    column->addWidget(contract_);
    setBody(body);

    back_ = new ui::Button(QStringLiteral("返回"), ui::ButtonVariant::outline);
    back_->setObjectName(QStringLiteral("recharge_back_button"));
    connect(back_, &ui::Button::clicked, this, [this] {
        const auto state = controller().current();
        // Once an order number is known, leaving gives false, so the caller can tell it from
        // leaving before there was an order, which gives no value.
        ui::closeModalOf(this, state.lastOutTradeNo ? QVariant(false) : QVariant());
    });
    addAction(back_);
    confirm_ = new BusyButton(QStringLiteral("确认支付"), ui::ButtonVariant::primary);
    confirm_->setObjectName(QStringLiteral("recharge_confirm_payment_button"));
    connect(confirm_, &ui::Button::clicked, this,
            [this] { platform::async::startDetached(pay(), QStringLiteral("RechargeDialog.pay")); });
    addAction(confirm_);

    // Must stay below the making of the widgets, because showState() uses the presets, both
    // buttons and the contract without null checks. The read after it shows the present state.
    watch_ = container_.listen(rechargeDialogControllerProvider, [this](const RechargeDialogState& state) { showState(state); });
    showState(container_.read(rechargeDialogControllerProvider));
    platform::async::startDetached(loadInviteStatus(), QStringLiteral("RechargeDialog.inviteStatus"));
}

// Builds the box from the request alone, once; it does not follow later balance changes. The
// commercialOnly flag changes the wording of both lines, not the numbers.
QWidget* RechargeDialog::shortfallBox(const RechargeRequest& request) const {
    auto* box = new ui::Card;
    box->setObjectName(QStringLiteral("recharge_shortfall_box"));
    box->setPadding(QMargins(12, 10, 12, 10));
    box->setRadius(10);
    auto* lines = new QWidget;
    auto* column = new QVBoxLayout(lines);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    auto* title = new ui::Label(QStringLiteral("余额不足"), ui::TextRole::titleMedium);
    title->setWeight(QFont::Bold);
    column->addWidget(title);
    if (request.reasonText && !request.reasonText->isEmpty()) {
        auto* reason = new ui::Label(*request.reasonText, ui::TextRole::bodySmall);
        reason->setWordWrap(true);
        column->addWidget(reason);
    }
    column->addWidget(new ui::Label(
        (request.commercialOnly ? QStringLiteral("额度：") : QStringLiteral("当前余额：")) + orDash(request.currentBalance),
        ui::TextRole::bodySmall));
    column->addWidget(new ui::Label(QStringLiteral("本次操作需要：") + orDash(request.requiredAmount) +
                                        (request.commercialOnly ? QStringLiteral(" 额度") : QString()),
                                    ui::TextRole::bodySmall));
    auto* note = new ui::Label(QString::fromUtf8(kBalanceKindsNote), ui::TextRole::small);
    note->setColorRole(ui::ColorRole::mutedForeground);
    note->setWordWrap(true);
    column->addWidget(note);
    box->setContent(lines);
    return box;
}

RechargeDialogController& RechargeDialog::controller() const {
    return *container_.read(rechargeDialogControllerProvider.notifier());
}

QString RechargeDialog::contractText() const { return contractLabel_->text(); }

void RechargeDialog::showState(const RechargeDialogState& state) {
    presets_->setSelected(state.presetAmount ? std::optional<int>(int(*state.presetAmount)) : std::nullopt);
    confirm_->setBusy(state.busy);
    // Paying needs both an idle controller and a read contract, and pay() checks the same two
    // again.
    confirm_->setEnabled(!state.busy && state.contractRead);
    back_->setEnabled(!state.busy);
    // Before there is an order the contract carries the present time, so its text can differ from
    // one state to the next.
    const QDateTime signedAt = state.lastOrderTime.value_or(platform::async::clock().currentDateTime().toLocalTime());
    contractLabel_->setText(rechargeContractText(state.lastOutTradeNo, signedAt, operatorName_, user_));
    // Compared with what was last shown, so that other changes, such as busy going on and off, do
    // not throw the reader back to the top.
    if (state.lastOutTradeNo != shownOrder_ || state.lastOrderTime != shownTime_) {
        shownOrder_ = state.lastOutTradeNo;
        shownTime_ = state.lastOrderTime;
        // A new order is a new contract: it is shown from its top again.
        contract_->verticalScrollBar()->setValue(0);
    }
}

void RechargeDialog::contractScrolled() {
    const auto* bar = contract_->verticalScrollBar();
    // Movement of the bar while the dialog is hidden is not reading.
    if (controller().current().contractRead || !isVisible()) return;
    // With a maximum of 500, position 496 counts as the end. A maximum of 0 is left to
    // markReadWhenItFits(), since 0 >= -4 would otherwise hold at once.
    if (bar->maximum() > 0 && bar->value() >= bar->maximum() - kReadSlack) controller().markContractRead();
}

void RechargeDialog::markReadWhenItFits() {
    // A contract that fits its box (a tall box, a small font) has nothing
    // to scroll, so it is read once it is laid out and seen whole.
    if (!shown_ || controller().current().contractRead) return;
    // Before the first layout the maximum is 0 as well, which is why shown_ has to be set before
    // this is believed.
    if (contract_->verticalScrollBar()->maximum() == 0) controller().markContractRead();
}

void RechargeDialog::showEvent(QShowEvent* event) {
    Dialog::showEvent(event);
    // Showing the dialog again needs no second judgement; later size changes arrive through
    // rangeChanged.
    if (shown_) return;
    // Judged after the first layout, when the scroll range is real.
    QTimer::singleShot(0, this, [this] {
        shown_ = true;
        markReadWhenItFits();
    });
}

void RechargeDialog::setShowInviteHint(std::optional<bool> show) {
    // Needs both a yes and a registered dialog: with nothing in the slot even true keeps the hint
    // hidden, as a tap would open nothing.
    inviteHint_->setVisible(show.value_or(false) && bool(inviteCodeBindDialog()));
}

QCoro::Task<> RechargeDialog::loadInviteStatus() {
    const QPointer<RechargeDialog> self(this);
    try {
        auto* client = container_.read(app::state::clientProvider);
        const auto status = co_await client->user().getInviteBindStatus();
        // The dialog may have been closed during the request, so self is tested before the hint is
        // touched.
        if (self && status) setShowInviteHint(status->canBind());
    } catch (...) {
        // The hint stays hidden; the dialog never waits for it.
    }
}

QCoro::Task<> RechargeDialog::bindInviteCode() {
    const QPointer<RechargeDialog> self(this);
    if (const auto& show = inviteCodeBindDialog()) co_await show(this);
    if (!self) co_return;
    // Asked again after the binding dialog closes, so the hint goes away if the code was bound and
    // stays if the user backed out.
    co_await loadInviteStatus();
}

QCoro::Task<> RechargeDialog::pay() {
    const QPointer<RechargeDialog> self(this);
    const auto state = controller().current();
    // The state is looked at again here, so a call that does not come from the enabled button
    // cannot start a payment either.
    if (state.busy || !state.contractRead) co_return;
    auto page = std::make_shared<app::dialogs::WidgetPageContext>(this);
    // Kept in the coroutine, so the controller can be called without going through the dialog's
    // members.
    auto controllerHold = container_.read(rechargeDialogControllerProvider.notifier());
    switch (rechargeChannelDecision()) {
    case RechargePaymentChannelDecision::qr:
        co_await payByQr(page);
        break;
    case RechargePaymentChannelDecision::app: {
        const auto result = co_await controllerHold->submitAppPay(amount_->text(), page, universalLink_,
                                                                 [self] { if (self) ui::closeModalOf(self, true); });
        // The callback given to submitAppPay() may have closed the dialog by now, with true as its
        // result.
        if (!self) co_return;
        // Falling back to the QR code goes on in the same dialog with the same page. A pending
        // payment closes it with false, and other results leave it open.
        if (result == AppPaySubmitResult::fallbackToQr) co_await payByQr(page);
        else if (result == AppPaySubmitResult::pendingUnconfirmed) ui::closeModalOf(this, false);
        break;
    }
    case RechargePaymentChannelDecision::wap: {
        const auto url = co_await controllerHold->createWapPayUrl(amount_->text(), page);
        // Having a URL only means that the web payment was created, not paid, hence false. Without
        // one the form stays open for another try.
        if (self && url) ui::closeModalOf(this, false);
        break;
    }
    case RechargePaymentChannelDecision::none:
        break;
    }
}

QCoro::Task<> RechargeDialog::payByQr(std::shared_ptr<app::dialogs::PageContext> page) {
    const QPointer<RechargeDialog> self(this);
    // Fetched before the first wait, because container_ cannot be reached through a dialog that is
    // gone, while busy must still be cleared then.
    auto controllerHold = container_.read(rechargeDialogControllerProvider.notifier());
    const auto order = co_await controllerHold->createQrOrder(amount_->text(), page);
    // Reached with no order or with no dialog left to show it over; in both cases the controller
    // is freed from busy, so that a next payment is not refused by pay().
    if (!order || !self) {
        controllerHold->setBusy(false);
        co_return;
    }
    const auto paid = co_await showQrRechargeDialog(this, *order);
    // Cleared whatever the QR dialog answered. After false or no answer this form stays open and
    // can be used again; only true closes it too.
    controllerHold->setBusy(false);
    if (self && paid == true) ui::closeModalOf(this, true);
}

}  // namespace commerce::balance
